/*
 * Runs the main window against the fake logger for tests. The constructor moves the working folder
 * and TMPDIR into a temporary directory, points COM1 at the fake with marked bursts, builds the
 * window while manual timers are in force, and counts the queued calls made into the window. The
 * destructor puts the folder and the environment back. Operator actions click controls by resource
 * id and then pump events. AwaitReply, Tick and Finish end a command by waiting for the busy flag
 * and then advancing the manual clock.
 */
#include "support/MainWindowHarness.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

#include "controls/DropDownCombo.h"
#include "link/CommandState.h"
#include "link/Send.h"
#include "res/Resources.h"
#include "support/Wait.h"

MainWindowHarness::MainWindowHarness(bool modem, int model) : m_modem(modem) {
    m_oldCwd = QDir::currentPath().toStdString();
    // Set before the window is built, so that the phone book and SetupLog.txt are read and written
    // in m_dir.
    QDir::setCurrent(m_dir.path());
    m_oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    SharedStateGuard::Start();
    fake.MapAsCom(1);
    fake.MarkBurstEnds();
    fake.SetModemMode(modem);
    dlg = std::make_unique<CStelvarDlg>(nullptr, model);
    // The window makes timer 1 first, before its pages make theirs.
    m_timer1 = timers.First();
    // The receive thread hands each text over as a blocking call into the
    // window's thread.
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            // Counts meta-calls, the form the receive thread's blocking handover takes; returning
            // false still lets the window handle each one.
            if (e->type() == QEvent::MetaCall) ++*count;
            return false;
        }
    };
    m_deliveryCounter = std::make_unique<Counter>(&m_deliveries);
    dlg->installEventFilter(m_deliveryCounter.get());
    dlg->show();
}

MainWindowHarness::~MainWindowHarness() {
    if (dlg) dlg->removeEventFilter(m_deliveryCounter.get());
    dlg.reset();
    QDir::setCurrent(QString::fromStdString(m_oldCwd));
    // An empty saved value covers both an unset and an empty TMPDIR, and both end unset.
    if (m_oldTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_oldTmp);
}

void MainWindowHarness::AddDevice(const PhoneBookEntry& d) {
    CAddressBook book;
    // When AddRecord fails, the entry goes to the front of all four global arrays, which keeps
    // them aligned index by index.
    if (!book.AddRecord(d.m_strID, d.m_strPhone, d.m_strEnquiryPassword, d.m_strSetupPassword)) {
        // The arrays stand in for the file where the store cannot write it.
        g_arrDeviceID.insert(g_arrDeviceID.begin(), d.m_strID);
        g_arrPhone.insert(g_arrPhone.begin(), d.m_strPhone);
        g_arrEnquiryPassword.insert(g_arrEnquiryPassword.begin(), d.m_strEnquiryPassword);
        g_arrSetupPassword.insert(g_arrSetupPassword.begin(), d.m_strSetupPassword);
    }
}

void MainWindowHarness::Connect() {
    // The modem flag picks which of the two link buttons is clicked.
    dlg->Control<QRadioButton>(m_modem ? 1002 : 1001)->click();
    dlg->Control<QComboBox>(1003)->setCurrentIndex(0);
    Press(1004);
}

void MainWindowHarness::SelectDevice(const std::string& id) {
    auto* list = dlg->Control<CDropDownCombo>(1005);
    // The drop-down refills the list from the phone book. Told so without
    // showing the list: on a real display a list shown and hidden holds the
    // focus until the display catches up.
    emit list->dropDown();
    // An ID that is not in the list gives index -1, which clears the selection and emits
    // activated(-1).
    const int index = list->findText(QString::fromStdString(id));
    list->setCurrentIndex(index);
    emit list->activated(index);
    Pump();
}

bool MainWindowHarness::Identify(const PhoneBookEntry& device, const std::string& statusReply) {
    // The rule must exist before the device is selected, because selecting it sends the status
    // query straight away.
    fake.On(device.m_strEnquiryPassword + "#STATUS#").Reply(statusReply);
    SelectDevice(device.m_strID);
    const bool answered = Finish();
    // Cleared so that the test's record starts after the identification.
    fake.ClearReceived();
    return answered;
}

void MainWindowHarness::Press(int id, bool ctrl) {
    auto* b = dlg->Control<QPushButton>(id);
    QTest::mouseClick(b, Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    Pump();
}

void MainWindowHarness::Pump() { ProcessPendingEvents(); }

bool MainWindowHarness::AwaitReply(int timeoutMs) {
    Pump();
    // The manual timers stay still during this wait, so a time-out on timer 1 cannot fire inside
    // it.
    return WaitUntil([] { return !GetCommandState().m_bBusy; }, timeoutMs);
}

void MainWindowHarness::Tick(int n) {
    // Each step is 100 ms on the virtual clock, so Tick(3) moves it 300 ms and fires every timer
    // that falls due along the way.
    for (int i = 0; i < n; ++i) timers.Advance(100);
}

ManualTimer* MainWindowHarness::Timer1() const { return m_timer1; }

bool MainWindowHarness::Finish(int timeoutMs) {
    const bool answered = AwaitReply(timeoutMs);
    Tick();
    return answered;
}

std::string MainWindowHarness::ResultText() const {
    return dlg->Control<QLabel>(1065)->text().toStdString();
}

bool MainWindowHarness::ResultImageIsSuccess() const {
    // Compares pixels, not pixmap identity, against the success bitmap.
    return dlg->Control<QLabel>(1067)->pixmap().toImage() == LoadBitmap(IDB_SUCCESS).toImage();
}

std::string MainWindowHarness::DataLog() const {
    return dlg->Control<QPlainTextEdit>(1165)->toPlainText().toStdString();
}

std::string MainWindowHarness::CommandLog() const {
    QFile f(QDir(m_dir.path()).filePath("SetupLog.txt"));
    // Returns an empty string when no log file has been written yet.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}
