#pragma once
// The plain tab controls of the main window that own their pages: the phone
// book's (shown under "Phone Book  ") and the two that stay hidden.

#include <QTabBar>
#include <QWidget>
#include <memory>
#include <vector>

class CDialogPage;

class CMyTabCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CMyTabCtrl(QWidget* parent = nullptr);
    ~CMyTabCtrl() override;

    int InsertItem(int index, const QString& title);
    // Places the pages under the tab row; page 0 shown, the others hidden.
    void InitPages();
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    CDialogPage* Page(int index) const;
    int CurrentPage() const { return m_nCurrent; }
    QTabBar* TabBar() const { return m_tabBar; }
    // The control owns its pages; it creates none of their windows.
    void AddPage(std::unique_ptr<CDialogPage> page);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void OnTabPressed(int index);
    QRect PageRect() const;

    QTabBar* m_tabBar;
    std::vector<std::unique_ptr<CDialogPage>> m_pages;
    int m_nCurrent = 0;
};

// Holds the phone-book page.
class CMyTabCtrl1 : public CMyTabCtrl {
    Q_OBJECT
public:
    explicit CMyTabCtrl1(QWidget* parent = nullptr);
};

// Hidden; hold the dormant settings and record pages, whose windows are never created.
class CMyTabCtrl3 : public CMyTabCtrl {
    Q_OBJECT
public:
    explicit CMyTabCtrl3(QWidget* parent = nullptr);
};

class CMyTabCtrl4 : public CMyTabCtrl {
    Q_OBJECT
public:
    explicit CMyTabCtrl4(QWidget* parent = nullptr);
};
