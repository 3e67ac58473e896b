// The main window's command transaction, reply dispatch and reply handlers.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <ctime>

#include "app/StelvarDlg.h"
#include "controls/DataLogView.h"
#include "controls/DialogPage.h"
#include "controls/DropDownCombo.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/ReplyEngine.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Settings.h"
#include "link/Text.h"
#include "link/Timer.h"

std::string g_strResetReply;

namespace {

bool Contains(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

// The six characters after a key in a command text, empty when absent.
std::string SixAfter(const std::string& text, const char* key, std::size_t offset) {
    const std::size_t k = text.find(key);
    if (k == std::string::npos || k + offset > text.size()) return {};
    return text.substr(k + offset, 6);
}

}  // namespace

// ---- Transaction -------------------------------------------------------------

void CStelvarDlg::OnComSent() { BeginCommand(); }

void CStelvarDlg::BeginCommand() {
    AppendCommandLog(CommandLogPath(),
                     CommandLogLine(std::time(nullptr), GetCommandState().m_strLastCommand));
    m_bStopRequested = false;
    m_bResultFinal = false;
    SetResult(RESULT_TIMEOUT);
    SetBusy(true);
    m_resultText->setText(QStringLiteral("Command in progress"));
    m_resultImage->setPixmap(m_bmpFailure);
    m_nTicks = 0;
    m_timer1->Start(100);
    m_progress->show();
    m_stop->show();
}

void CStelvarDlg::OnTimer() {
    // A send notice posted before this tick starts its command first.
    DispatchPostedMessages();

    const CommandState state = GetCommandState();
    const int timeout = state.m_nLinkMode == 1 ? m_nModemTimeout : m_nSerialTimeout;
    if (m_bStopRequested || !state.m_bBusy || m_nTicks > timeout * 10) {
        m_timer1->Stop();
        EndCommand();
    }
    m_progress->setValue(m_nTicks * 100 / (state.m_nLinkMode == 1 ? 900 : 450));
    m_stop->setText(ToQ(CFormat("Stop %d", timeout - m_nTicks / 10)));
    ++m_nTicks;
}

void CStelvarDlg::EndCommand() {
    m_progress->hide();
    m_stop->hide();
    m_nTicks = 0;
    const CommandState state = GetCommandState();
    const std::string result = ResultText(state.m_nResult);
    m_resultText->setText(ToQ(result));
    m_resultImage->setPixmap(state.m_nResult == RESULT_SUCCESS ? m_bmpSuccess : m_bmpFailure);
    SetBusy(false);
    if (state.m_nCommandCode == CODE_BATCH) {
        SetCommandCode(CODE_NONE);
        for (CDialogPage* batch : m_pages.Of(PageRole::Batch)) SendBatchResult(batch, result);
        return;
    }
    if (state.m_nCommandCode != CODE_CALIBRATION_1 && state.m_nCommandCode != CODE_CALIBRATION_2 &&
        state.m_nCommandCode != CODE_RECORD_QUERY)
        SetCommandCode(CODE_NONE);
}

void CStelvarDlg::OnComReceived(const std::string& received) {
    if (received.empty()) return;
    const int code = GetCommandState().m_nCommandCode;
    if (code == CODE_NONE) return;
    if (m_nModel == MODEL_TQ740_WM && m_nLinkMode == 0 && DroppedByModel5Filter(received, code))
        return;

    if (received == "SMS format is error!") {
        SetResult(RESULT_DATA_ERROR);
        SetBusy(false);
        m_bResultFinal = true;
    } else if (received == "Password is error!") {
        SetResult(RESULT_PASSWORD_ERROR);
        SetBusy(false);
        m_bResultFinal = true;
    }

    if (!IsModemEcho(received)) {
        std::string reply = received;
        if (m_nLinkMode == 1) {
            reply = AssembleModemReply(m_modemReply, received);
            if (reply.empty()) return;
        }
        m_modemReply.Reset();
        switch (RouteForCode(code)) {
            case ReplyRoute::Main:
                OnMainCommandReply(code, reply);
                break;
            case ReplyRoute::Set:
                OnSetCommandReply(code, reply);
                break;
            case ReplyRoute::Analog:
                OnAnalogCommandReply(code, reply);
                break;
            case ReplyRoute::Generic:
                SetResultFromReply(reply);
                break;
            case ReplyRoute::Record:
                OnRecordQueryReply(reply);
                break;
            case ReplyRoute::AlarmText:
                OnAlarmTextCommandReply(reply);
                break;
            case ReplyRoute::None:
                break;
        }
    }
    AddLogEntry(received);
}

void CStelvarDlg::AddLogEntry(const std::string& text) {
    m_dataLog->Prepend(DataLogEntry(std::time(nullptr), text));
}

// ---- Reply handlers ------------------------------------------------------------

void CStelvarDlg::SetReplyResult(int result) {
    if (!m_bResultFinal) SetResult(result);
}

void CStelvarDlg::Forward(unsigned msg, const std::string& reply,
                          std::initializer_list<PageRole> roles) {
    for (PageRole role : roles)
        for (CDialogPage* page : m_pages.Of(role)) SendText(page, msg, reply);
}

void CStelvarDlg::Forward(unsigned msg, std::initializer_list<PageRole> roles) {
    for (PageRole role : roles)
        for (CDialogPage* page : m_pages.Of(role)) SendMessage(page, msg);
}

void CStelvarDlg::OnMainCommandReply(int code, const std::string& reply) {
    switch (code) {
        case CODE_VERSION:
            SetReplyResult(RESULT_SUCCESS);
            Forward(WM_VERSION_REPLY, reply, {PageRole::DeviceSetup});
            SetBusy(false);
            break;
        case CODE_READ1:
            HandleReadReply(reply, "#STC1:", WM_READ1_REPLY,
                            {PageRole::DeviceSetup, PageRole::Relay, PageRole::PowerMeter});
            if (m_nModel == MODEL_TQ740_S && Contains(reply, "#STC1:") && reply.back() == '#')
                Forward(WM_DEVICE_STATUS, reply, {PageRole::Analog});
            break;
        case CODE_READ2:
            HandleReadReply(reply, "#STC2:", WM_READ2_REPLY, {PageRole::Analog, PageRole::Digital});
            break;
        case CODE_READ3:
            HandleReadReply(reply, "#STC3:", WM_READ3_REPLY, {PageRole::Relay});
            break;
        case CODE_AUTO_STATUS:
        case CODE_STATUS:
            HandleStatusReply(code, reply);
            break;
        case CODE_RESET:
            if (m_bResultFinal) {
                // The device refused the reset: the initialisation stops here.
                SetBusy(false);
                break;
            }
            g_strResetReply = reply;
            SendUploadReset();  // the same transaction waits for the step's reply
            break;
        case CODE_UPLOAD_RESET: {
            SetReplyResult(Contains(reply, "SET fail!") ? RESULT_FAIL : RESULT_SUCCESS);
            Forward(WM_VERSION_REPLY, g_strResetReply, {PageRole::DeviceSetup});
            ClearCommandRecords();
            for (CDialogPage* batch : m_pages.Of(PageRole::Batch)) SendBatchRebuild(batch, false);
            SetBusy(false);
            break;
        }
        default:
            SetBusy(false);
            break;
    }
}

void CStelvarDlg::HandleReadReply(const std::string& reply, const char* marker, unsigned msg,
                                  std::initializer_list<PageRole> pages) {
    if (Contains(reply, marker) && reply.back() == '#') {
        SetReplyResult(RESULT_SUCCESS);
        Forward(msg, reply, pages);
    } else {
        SetReplyResult(RESULT_DATA_ERROR);
    }
    SetBusy(false);
}

void CStelvarDlg::HandleStatusReply(int code, const std::string& reply) {
    if (!Contains(reply, "STA:")) {
        SetReplyResult(RESULT_DATA_ERROR);
        SetBusy(false);
        return;
    }
    SetReplyResult(RESULT_SUCCESS);
    if (!m_bDeviceIdentified) {
        ParseStatusReply(reply);
        m_bDeviceIdentified = true;
        Forward(WM_DEVICE_STATUS, reply,
                {PageRole::Analog, PageRole::Digital, PageRole::Relay, PageRole::DataRecord});
    } else if (code == CODE_STATUS) {
        ShowSheetPage(PageRole::DataRecord);
        Forward(WM_STATUS_REPLY, reply, {PageRole::Relay, PageRole::DataRecord});
    }
    SetBusy(false);
}

void CStelvarDlg::OnSetCommandReply(int code, const std::string& reply) {
    const CommandState state = GetCommandState();
    if (Contains(reply, "Set success!")) {
        SetReplyResult(RESULT_SUCCESS);
        if (code == CODE_PASSWORDS) {
            const std::string query = SixAfter(state.m_strLastCommand, "#PS:", 4);
            const std::string setup = SixAfter(state.m_strLastCommand, "#PS:", 11);
            m_addressBook.UpdatePasswords(state.m_strDeviceId, query, setup);
            ReloadPhoneBookPage();
        } else if (code == CODE_STATION_ID) {
            ChangeStationId(SixAfter(state.m_strLastCommand, "#ST:", 4));
        }
    } else if (Contains(reply, "SET fail!")) {
        SetReplyResult(RESULT_FAIL);
    } else if (Contains(reply, "initialize succesed!")) {
        if (code == CODE_SETUP_RESET && !m_bResultFinal) {
            const auto query = AppSettings::FactoryQueryPassword();
            const auto setup = AppSettings::FactorySetupPassword();
            if (query && setup) {
                m_addressBook.UpdatePasswords(state.m_strDeviceId, *query, *setup);
                ReloadPhoneBookPage();
            } else {
                ShowMessage("The factory passwords are not set in " + AppSettings::FilePath() +
                            ": the phone book entry keeps its passwords.");
            }
            // The initialisation goes on in this transaction: the "SD" step's
            // reply ends it, or the time-out does.
            SendUploadReset();
            return;
        }
        SetReplyResult(RESULT_SUCCESS);
    } else {
        SetReplyResult(RESULT_DATA_ERROR);
    }
    SetBusy(false);
}

void CStelvarDlg::ChangeStationId(const std::string& newId) {
    const std::string oldId = GetCommandState().m_strDeviceId;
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

void CStelvarDlg::SetResultFromReply(const std::string& reply) {
    if (Contains(reply, "Set success!"))
        SetReplyResult(RESULT_SUCCESS);
    else if (Contains(reply, "SET fail!"))
        SetReplyResult(RESULT_FAIL);
    else
        SetReplyResult(RESULT_DATA_ERROR);
    SetBusy(false);
}

void CStelvarDlg::OnRecordQueryReply(const std::string& reply) {
    if (Contains(reply, "#STD:")) {
        SetReplyResult(RESULT_SUCCESS);
        Forward(WM_RECORD_REPLY, reply, {PageRole::DataRecord});
    } else if (Contains(reply, "STA")) {
        SetReplyResult(RESULT_SUCCESS);
        Forward(WM_STATUS_REPLY, reply, {PageRole::DataRecord});
    } else {
        SetReplyResult(RESULT_DATA_ERROR);
    }
    SetBusy(false);
}

void CStelvarDlg::OnAnalogCommandReply(int code, const std::string& reply) {
    if (code == CODE_CALIBRATION_1 || code == CODE_S_CALIBRATION_1) {
        SetResultFromReply(reply);
    } else {
        SetReplyResult(RESULT_SUCCESS);
        SetBusy(false);
    }
    // The analog page of the model index is the only one created.
    Forward(WM_ANALOG_REPLY, reply, {PageRole::Analog});
}

void CStelvarDlg::OnAlarmTextCommandReply(const std::string& reply) {
    SetReplyResult(RESULT_SUCCESS);
    SetBusy(false);
    Forward(WM_ALARM_TEXT_REPLY, reply, {PageRole::Alarm});
}

void CStelvarDlg::SendUploadReset() {
    // The last step of an initialisation runs inside the transaction already
    // running: no new command log line, no send notice.
    const PhoneBookEntry device = GetCurrentDevice();
    const std::string text = FrameForLink(GetCommandState().m_nLinkMode, device.m_strPhone,
                                          DeviceCommand(device.m_strSetupPassword, "SD:00,0,0"));
    SetCommandCode(CODE_UPLOAD_RESET);
    m_com.WritePort(text);
}

void CStelvarDlg::ReloadPhoneBookPage() { Forward(WM_RELOAD_PHONE_BOOK, {PageRole::PhoneBook}); }
