#pragma once
// The main window against the fake logger: a temporary working folder (the
// phone book) and temporary folder (the command log), COM1 mapped to the
// fake, timer 1 driven by the test. Tests read like the operator's session:
//
//   MainWindowHarness h;
//   h.AddDevice({"000001", "13800138000", "111111", "222222"});
//   h.Connect();
//   h.fake.On("111111#STATUS#").Reply("#STA:000001;...#");
//   h.SelectDevice("000001");
//   h.AwaitReply();  h.Tick();
//   EXPECT_EQ(h.ResultText(), "Command Success");

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/StelvarDlg.h"
#include "storage/phone_book/AddressBook.h"
#include "support/FakeLogger.h"
#include "support/ManualTimer.h"
#include "support/MessageBoxRecorder.h"
#include "support/SharedStateGuard.h"

class QPushButton;

class MainWindowHarness {
public:
    // The window of a model index other than 7 shows that model's sheet.
    explicit MainWindowHarness(bool modem = false, int model = MODEL_VELKOR);
    ~MainWindowHarness();

    // Writes the device into the phone book file and the arrays.
    void AddDevice(const PhoneBookEntry& device);
    // Chooses the link, COM1, and presses Connect.
    void Connect();
    // The operator picks the ID in the connection list.
    void SelectDevice(const std::string& id);
    // Picks the device, answers its automatic status query with statusReply
    // and ends that command; the fake's record starts empty. True when the
    // status reply was handled.
    bool Identify(const PhoneBookEntry& device, const std::string& statusReply);
    // Clicks the button with this resource id (Ctrl held when asked).
    void Press(int id, bool ctrl = false);
    // Handles the queued events (the send notice among them).
    void Pump();
    // Waits until the running command's reply was handled (busy cleared).
    bool AwaitReply(int timeoutMs = 3000);
    // 100 ms pass n times: timer 1 ticks n times, and every other timer of the
    // program (the batch page's) as its interval passes.
    void Tick(int n = 1);
    // The main window's timer 1 (the command's progress and time-out).
    ManualTimer* Timer1() const;
    // Waits for the reply, then ticks once: the command ends.
    bool Finish(int timeoutMs = 3000);

    // Texts the receive thread has handed to the window so far (each one a
    // call into the user-interface thread), handled or dropped.
    int Deliveries() const { return m_deliveries; }

    std::string ResultText() const;
    bool ResultImageIsSuccess() const;
    std::string DataLog() const;
    std::string CommandLog() const;
    std::string Folder() const { return m_dir.path().toStdString(); }

    SharedStateGuard m_guard;  // first: restores after everything else went
    QTemporaryDir m_dir;
    MessageBoxRecorder boxes;
    ManualTimers timers;
    FakeLogger fake;
    std::unique_ptr<CStelvarDlg> dlg;

private:
    std::string m_oldCwd;
    QByteArray m_oldTmp;
    bool m_modem;
    ManualTimer* m_timer1 = nullptr;
    int m_deliveries = 0;
    std::unique_ptr<QObject> m_deliveryCounter;
};
