#pragma once
// The main window: connection panel, read-parameter and command buttons,
// progress and result, and the three main tabs (phone book, device pages,
// data log). It owns every page for the life of the program.

#include <QGroupBox>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/Com.h"
#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/PageRole.h"
#include "link/ReplyDispatch.h"
#include "link/Transaction.h"
#include "storage/phone_book/AddressBook.h"

class CBitmapButton;
class CMyTabCtrl1;
class CMyTabCtrl3;
class CMyTabCtrl4;
class CTabSheet;
class CDialogPage;
class QComboBox;
class CDropDownCombo;
class QLabel;
class CDataLogView;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class TickTimer;

// Window size and scroll bars chosen by the screen's resolution.
struct ScreenLayout {
    bool apply = false;  // false: left as created
    int width = 0;
    int height = 0;
    int vScrollMax = -1;      // -1: no vertical bar
    int hScrollMax = -1;      // -1: no horizontal bar
    bool atOrigin = false;    // moved to (0, 0)
    bool noMaximize = false;  // maximise box removed
};
ScreenLayout LayoutForScreen(int screenWidth, int screenHeight);

// The pages the window talks to, one per row of the page table
// (app/PageTable.h); a role may have several (one per model index).
class PageLinks {
public:
    // The page of the next row.
    void Add(PageRole role, CDialogPage* page) { m_links.emplace_back(role, page); }
    std::vector<CDialogPage*> Of(PageRole role) const;
    // The first page of the role, null when there is none.
    CDialogPage* First(PageRole role) const;
    // The pages whose rows take the message, in the order it reaches them.
    std::vector<CDialogPage*> Taking(unsigned message) const;

private:
    std::vector<std::pair<PageRole, CDialogPage*>> m_links;
};

class CStelvarDlg : public QWidget, public MessageTarget {
    Q_OBJECT
public:
    // model: the model index the window starts with; the program always
    // starts with 7 (Velkor), tests build the sheets of the others.
    explicit CStelvarDlg(QWidget* parent = nullptr, int model = MODEL_VELKOR);
    ~CStelvarDlg() override;

    LRESULT WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    QObject* MessageContext() override { return this; }

    // The window's own control with a resource id (its objectName), or null.
    // Pages have ids of their own and are not searched.
    template <class T = QWidget>
    T* Control(int id) const {
        const QString name = QString::number(id);
        for (QObject* in : {static_cast<QObject*>(m_surface), static_cast<QObject*>(m_typeGroup)})
            if (T* w = in->findChild<T*>(name, Qt::FindDirectChildrenOnly)) return w;
        return nullptr;
    }

    CTabSheet* Sheet() const { return m_sheet; }
    QTabBar* MainTab() const { return m_mainTab; }
    CMyTabCtrl1* PhoneBookTab() const { return m_tab1; }
    void SelectMainTab(int index);
    // The system menu's About item (command ids 16 to 31 open the box).
    void OnSysCommand(unsigned id);
    // Applies the window size rules for a screen of this resolution.
    void ApplyScreenLayout(int screenWidth, int screenHeight);

    const PageLinks& Pages() const { return m_pages; }

    int m_nModemTimeout = 90;
    int m_nSerialTimeout = 40;
    int m_nLinkMode = 0;
    int m_nModel = 0;
    bool m_bBandSelection = false;  // nothing in the program sets it
    bool m_bDeviceIdentified = false;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Connection panel and command buttons.
    void OnRs232();
    void OnGsmModem();
    void OnConnect();
    void Disconnect();
    void OnDeviceDropDown();
    void OnDeviceSelected(int index);
    void OnReadParameter(int code, const char* key, PageRole page);
    void OnStatus();
    void OnVersion();
    void OnInit();
    void OnBatchOrModemTest();
    void OnModemVersion();
    void SendModemCommand(const char* command);
    void OnStop();
    void OnClear();
    void OnBufferClear();
    // Switches the sheet to the page of that role, when the sheet holds one.
    void ShowSheetPage(PageRole role);

