/*
 * Runs a tab row over a set of pages the control owns. The tab bar's presses and its current-index
 * changes both go to OnTabPressed, which hides the page shown and shows and focuses the chosen
 * one. InitPages and resizeEvent lay each page whose window exists into PageRect, which is
 * measured from the first tab. m_nCurrent is the state the methods share, and InitPages resets it
 * to 0, so it belongs after the pages are added.
 */
#include "controls/MyTabCtrl.h"

#include <QResizeEvent>

#include "controls/DialogPage.h"

CMyTabCtrl::CMyTabCtrl(QWidget* parent) : QWidget(parent), m_tabBar(new QTabBar(this)) {
    m_tabBar->setDrawBase(true);
    m_tabBar->setExpanding(false);
    // A click can raise both signals, and whichever comes second finds its index already current
    // and returns early.
    connect(m_tabBar, &QTabBar::tabBarClicked, this, &CMyTabCtrl::OnTabPressed);
    connect(m_tabBar, &QTabBar::currentChanged, this, &CMyTabCtrl::OnTabPressed);
}

CMyTabCtrl::~CMyTabCtrl() = default;

int CMyTabCtrl::InsertItem(int index, const QString& title) {
    const int i = m_tabBar->insertTab(index, title);
    m_tabBar->adjustSize();
    return i;
}

void CMyTabCtrl::AddPage(std::unique_ptr<CDialogPage> page) { m_pages.push_back(std::move(page)); }

CDialogPage* CMyTabCtrl::Page(int index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    return m_pages[static_cast<std::size_t>(index)].get();
}

QRect CMyTabCtrl::PageRect() const {
    const QRect c = rect();
    const QRect r = m_tabBar->tabRect(0).isValid() ? m_tabBar->tabRect(0) : QRect(0, 0, 0, 0);
    // The page starts 20 pixels under the first tab's top and stops 4 pixels short of the right
    // and bottom edges; with no tab the origin is (0, 0). Example: a 400x300 control with its
    // first tab at (0, 0) gives a page at (0, 20), 396 wide and 276 high.
    const int top = r.top() + 20;
    return QRect(r.left(), top, c.right() + 1 - r.left() - 4, c.bottom() + 1 - top - 4);
}

void CMyTabCtrl::InitPages() {
    for (int i = 0; i < PageCount(); ++i) {
        CDialogPage* page = Page(i);
        // A page whose window was never created keeps its geometry and visibility untouched.
        if (!page->IsWindowCreated()) continue;
        page->setGeometry(PageRect());
        page->raise();
        page->setVisible(i == 0);
    }
    m_nCurrent = 0;
}

void CMyTabCtrl::OnTabPressed(int index) {
    // A press on the shown tab, or an index with no page, changes nothing.
    if (index == m_nCurrent || !Page(index) || !Page(m_nCurrent)) return;
    Page(m_nCurrent)->hide();
    m_nCurrent = index;
    Page(index)->show();
    Page(index)->setFocus();
}

void CMyTabCtrl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_tabBar->setGeometry(0, 0, width(), m_tabBar->sizeHint().height());
    for (int i = 0; i < PageCount(); ++i)
        if (Page(i)->IsWindowCreated()) Page(i)->setGeometry(PageRect());
}

CMyTabCtrl1::CMyTabCtrl1(QWidget* parent) : CMyTabCtrl(parent) {}

CMyTabCtrl3::CMyTabCtrl3(QWidget* parent) : CMyTabCtrl(parent) {}

CMyTabCtrl4::CMyTabCtrl4(QWidget* parent) : CMyTabCtrl(parent) {}
