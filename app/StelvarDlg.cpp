/*
 * Implements the main window. A fixed-size surface of controls sits in a scrollable viewport, and
 * one page is made for each row of PageTable. The constructor must run BuildControls, then
 * ConstructPages, then OnInitDialog, then the screen layout: pages go into tab controls that
 * BuildControls creates, and CreateTabs pairs sheet rows with the pages ConstructPages stored.
 * PageLinks keeps one role and page per table row, so RowsTaking positions index it directly. Link
 * events arrive through WindowProc, and replies are passed to the pages that take them through
 * Forward. The three main tabs switch between the phone-book tab control, the device sheet and the
 * data log.
 */
#include "app/StelvarDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <algorithm>
#include <ctime>

#include "app/AboutDlg.h"
#include "app/PageTable.h"
#include "controls/BitmapButton.h"
#include "controls/DataLogView.h"
#include "controls/DialogPage.h"
#include "controls/DropDownCombo.h"
#include "controls/Focus.h"
#include "controls/MyTabCtrl.h"
#include "controls/PageBehaviours.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/Text.h"
#include "link/Timer.h"
#include "res/Resources.h"

namespace {

// Surface size in pixels. It is also the window size when no screen layout applies.
constexpr int kSurfaceWidth = 1018;
constexpr int kSurfaceHeight = 740;
// OnSysCommand accepts 16 through 31, so this value opens the About box.
constexpr unsigned kAboutCommand = 16;
// Format string for FormatLocalTime, filled with the current local time when the tabs are created;
// it is the first text of the data log.
constexpr char kDataLogHeader[] =
    "->[%m/%d/%y ]----------------Data "
    "logs-----------------------------------------------------------------------";

// An id of 0 leaves the object name unset; any other id becomes the name in decimal, for example
// 1001 becomes "1001".
template <class T>
T* Make(QWidget* parent, int id, const QRect& geometry) {
    auto* w = new T(parent);
    if (id) w->setObjectName(QString::number(id));
    w->setGeometry(geometry);
    return w;
}

QLabel* Caption(QWidget* parent, const char* text, const QRect& geometry) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setGeometry(geometry);
    return l;
}

CBitmapButton* Button(QWidget* parent, int id, const char* text, const QRect& geometry) {
    auto* b = WithId(new CBitmapButton(QString::fromLatin1(text), parent), id);
    b->setGeometry(geometry);
    return b;
}

}  // namespace

// Height is tested before width, so any screen taller than 720 takes the first case whatever its
// width. A screen matching none of the four cases, such as 1024 by 600, gets the
// default-constructed layout.
ScreenLayout LayoutForScreen(int w, int h) {
    ScreenLayout l;
    if (h > 720) {
        l = {true, 1024, 768, -1, -1, true, true};
    } else if (h == 720) {
        l = {true, 1024, 720, 10, -1, false, false};
    } else if (w == 800 && h == 600) {
        l = {true, 800, 600, 20, 25, false, false};
    } else if (w == 1280 && h == 600) {
        l = {true, 1024, 600, 20, -1, false, false};
    }
    return l;
}

std::vector<CDialogPage*> PageLinks::Of(PageRole role) const {
    std::vector<CDialogPage*> pages;
    for (const auto& [r, page] : m_links)
        if (r == role) pages.push_back(page);
    return pages;
}

CDialogPage* PageLinks::First(PageRole role) const {
    for (const auto& [r, page] : m_links)
        if (r == role) return page;
    return nullptr;
}

// Relies on m_links holding one entry per table row in table order. The bound check drops
// positions with no linked page.
std::vector<CDialogPage*> PageLinks::Taking(unsigned message) const {
    std::vector<CDialogPage*> pages;
    for (std::size_t row : RowsTaking(message))
        if (row < m_links.size()) pages.push_back(m_links[row].second);
    return pages;
}

CStelvarDlg::CStelvarDlg(QWidget* parent, int model)
    : QWidget(parent), m_timer1(MakeTickTimer()), m_nStartModel(model) {
    setWindowIcon(LoadIcon(IDI_MAIN));
    BuildControls();
    ConstructPages();
    OnInitDialog();
    // Without a primary screen no layout is applied and the window keeps its default size.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        ApplyScreenLayout(screen->size().width(), screen->size().height());
}