    // The transaction: the window starts and ticks it, shows its end and
    // applies what the reply dispatch decided.
    void OnComSent();
    void BeginCommand();
    void OnTimer();
    void ShowEnd(const TransactionEnd& end);
    void OnComReceived(const std::string& text);
    void ApplyReply(const ReplyOutcome& outcome);
    void AddLogEntry(const std::string& text);
    // Disconnect, or the line hung up: the open command ends with the result
    // it has, a running batch ends, the port is released.
    void CloseConnection();
    void OnComClosed();

    // Phone-book write-backs.
    void WriteFactoryPasswords(const std::string& deviceId);
    void ChangeStationId(const std::string& oldId, const std::string& newId);
    // Sends msg (with the reply, or 0) to every page that takes it; pages
    // whose windows were never created take nothing.
    void Forward(unsigned msg, const std::string& reply);
    void Forward(unsigned msg);
    void ReloadPhoneBookPage();
    void FillDeviceList();
    void RefreshDeviceList();
    void ReleasePortAndThreads();

    void ConstructPages();
    void BuildControls();
    bool OnInitDialog();
    void CreateTabs(const std::string& caption);
    // Shows the widgets of main tab group (0 phone book, 1 sheet, 2 data log).
    void ShowTabGroup(int group);
    // Where the focus goes in a shown tab group: its current page, the log.
    QWidget* TabGroupFocus(int group) const;
    void OnMainTabChanged(int index);
    void OnScrollAction(QScrollBar* bar, int action, bool vertical);
    void PlaceSurface();

    // Bitmaps 141 (success, connected) and 140 (failure, not connected).
    QPixmap m_bmpSuccess;
    QPixmap m_bmpFailure;
    Com m_com;
    CAddressBook m_addressBook;

    QWidget* m_viewport = nullptr;
    QWidget* m_surface = nullptr;
    QScrollBar* m_vScroll = nullptr;
    QScrollBar* m_hScroll = nullptr;
    int m_nVPos = 0;
    int m_nHPos = 0;

    QTabBar* m_mainTab = nullptr;
    CMyTabCtrl1* m_tab1 = nullptr;
    CTabSheet* m_sheet = nullptr;
    CMyTabCtrl3* m_tab3 = nullptr;
    CMyTabCtrl4* m_tab4 = nullptr;

    CDropDownCombo* m_deviceList = nullptr;  // 1005
    QLabel* m_connectImage = nullptr;        // 1064
    QLabel* m_resultText = nullptr;          // 1065
    QComboBox* m_portList = nullptr;         // 1003
    QLabel* m_resultImage = nullptr;         // 1067
    QProgressBar* m_progress = nullptr;      // 1026
    CDataLogView* m_dataLog = nullptr;       // 1165
    QPushButton* m_bufferClear = nullptr;    // 1164
    QPushButton* m_stop = nullptr;           // 1087
    QRadioButton* m_rs232 = nullptr;         // 1001
    QRadioButton* m_modem = nullptr;         // 1002
    QGroupBox* m_typeGroup = nullptr;

    CBitmapButton* m_btnConnect = nullptr;   // 1004
    CBitmapButton* m_btnRead1 = nullptr;     // 1006
    CBitmapButton* m_btnRead2 = nullptr;     // 1007
    CBitmapButton* m_btnRead3 = nullptr;     // 1008
    CBitmapButton* m_btnVer = nullptr;       // 1014
    CBitmapButton* m_btnInit = nullptr;      // 1015
    CBitmapButton* m_btnClear = nullptr;     // 1011
    CBitmapButton* m_btnStatus = nullptr;    // 1010
    CBitmapButton* m_btnBatch = nullptr;     // 1009
    CBitmapButton* m_btnModemVer = nullptr;  // 1016

    std::unique_ptr<TickTimer> m_timer1;
    PageLinks m_pages;
    // The sheet's pages (the tab controls own theirs), constructed with the
    // window from the page table; a page's window is created when the sheet
    // of the model index adds it.
    std::vector<std::unique_ptr<CDialogPage>> m_sheetPages;
    Transaction m_tx;
    ReplyDispatch m_dispatch{m_tx};
    // The reply to a reset, kept until the device initialisation ends.
    std::string m_strResetReply;
    int m_nStartModel;
};
