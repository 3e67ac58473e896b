// The main window's side of the conversation: it starts, ticks and ends the
// transaction, and applies what the reply dispatch decided for each text.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <ctime>

#include "app/StelvarDlg.h"
#include "controls/BitmapButton.h"
#include "controls/DataLogView.h"
#include "controls/DialogPage.h"
#include "controls/DropDownCombo.h"
#include "controls/Focus.h"
#include "link/CommandState.h"
#include "link/DataLog.h"
#include "link/MessageBox.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Settings.h"
#include "link/Text.h"
#include "link/Timer.h"

// ---- Transaction -------------------------------------------------------------

void CStelvarDlg::OnComSent() {
    if (Transaction::SendNoticeStarts(IsPortConnected())) BeginCommand();
}

void CStelvarDlg::BeginCommand() {
    m_tx.Begin(std::time(nullptr));
    m_resultText->setText(QStringLiteral("Command in progress"));
    m_resultImage->setPixmap(m_bmpFailure);
    m_timer1->Start(100);
    m_progress->show();
    m_stop->show();
}

void CStelvarDlg::OnTimer() {
    // A send notice posted before this tick starts its command first; the
    // command's ticks are counted from the next one.
    const unsigned before = m_tx.Serial();
    DispatchPostedMessages();
    if (m_tx.Serial() != before) return;

    const TickStep step = m_tx.Tick();
    if (step.ended) {
        m_timer1->Stop();
        ShowEnd(step.end);
    }
    m_progress->setValue(step.progress);
    m_stop->setText(ToQ(CFormat("Stop %d", step.secondsLeft)));
}

void CStelvarDlg::ShowEnd(const TransactionEnd& end) {
    m_progress->hide();
    // Pressed with the mouse, Stop holds the focus as it goes.
    HideKeepingFocus(m_stop, TabGroupFocus(m_mainTab->currentIndex()));
    m_resultText->setText(ToQ(end.resultText));
    m_resultImage->setPixmap(end.success ? m_bmpSuccess : m_bmpFailure);
    if (end.toBatch)
        for (CDialogPage* batch : m_pages.Taking(WM_BATCH_CONTROL))
            SendBatchResult(batch, end.resultText);
}

void CStelvarDlg::OnComReceived(const std::string& received) {
    const CommandState state = GetCommandState();
    ReplyContext context;
    context.code = state.m_nCommandCode;
    context.linkMode = m_nLinkMode;
    context.model = m_nModel;
    context.deviceIdentified = m_bDeviceIdentified;
    context.lastCommand = state.m_strLastCommand;
    context.deviceId = state.m_strDeviceId;
    context.resetReply = m_strResetReply;
    const ReplyOutcome outcome = m_dispatch.Receive(received, context);
    if (!outcome.echoShown.empty()) AddLogEntry(outcome.echoShown);
    ApplyReply(outcome);
    if (outcome.logged) AddLogEntry(outcome.logText);
}

void CStelvarDlg::ApplyReply(const ReplyOutcome& o) {
    // A box shown on the way runs an event loop: the command may end meanwhile.
    const unsigned serial = m_tx.Serial();
    const bool open = m_tx.IsStillOpen(serial);
    auto endedMeanwhile = [&] { return open && !m_tx.IsStillOpen(serial); };

    if (o.finalResult) {
        m_tx.SetFinalResult(*o.finalResult);
        SetBusy(false);
    }
    if (o.result) m_tx.SetReplyResult(*o.result);
    if (o.busy == BusyClear::BeforeForwards) SetBusy(false);
    if (o.identify) {
        ParseStatusReply(*o.identify);
        m_bDeviceIdentified = true;
    }
    if (o.showPage) ShowSheetPage(*o.showPage);

    if (o.passwords) {
        m_addressBook.UpdatePasswords(o.passwords->deviceId, o.passwords->query,
                                      o.passwords->setup);
        ReloadPhoneBookPage();
    }
    if (o.stationId) ChangeStationId(o.stationId->oldId, o.stationId->newId);
    if (o.factoryPasswords) WriteFactoryPasswords(GetCommandState().m_strDeviceId);
    if (o.keepResetReply) m_strResetReply = *o.keepResetReply;
    if (endedMeanwhile()) return;

    for (const PageForward& f : o.forwards) Forward(f.message, f.text);
    if (o.clearCommandRecords) ClearCommandRecords();
    if (o.rebuildBatchList)
        for (CDialogPage* batch : m_pages.Taking(WM_BATCH_CONTROL)) SendBatchRebuild(batch, false);
    if (o.busy == BusyClear::AfterForwards) SetBusy(false);
    if (endedMeanwhile()) return;
    if (o.followUp == FollowUp::UploadReset) m_tx.SendUploadReset();
}