CStelvarDlg::~CStelvarDlg() {
    ReleasePortAndThreads();
    MessageTarget* self = this;
    // Clears the global link owner only if it still points at this window, leaving any other owner
    // as it is.
    g_hComOwner.compare_exchange_strong(self, nullptr);
}

// Every row gets a page, even rows whose model bits exclude the start model, so the list of links
// always lines up with the table. The raw pointer is recorded before ownership moves to
// m_sheetPages or a tab control.
void CStelvarDlg::ConstructPages() {
    for (const PageRow& row : PageTable()) {
        std::unique_ptr<CDialogPage> page = row.make(m_nStartModel);
        m_pages.Add(row.role, page.get());
        switch (row.host) {
            case PageHost::Sheet:
                m_sheetPages.push_back(std::move(page));
                break;
            case PageHost::PhoneBookTab:
                m_tab1->AddPage(std::move(page));
                break;
            case PageHost::HiddenTab3:
                m_tab3->AddPage(std::move(page));
                break;
            case PageHost::HiddenTab4:
                m_tab4->AddPage(std::move(page));
                break;
        }
    }
}

void CStelvarDlg::BuildControls() {
    setWindowTitle(QStringLiteral("Velkor_Setup"));

    // The dialog's surface sits in a viewport with the window's own scroll bars.
    m_viewport = new QWidget(this);
    m_surface = new QWidget(m_viewport);
    m_surface->resize(kSurfaceWidth, kSurfaceHeight);
    // The scroll bars stay hidden unless ApplyScreenLayout shows them.
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_vScroll->hide();
    m_hScroll->hide();
    connect(m_vScroll, &QScrollBar::actionTriggered, this,
            [this](int a) { OnScrollAction(m_vScroll, a, true); });
    connect(m_hScroll, &QScrollBar::actionTriggered, this,
            [this](int a) { OnScrollAction(m_hScroll, a, false); });

    QWidget* s = m_surface;

    auto* connection = new QGroupBox(QStringLiteral("Connection Setup:"), s);
    connection->setGeometry(7, 2, 470, 88);
    m_rs232 = Make<QRadioButton>(s, 1001, QRect(20, 24, 80, 22));
    m_rs232->setText(QStringLiteral("RS232"));
    m_modem = Make<QRadioButton>(s, 1002, QRect(110, 24, 110, 22));
    m_modem->setText(QStringLiteral("GSM Modem"));
    Caption(s, "Port:", QRect(20, 56, 40, 20));
    m_portList = Make<QComboBox>(s, 1003, QRect(60, 54, 90, 24));
    m_btnConnect = Button(s, 1004, "Connect", QRect(160, 52, 100, 28));
    m_connectImage = Make<QLabel>(s, 1064, QRect(268, 54, 24, 24));
    Caption(s, "Connection:", QRect(300, 28, 90, 20));
    m_deviceList = Make<CDropDownCombo>(s, 1005, QRect(300, 54, 165, 24));

    auto* read = new QGroupBox(QStringLiteral("Read Parameters"), s);
    read->setGeometry(484, 2, 340, 88);
    m_btnRead1 = Button(s, 1006, "#1", QRect(494, 22, 62, 28));
    m_btnRead2 = Button(s, 1007, "#2", QRect(560, 22, 62, 28));
    m_btnRead3 = Button(s, 1008, "#3", QRect(626, 22, 62, 28));
    m_btnStatus = Button(s, 1010, "Status", QRect(692, 22, 62, 28));
    m_btnClear = Button(s, 1011, "Clear", QRect(758, 22, 62, 28));
    m_btnVer = Button(s, 1014, "Ver", QRect(494, 56, 62, 28));
    m_btnBatch = Button(s, 1009, "Batch", QRect(560, 56, 62, 28));
    m_btnInit = Button(s, 1015, "Init", QRect(626, 56, 62, 28));
    // This button shares Init's rectangle and starts hidden, so only one of the two is visible at
    // a time in that slot.
    m_btnModemVer = Button(s, 1016, "M ver", QRect(626, 56, 62, 28));
    m_btnModemVer->hide();

    m_typeGroup = new QGroupBox(QStringLiteral("Type"), s);
    m_typeGroup->setGeometry(692, 52, 128, 34);
    // Type radio buttons are created disabled inside a hidden group.
    auto* typeL = Make<QRadioButton>(m_typeGroup, 1012, QRect(8, 12, 50, 20));
    typeL->setText(QStringLiteral("L"));
    auto* type319 = Make<QRadioButton>(m_typeGroup, 1013, QRect(62, 12, 60, 20));
    type319->setText(QStringLiteral("3.19"));
    typeL->setEnabled(false);
    type319->setEnabled(false);
    m_typeGroup->hide();

    Caption(s, "Velkor_Setup", QRect(834, 6, 180, 18));
    Caption(s, "Version 1.0.1", QRect(834, 24, 180, 18));
    m_progress = Make<QProgressBar>(s, 1026, QRect(834, 46, 110, 16));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_stop = Make<QPushButton>(s, 1087, QRect(948, 42, 66, 24));
    m_stop->hide();
    m_resultText = Make<QLabel>(s, 1065, QRect(834, 68, 150, 22));
    m_resultImage = Make<QLabel>(s, 1067, QRect(988, 66, 24, 24));

    m_mainTab = Make<QTabBar>(s, 1060, QRect(7, 97, 1004, 22));
    m_mainTab->setDrawBase(false);
    m_mainTab->setExpanding(false);
    m_mainTab->setIconSize(QSize(15, 15));
    // The tab controls and sheet get their geometry later in CreateTabs.
    m_tab1 = WithId(new CMyTabCtrl1(s), 1061);
    m_sheet = WithId(new CTabSheet(s), 1062);
    m_tab3 = WithId(new CMyTabCtrl3(s), 1063);
    m_tab4 = WithId(new CMyTabCtrl4(s), 1068);
    m_dataLog = Make<CDataLogView>(s, 1165, QRect(7, 120, 1003, 565));
    m_bufferClear = Make<QPushButton>(s, 1164, QRect(7, 690, 110, 28));
    m_bufferClear->setText(QStringLiteral("Buffer Clear"));

    connect(m_mainTab, &QTabBar::currentChanged, this, &CStelvarDlg::OnMainTabChanged);
    connect(m_rs232, &QRadioButton::clicked, this, &CStelvarDlg::OnRs232);
    connect(m_modem, &QRadioButton::clicked, this, &CStelvarDlg::OnGsmModem);
    connect(m_btnConnect, &QPushButton::clicked, this, &CStelvarDlg::OnConnect);
    connect(m_deviceList, &CDropDownCombo::dropDown, this, &CStelvarDlg::OnDeviceDropDown);
    connect(m_deviceList, &QComboBox::activated, this, &CStelvarDlg::OnDeviceSelected);
    // Each Read button sends its own command code and text, and names the role whose sheet page it
    // concerns.
    connect(m_btnRead1, &QPushButton::clicked, this,
            [this] { OnReadParameter(CODE_READ1, "CHEACK1", PageRole::DeviceSetup); });
    connect(m_btnRead2, &QPushButton::clicked, this,
            [this] { OnReadParameter(CODE_READ2, "CHEACK2", PageRole::Analog); });
    connect(m_btnRead3, &QPushButton::clicked, this,
            [this] { OnReadParameter(CODE_READ3, "CHEACK3", PageRole::Relay); });
    connect(m_btnStatus, &QPushButton::clicked, this, &CStelvarDlg::OnStatus);
    connect(m_btnVer, &QPushButton::clicked, this, &CStelvarDlg::OnVersion);
    connect(m_btnInit, &QPushButton::clicked, this, &CStelvarDlg::OnInit);
    connect(m_btnBatch, &QPushButton::clicked, this, &CStelvarDlg::OnBatchOrModemTest);
    connect(m_btnModemVer, &QPushButton::clicked, this, &CStelvarDlg::OnModemVersion);
    connect(m_stop, &QPushButton::clicked, this, &CStelvarDlg::OnStop);
    connect(m_btnClear, &QPushButton::clicked, this, &CStelvarDlg::OnClear);
    connect(m_bufferClear, &QPushButton::clicked, this, &CStelvarDlg::OnBufferClear);
    for (int id : {1012, 1013})
        connect(Control<QRadioButton>(id), &QRadioButton::clicked, this, [] {});
    m_timer1->onTick = [this] { OnTimer(); };
}

