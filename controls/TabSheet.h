#pragma once
// The tab control that hosts the device pages: each tab owns one page, placed
// below the tab row; only the selected tab's page is shown. The sheet does not
// own its pages.

#include <QPointer>
#include <QTabBar>
#include <QWidget>
#include <string>
#include <vector>

class CDialogPage;
class QPainter;

class CTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit CTabSheet(QWidget* parent = nullptr);
    ~CTabSheet() override;

    // Creates the page as a child of the sheet and adds its tab; the first
    // page is shown, every later one hidden. Returns 1.
    int AddPage(const std::string& title, CDialogPage* page, unsigned templateId);
    void PlacePage(int index);
    // Shows page index; returns the previous index, or -1 (nothing changed)
    // for an index outside the pages. A focus inside the page hidden goes to
    // the page shown, as on a click of its tab.
    int SetCurSel(int index);
    int GetCurSel() const { return m_nCurrent; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CDialogPage* GetPage(int index) const;
    int IndexOf(const CDialogPage* page) const;
    bool IsPageEnabled(int index) const;
    std::string GetTitle(int index) const;
    QTabBar* TabBar() const { return m_tabBar; }

    // Draws a caption; a disabled one embossed (highlight, then grey one pixel
    // up and left).
    static void DrawItemText(QPainter& p, const QRect& rect, const QString& text, bool disabled,
                             int flags);

    std::vector<int> m_enabled;
    int m_bFillClient = 0;
    std::vector<std::string> m_titles;
    std::vector<unsigned> m_templateIds;
    std::vector<CDialogPage*> m_pages;
    int m_nCurrent = 0;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void OnTabPressed(int index);
    void ShowOnly(int index);

    QTabBar* m_tabBar;
    std::vector<QPointer<CDialogPage>> m_guards;
};
