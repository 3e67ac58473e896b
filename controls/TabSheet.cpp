/*
 * Runs a tab sheet whose pages are owned elsewhere. AddPage creates each page's window inside the
 * sheet and records its title, template id and enabled flag, and PlacePage lays a page either
 * below the tab row or over the whole sheet. A press on a tab goes through OnTabPressed, which
 * refuses disabled pages and otherwise shows only the chosen page; SetCurSel switches pages from
 * code. Every change the code makes to the bar's index blocks the bar's signals, so it does not
 * come back into OnTabPressed. The sheet's own tab bar paints every caption through DrawItemText.
 */
#include "controls/TabSheet.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

#include "controls/DialogPage.h"
#include "controls/Focus.h"
#include "link/Text.h"

namespace {

// Draws every tab itself, so a disabled page's caption is embossed.
class SheetTabBar : public QTabBar {
public:
    explicit SheetTabBar(CTabSheet* sheet) : QTabBar(sheet), m_sheet(sheet) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab opt;
            initStyleOption(&opt, i);
            const QString text = opt.text;
            // The caption is cleared before the style draws the tab, so that only DrawItemText
            // writes the text.
            opt.text.clear();
            p.drawControl(QStyle::CE_TabBarTab, opt);
            QRect r = tabRect(i);
            // The text rectangle is lowered by the style's frame width.
            r.setTop(r.top() + style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
            CTabSheet::DrawItemText(p, r, text, !m_sheet->IsPageEnabled(i),
                                    Qt::AlignCenter | Qt::TextSingleLine);
        }
    }

private:
    CTabSheet* m_sheet;
};

}  // namespace

CTabSheet::CTabSheet(QWidget* parent) : QWidget(parent), m_tabBar(new SheetTabBar(this)) {
    m_tabBar->setDrawBase(true);
    m_tabBar->setExpanding(false);
    // The page follows the press on a tab (and the keyboard's tab change).
    connect(m_tabBar, &QTabBar::tabBarClicked, this, &CTabSheet::OnTabPressed);
    connect(m_tabBar, &QTabBar::currentChanged, this, &CTabSheet::OnTabPressed);
}

// A page still parented to the sheet is detached, so it is not deleted along with the sheet's
// children; QPointer skips any page already deleted.
CTabSheet::~CTabSheet() {
    // The pages belong to the main window, not to the sheet.
    for (const QPointer<CDialogPage>& page : m_guards)
        if (page && page->parent() == this) page->setParent(nullptr);
}

int CTabSheet::AddPage(const std::string& title, CDialogPage* page, unsigned templateId) {
    const int index = static_cast<int>(m_pages.size());
    m_pages.push_back(page);
    m_guards.emplace_back(page);
    m_templateIds.push_back(templateId);
    m_titles.push_back(title);
    page->Create(this);
    // Signals stay blocked because inserting into an empty bar makes the new tab current and would
    // emit currentChanged; setCurrentIndex then puts back the tab of the page shown.
    m_tabBar->blockSignals(true);
    m_tabBar->insertTab(index, ToQ(title));
    m_tabBar->setCurrentIndex(m_nCurrent);
    m_tabBar->blockSignals(false);
    m_tabBar->adjustSize();
    PlacePage(index);
    page->setVisible(index == 0);
    // Every added page starts enabled.
    m_enabled.push_back(1);
    // Every call returns 1, not the new page's index.
    return 1;
}

void CTabSheet::PlacePage(int index) {
    CDialogPage* page = GetPage(index);
    if (!page) return;
    const QRect c = rect();
    const QRect r = m_tabBar->geometry();
    if (m_bFillClient) {
        page->setGeometry(c);
        return;
    }
    // Tabs along the top.
    const int left = c.left() + 2;
    const int top = r.bottom() + 1 + 2;
    // Example: a 400x300 sheet whose tab bar ends at y 23 gives a page at (2, 26), 395 wide and
    // 271 high.
    page->setGeometry(left, top, c.right() + 1 - left - 3, c.bottom() + 1 - (r.bottom() + 1) - 5);
}

int CTabSheet::SetCurSel(int index) {
    if (index < 0 || index >= GetPageCount()) return -1;
    // Selecting the shown page returns its own index; an out-of-range index returns -1; otherwise
    // the previous index is returned.
    if (index == m_nCurrent) return m_nCurrent;
    const int previous = m_nCurrent;
    CDialogPage* old = GetPage(m_nCurrent);
    CDialogPage* page = GetPage(index);
    m_nCurrent = index;
    // The new page is shown before the old one is hidden and passed to HideKeepingFocus along with
    // it.
    page->show();
    if (old) HideKeepingFocus(old, page);
    m_tabBar->blockSignals(true);
    m_tabBar->setCurrentIndex(index);
    m_tabBar->blockSignals(false);
    return previous;
}

CDialogPage* CTabSheet::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount()) return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

int CTabSheet::IndexOf(const CDialogPage* page) const {
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page) return static_cast<int>(i);
    return -1;
}

bool CTabSheet::IsPageEnabled(int index) const {
    // An index outside the flags reads as disabled, both for painting and for a tab press.
    if (index < 0 || index >= static_cast<int>(m_enabled.size())) return false;
    return m_enabled[static_cast<std::size_t>(index)] != 0;
}

std::string CTabSheet::GetTitle(int index) const {
    if (index < 0 || index >= GetPageCount()) return {};
    return m_titles[static_cast<std::size_t>(index)];
}

void CTabSheet::OnTabPressed(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    if (!IsPageEnabled(index)) {
        // The click is refused: the tab of the page shown stays selected.
        m_tabBar->blockSignals(true);
        m_tabBar->setCurrentIndex(m_nCurrent);
        m_tabBar->blockSignals(false);
        return;
    }
    ShowOnly(index);
}

void CTabSheet::ShowOnly(int index) {
    CDialogPage* page = GetPage(index);
    page->show();
    // A page hidden with the focus would hand it to the connection panel.
    for (int i = 0; i < GetPageCount(); ++i)
        if (i != index) HideKeepingFocus(GetPage(i), page);
    m_nCurrent = index;
    m_tabBar->blockSignals(true);
    m_tabBar->setCurrentIndex(index);
    m_tabBar->blockSignals(false);
}

void CTabSheet::DrawItemText(QPainter& p, const QRect& rect, const QString& text, bool disabled,
                             int flags) {
    // A default-constructed QPalette carries the application's colours.
    const QPalette pal;
    if (!disabled) {
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(rect, flags, text);
        return;
    }
    // A disabled caption is drawn in the highlight colour and then again in the disabled text
    // colour one pixel up and to the left, which gives the embossed look.
    p.setPen(pal.color(QPalette::Highlight));
    p.drawText(rect, flags, text);
    p.setPen(pal.color(QPalette::Disabled, QPalette::Text));
    p.drawText(rect.translated(-1, -1), flags, text);
}

void CTabSheet::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The tab bar keeps its preferred height across the full width, and every page is laid out
    // again below it.
    m_tabBar->setGeometry(0, 0, width(), m_tabBar->sizeHint().height());
    for (int i = 0; i < GetPageCount(); ++i) PlacePage(i);
}