bool CStelvarDlg::OnInitDialog() {
    // The version starts at -1, so OnSheet's version 1 test fails. At start-up only each row's
    // plain model bits decide the sheet.
    g_DeviceProfile.m_nVersion = -1;
    m_nModel = m_nStartModel;
    g_DeviceProfile.m_nModel = m_nModel;
    g_DeviceProfile.m_bHumidityCalibrated = false;
    m_bDeviceIdentified = false;
    SetCommandCode(CODE_NONE);

    m_bmpSuccess = LoadBitmap(IDB_SUCCESS);
    m_bmpFailure = LoadBitmap(IDB_FAILURE);
    m_connectImage->setPixmap(m_bmpFailure);
    m_resultImage->setPixmap(m_bmpFailure);

    m_nSerialTimeout = 40;
    m_nModemTimeout = 90;
    // The serial and modem timeouts are handed to the transaction object before any connection is
    // made.
    m_tx.SetTimeouts(m_nSerialTimeout, m_nModemTimeout);

    for (CBitmapButton* b : {m_btnConnect, m_btnRead1, m_btnRead2, m_btnRead3, m_btnVer, m_btnInit,
                             m_btnClear, m_btnStatus, m_btnBatch, m_btnModemVer})
        SkinSendButton(b);

    // The port list shows COM1 to COM16 with nothing selected.
    for (int i = 1; i <= 16; ++i) m_portList->addItem(ToQ(CFormat("COM%d", i)));
    m_portList->setCurrentIndex(-1);

    // The caption is taken from the start model before the LX index is folded into L. The tab
    // title therefore names LX while the sheet is built from L's rows.
    std::string caption = ModelCaption(m_nModel, g_DeviceProfile.m_nVersion);
    if (m_nModel == MODEL_TQ740_LX) m_nModel = MODEL_TQ740_L;
    CreateTabs(caption);

    // CreateTabs leaves tab 0 current. Selecting tab 1 here fires OnMainTabChanged, which shows
    // the sheet and resets the icons.
    SelectMainTab(1);
    ShowTabGroup(1);

    m_nLinkMode = 0;
    // Batch pages learn the band-selection flag before the window is shown.
    for (CDialogPage* batch : m_pages.Taking(WM_BATCH_CONTROL))
        SendBatchRebuild(batch, m_bBandSelection);
    m_rs232->setChecked(true);
    return true;
}