void CStelvarDlg::AddLogEntry(const std::string& text) {
    m_dataLog->Prepend(DataLogEntry(std::time(nullptr), text));
}

// ---- The link closes ------------------------------------------------------------

void CStelvarDlg::CloseConnection() {
    // The open command ends as the reply set it (or as "Command Time Out");
    // a batch command's row takes that result with the end of the batch.
    std::string batchRow = ResultText(RESULT_COMMUNICATION_ERROR);
    if (m_tx.IsOpen()) {
        TransactionEnd end = m_tx.End();
        if (end.toBatch) batchRow = end.resultText;
        end.toBatch = false;
        ShowEnd(end);
    }
    m_timer1->Stop();
    for (CDialogPage* batch : m_pages.Taking(WM_BATCH_CONTROL))
        SendBatchLinkClosed(batch, batchRow);
    // The calibration ends: the analog page drops a step waiting for its
    // pause, which then holds no other command back and never goes out.
    g_DeviceProfile.m_bHumidityCalibrated = false;
    Forward(WM_LINK_CLOSED);
    ReleasePortAndThreads();
    m_btnConnect->setText(QStringLiteral("Connect"));
    m_connectImage->setPixmap(m_bmpFailure);
    m_rs232->setEnabled(true);
    m_modem->setEnabled(true);
}

void CStelvarDlg::OnComClosed() {
    // A notice that comes after a new Connect finds that port open.
    if (g_pComPort && !IsPortConnected()) CloseConnection();
}

// ---- Phone-book write-backs -------------------------------------------------------

void CStelvarDlg::WriteFactoryPasswords(const std::string& deviceId) {
    const auto query = AppSettings::FactoryQueryPassword();
    const auto setup = AppSettings::FactorySetupPassword();
    if (query && setup && AppSettings::IsUsablePassword(*query) &&
        AppSettings::IsUsablePassword(*setup)) {
        m_addressBook.UpdatePasswords(deviceId, *query, *setup);
        ReloadPhoneBookPage();
        return;
    }
    ShowMessage("The factory passwords are not set in " + AppSettings::FilePath() +
                ": the phone book entry keeps its passwords.");
}

void CStelvarDlg::ChangeStationId(const std::string& oldId, const std::string& newId) {
    if (newId.empty() || newId == oldId) return;
    // An ID already in the phone book: keep the old entry and the selection.
    if (m_addressBook.IsIDExist(newId)) {
        ShowMessage("The ID is exist !");
        return;
    }
    const PhoneBookEntry device = GetCurrentDevice();
    m_addressBook.DeleteRecord(oldId, device.m_strPhone, device.m_strEnquiryPassword,
                               device.m_strSetupPassword);
    ReloadPhoneBookPage();
    m_addressBook.AddRecord(newId, device.m_strPhone, device.m_strEnquiryPassword,
                            device.m_strSetupPassword);
    ReloadPhoneBookPage();
    FillDeviceList();
    if (m_deviceList->count() > 0) m_deviceList->setCurrentIndex(0);
    CAddressBook::SelectDevice(newId);
    SetCurrentDeviceId(newId);
}

void CStelvarDlg::ReloadPhoneBookPage() { Forward(WM_RELOAD_PHONE_BOOK); }