void CStelvarDlg::CreateTabs(const std::string& caption) {
    // Signals are blocked so that adding tabs does not run OnMainTabChanged before the tab groups
    // are ready. Tab indexes 0, 1 and 2 match ShowTabGroup's groups.
    m_mainTab->blockSignals(true);
    m_mainTab->addTab(LoadIcon(IDI_TAB), QStringLiteral("Phone Book  "));
    m_mainTab->addTab(LoadIcon(IDI_TAB), ToQ(caption + "  "));
    m_mainTab->addTab(LoadIcon(IDI_TAB), QStringLiteral("Data Logs   "));
    m_mainTab->blockSignals(false);

    m_dataLog->setPlainText(ToQ(FormatLocalTime(kDataLogHeader, std::time(nullptr))));
    m_dataLog->hide();
    m_bufferClear->hide();

    m_tab1->setGeometry(7, 119, 1004, 613);
    int phoneBookTab = 0;
    for (const PageRow& row : PageTable())
        if (row.host == PageHost::PhoneBookTab) m_tab1->InsertItem(phoneBookTab++, ToQ(row.title));
    // Phone-book pages are created inside the tab control before InitPages runs on them.
    for (int i = 0; i < m_tab1->PageCount(); ++i) {
        m_tab1->Page(i)->Create(m_tab1);
        m_tab1->Page(i)->show();
    }
    m_tab1->InitPages();

    m_sheet->setGeometry(7, 119, 1004, 613);
    const std::vector<PageRow>& rows = PageTable();
    std::size_t sheetPage = 0;
    // sheetPage advances for every sheet row, including rows skipped for this model, so it stays
    // paired with m_sheetPages. For model 6, the first analog row is skipped but its page slot is
    // still counted.
    for (const PageRow& row : rows) {
        if (row.host != PageHost::Sheet) continue;
        CDialogPage* page = m_sheetPages[sheetPage++].get();
        if (!row.OnSheet(m_nModel, g_DeviceProfile.m_nVersion)) continue;
        m_sheet->AddPage(row.title, page, row.templateId);
    }
    m_sheet->hide();

    m_tab3->setGeometry(7, 119, 1004, 613);
    m_tab4->setGeometry(7, 119, 1004, 613);
    m_mainTab->setTabIcon(0, LoadIcon(IDI_TAB_SELECTED));
    // Band-selection pages are told only when the flag is already set at this point.
    if (m_bBandSelection)
        for (CDialogPage* page : m_pages.Taking(WM_ENABLE_BAND_SELECTION))
            SendMessage(page, WM_ENABLE_BAND_SELECTION, 1, 1);
}

// setCurrentIndex emits nothing when the index is already current, so the handler is called
// directly to show the group anyway.
void CStelvarDlg::SelectMainTab(int index) {
    if (m_mainTab->currentIndex() == index)
        OnMainTabChanged(index);
    else
        m_mainTab->setCurrentIndex(index);
}

void CStelvarDlg::ShowTabGroup(int group) {
    // Group 2 is the data log with its clear button, group 0 the phone-book tabs, and any other
    // value the device sheet. The two hidden tab controls are never in the shown set.
    const std::vector<QWidget*> shown = group == 2 ? std::vector<QWidget*>{m_dataLog, m_bufferClear}
                                        : group == 0 ? std::vector<QWidget*>{m_tab1}
                                                     : std::vector<QWidget*>{m_sheet};
    for (QWidget* w : shown) w->show();
    // Shown first, so that the focus of a widget hidden here can go to it.
    for (QWidget* w :
         std::vector<QWidget*>{m_tab1, m_sheet, m_tab3, m_tab4, m_dataLog, m_bufferClear})
        if (std::find(shown.begin(), shown.end(), w) == shown.end())
            HideKeepingFocus(w, TabGroupFocus(group));
}

// The focus target is the current page of the group being shown.
QWidget* CStelvarDlg::TabGroupFocus(int group) const {
    if (group == 2) return m_dataLog;
    if (group == 0) return m_tab1->Page(m_tab1->CurrentPage());
    return m_sheet->GetPage(m_sheet->GetCurSel());
}

void CStelvarDlg::OnMainTabChanged(int index) {
    // An index of -1 means the bar has no current tab: no group changes, but icons and the device
    // list are still refreshed.
    if (index >= 0) ShowTabGroup(index);
    for (int i = 0; i < m_mainTab->count(); ++i)
        m_mainTab->setTabIcon(i, LoadIcon(i == index ? IDI_TAB_SELECTED : IDI_TAB));
    RefreshDeviceList();
}

// Handles link events from the communication side. Every message returns 0, and unlisted ones are
// ignored.
LRESULT CStelvarDlg::WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COM_RECEIVED:
            OnComReceived(ParamText(lParam));
            return 0;
        case WM_COM_SENT:
            OnComSent();
            return 0;
        case WM_COM_CLOSED:
            OnComClosed();
            return 0;
        case WM_COM_DROPPED:
            AddLogEntry(DroppedBurstNote(wParam));
            return 0;
        default:
            return 0;
    }
}

void CStelvarDlg::OnSysCommand(unsigned id) {
    // Any id from 16 to 31 opens the About box modally, and nothing else happens.
    if (id >= kAboutCommand && id <= 31) {
        CAboutDlg about(this);
        about.exec();
    }
}

void CStelvarDlg::contextMenuEvent(QContextMenuEvent* e) {
    // No window-manager menu to extend here: the About item lives in the
    // window's own context menu.
    QMenu menu(this);
    QAction* about = menu.addAction(QStringLiteral("About TQ740_Setup..."));
    about->setData(kAboutCommand);
    about->setObjectName(QString::number(kAboutCommand));
    // exec blocks until the menu closes; only choosing the About action runs the command.
    if (menu.exec(e->globalPos()) == about) OnSysCommand(kAboutCommand);
}

void CStelvarDlg::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // As in a dialog: Enter presses the focused button, else the
            // default button "#1".
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            QPushButton* pressed = focused ? focused : m_btnRead1;
            // A hidden or disabled button is not clicked, but the key is still consumed.
            if (pressed->isVisible() && pressed->isEnabled()) pressed->click();
            e->accept();
            return;
        }
        // Escape is consumed and does nothing, so it never closes the window.
        case Qt::Key_Escape:
            e->accept();
            return;
        default:
            QWidget::keyPressEvent(e);
    }
}

void CStelvarDlg::closeEvent(QCloseEvent* e) {
    // Closing at any time ends every thread and releases the port.
    ReleasePortAndThreads();
    QWidget::closeEvent(e);
}

void CStelvarDlg::ApplyScreenLayout(int screenWidth, int screenHeight) {
    const ScreenLayout l = LayoutForScreen(screenWidth, screenHeight);
    if (!l.apply) {
        // With no layout the window takes the surface size, and the scroll bars stay hidden.
        resize(kSurfaceWidth, kSurfaceHeight);
        PlaceSurface();
        return;
    }
    // A negative maximum means that scroll bar is unused: its range collapses to 0 and it is
    // hidden below.
    m_vScroll->setRange(0, l.vScrollMax < 0 ? 0 : l.vScrollMax);
    m_hScroll->setRange(0, l.hScrollMax < 0 ? 0 : l.hScrollMax);
    m_vScroll->setPageStep(5);
    m_hScroll->setPageStep(5);
    m_vScroll->setVisible(l.vScrollMax >= 0);
    m_hScroll->setVisible(l.hScrollMax >= 0);
    if (l.noMaximize) setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(l.width, l.height);
    // The window is moved to the screen's top-left corner only when the layout asks for it.
    if (l.atOrigin) move(0, 0);
    PlaceSurface();
}

void CStelvarDlg::OnScrollAction(QScrollBar* bar, int action, bool vertical) {
    // Actions with no scroll code are ignored.
    const int code = ScrollCodeOf(action);
    if (code < 0) return;
    int& pos = vertical ? m_nVPos : m_nHPos;
    const ScrollStep step =
        ComputeScroll(code, pos, bar->minimum(), bar->maximum(), bar->sliderPosition());
    // Positions are in steps of 10 pixels. A vertical position of 3 moves the surface up 30 pixels
    // in PlaceSurface.
    if (step.moved) pos = step.position;
    bar->setSliderPosition(pos);
    PlaceSurface();
}

void CStelvarDlg::PlaceSurface() {
    // A hidden scroll bar takes no space, so the viewport fills the window.
    const int vw = m_vScroll->isVisible() ? m_vScroll->sizeHint().width() : 0;
    const int hh = m_hScroll->isVisible() ? m_hScroll->sizeHint().height() : 0;
    m_viewport->setGeometry(0, 0, width() - vw, height() - hh);
    m_vScroll->setGeometry(width() - vw, 0, vw, height() - hh);
    m_hScroll->setGeometry(0, height() - hh, width() - vw, hh);
    m_surface->move(-m_nHPos * 10, -m_nVPos * 10);
}

void CStelvarDlg::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Runs after the base handler so the viewport and scroll bars follow the new window size.
    PlaceSurface();
}

// ---- Shared by the panel and the transaction ------------------------------------

void CStelvarDlg::ReleasePortAndThreads() {
    m_timer1->Stop();
    m_com.ReleasePort();
}

void CStelvarDlg::FillDeviceList() {
    m_deviceList->clear();
    for (const std::string& id : g_arrDeviceID) m_deviceList->addItem(ToQ(id));
    // The list mirrors g_arrDeviceID and starts with no selection.
    m_deviceList->setCurrentIndex(-1);
}

void CStelvarDlg::RefreshDeviceList() {
    // The phone book may have changed: the list follows, keeping the shown ID.
    const QString shown = m_deviceList->currentText();
    FillDeviceList();
    // findText gives -1 when the shown ID has left the list, which clears the selection.
    m_deviceList->setCurrentIndex(m_deviceList->findText(shown));
}

void CStelvarDlg::ShowSheetPage(PageRole role) {
    // A role can have several rows, as Analog has three. The first of its pages that the sheet
    // actually holds is selected, and pages left off the sheet for this model are skipped.
    for (CDialogPage* page : m_pages.Of(role)) {
        const int index = m_sheet->IndexOf(page);
        if (index >= 0) {
            m_sheet->SetCurSel(index);
            return;
        }
    }
}

void CStelvarDlg::Forward(unsigned msg, const std::string& reply) {
    // Pages receive the reply in RowsTaking order: pages listing the message in takes first, in
    // table order, then those listing it in takesLate.
    for (CDialogPage* page : m_pages.Taking(msg)) SendText(page, msg, reply);
}

void CStelvarDlg::Forward(unsigned msg) {
    for (CDialogPage* page : m_pages.Taking(msg)) SendMessage(page, msg);
}
