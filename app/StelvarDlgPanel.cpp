// The main window's connection panel and command buttons.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "app/StelvarDlg.h"
#include "controls/BitmapButton.h"
#include "controls/DataLogView.h"
#include "controls/DialogPage.h"
#include "controls/DropDownCombo.h"
#include "controls/KeyState.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/Send.h"
#include "link/Text.h"
#include "link/Timer.h"

// Link mode 0 (serial): Init is offered, the shared Batch button runs the batch, the modem version
// button goes, and each page taking WM_BATCH_CONTROL is told the link is serial (true).
void CStelvarDlg::OnRs232() {
    m_btnInit->show();
    m_btnBatch->setText(QStringLiteral("Batch"));
    m_btnBatch->show();
    m_btnModemVer->hide();
    m_nLinkMode = 0;
    for (CDialogPage* batch : m_pages.Taking(WM_BATCH_CONTROL)) SendBatchLink(batch, true);
}

// Link mode 1 (GSM modem): the same button now sends the modem test (see OnBatchOrModemTest), and
// Init is hidden because OnInit does nothing in this mode.
void CStelvarDlg::OnGsmModem() {
    m_btnInit->hide();
    m_btnBatch->setText(QStringLiteral("M test"));
    m_btnBatch->show();
    m_btnModemVer->show();
    m_nLinkMode = 1;
    for (CDialogPage* batch : m_pages.Taking(WM_BATCH_CONTROL)) SendBatchLink(batch, false);
}

// One button both connects and disconnects: with a port already allocated it goes to Disconnect
// instead.
void CStelvarDlg::OnConnect() {
    if (g_pComPort) {
        Disconnect();
        return;
    }
    m_nLinkMode = m_modem->isChecked() ? 1 : 0;
    const std::string port = FromQ(m_portList->currentText());
    if (port.empty()) {
        ShowMessage("Before Connect ,please select COM Port!");
        return;
    }
    // A four-character name takes the digits after its third character ("COM3" gives 3); a longer
    // one takes its last two characters ("COM12" gives 12).
    const int number = static_cast<int>(AtoL(
        port.size() == 4 ? port.substr(3) : port.substr(port.size() >= 2 ? port.size() - 2 : 0)));

    // Only a serial link changes speed with the model: TQ740_L runs at 4800, TQ740_WM at 2400, all
    // else (and any modem link) at 9600.
    unsigned baud = 9600;
    if (m_nLinkMode == 0 && m_nModel == MODEL_TQ740_L) baud = 4800;
    if (m_nLinkMode == 0 && m_nModel == MODEL_TQ740_WM) baud = 2400;

    Com::AllocatePort();
    // If InitPort does not return 1 or the port will not open, the port is released again and the
    // panel stays as it was, still offering Connect.
    if (m_com.InitPort(this, baud, number) != 1 || !m_com.OpenPort(&m_com)) {
        m_com.ReleasePort();
        ShowMessage("Connect Error,Port Invalid!");
        return;
    }
    SetLinkMode(m_nLinkMode);
    // Nothing written or received on an earlier connection may take this
    // one's replies.
    SetCommandCode(CODE_NONE);
    m_tx.ResetJoin();
    m_btnConnect->setText(QStringLiteral("Disconnect"));
    m_connectImage->setPixmap(m_bmpSuccess);
    // The link type cannot change while connected; CloseConnection enables both buttons again.
    m_rs232->setEnabled(false);
    m_modem->setEnabled(false);
}

void CStelvarDlg::Disconnect() {
    // A calibration waiting between its steps does not hold Disconnect back:
    // closing the link ends it.
    if (GetCommandState().m_bBusy) {
        ShowMessage("Command is Progress , Don't Disconnect!");
        return;
    }
    // Ends any open command with its result, tells the batch pages the link closed, releases the
    // port and restores the Connect button.
    CloseConnection();
}

// Refilled on every drop-down, so the list follows the phone book as it is now.
void CStelvarDlg::OnDeviceDropDown() { FillDeviceList(); }

void CStelvarDlg::OnDeviceSelected(int index) {
    // Index -1 (nothing chosen) gives an empty ID, which is refused below.
    std::string id = index >= 0 ? FromQ(m_deviceList->itemText(index)) : std::string();
    // An ID deleted from the phone book since the list was filled.
    if (!id.empty() &&
        std::find(g_arrDeviceID.begin(), g_arrDeviceID.end(), id) == g_arrDeviceID.end()) {
        FillDeviceList();
        id.clear();
    }
    const char* refusal = nullptr;
    if (id.empty())
        refusal = "Before Query Command ,please Select Device ID!";
    else if (GetCommandState().InProgress() || IsBatchRunning())
        refusal = "Command is in progress";
    else if (!IsPortConnected())
        refusal = "First please Select Port to Connect!";
    // On any refusal the selection is cleared, so no device looks chosen that was not taken.
    if (refusal) {
        ShowMessage(refusal);
        m_deviceList->setCurrentIndex(-1);
        return;
    }

    Control<QRadioButton>(1012)->setEnabled(false);
    Control<QRadioButton>(1013)->setEnabled(false);
    CAddressBook::SelectDevice(id);
    SetCurrentDeviceId(id);

    // The first choice on an unidentified device sends STATUS under CODE_AUTO_STATUS with the
    // enquiry password; ApplyReply sets m_bDeviceIdentified when the reply identifies it.
    if (!m_bDeviceIdentified) {
        if (!CheckCommandPreconditions()) return;
        const PhoneBookEntry device = GetCurrentDevice();
        SendDeviceCommand(CODE_AUTO_STATUS, DeviceCommand(device.m_strEnquiryPassword, "STATUS"));
    }
}

// One handler for the three read buttons: the caller gives the command code, the key and the sheet
// page to show once it is sent.
void CStelvarDlg::OnReadParameter(int code, const char* key, PageRole page) {
    if (!CheckCommandPreconditions()) return;
    SendDeviceCommand(code, DeviceCommand(GetCurrentDevice().m_strEnquiryPassword, key));
    ShowSheetPage(page);
}

void CStelvarDlg::OnStatus() {
    if (!CheckCommandPreconditions()) return;
    SendDeviceCommand(CODE_STATUS,
                      DeviceCommand(GetCurrentDevice().m_strEnquiryPassword, "STATUS"));
}

void CStelvarDlg::OnVersion() {
    if (!CheckCommandPreconditions()) return;
    SendDeviceCommand(CODE_VERSION, VersionQuery(GetCurrentDevice().m_strEnquiryPassword));
    ShowSheetPage(PageRole::DeviceSetup);
}

// Reset goes only over a serial link, only with Ctrl held, and uses the setup password rather than
// the enquiry one.
void CStelvarDlg::OnInit() {
    if (m_nLinkMode == 1) return;
    if (!CheckCommandPreconditions()) return;
    if (!IsCtrlKeyDown()) {
        ShowNotice("Press <Ctrl> Key + Init");
        return;
    }
    SendDeviceCommand(CODE_RESET, DeviceCommand(GetCurrentDevice().m_strSetupPassword, "RESET"));
    ShowSheetPage(PageRole::DeviceSetup);
    // The calibration flag and the kept reset reply start empty, so the reply dispatch sees only
    // this reset's reply (ApplyReply stores it via keepResetReply).
    g_DeviceProfile.m_bHumidityCalibrated = false;
    m_strResetReply.clear();
}

void CStelvarDlg::OnBatchOrModemTest() {
    // Serial link: show the batch page and ask each batch page to rebuild (true); modem link: send
    // the modem test command instead.
    if (m_nLinkMode == 0) {
        if (!CheckCommandPreconditions()) return;
        ShowSheetPage(PageRole::Batch);
        for (CDialogPage* batch : m_pages.Taking(WM_BATCH_CONTROL)) SendBatchRebuild(batch, true);
        return;
    }
    SendModemCommand(kModemTestCommand);
}

void CStelvarDlg::OnModemVersion() {
    if (m_nLinkMode != 1) {
        ShowMessage("Please select GSM Modem first.");
        return;
    }
    SendModemCommand(kModemVersionCommand);
}

// The modem's own commands go out bare, under the version code.
void CStelvarDlg::SendModemCommand(const char* command) {
    // No device needs choosing here, unlike CheckCommandPreconditions: only an open port and no
    // command or batch running.
    if (!IsPortConnected()) {
        ShowMessage("Before Setup Command ,please Connect!");
        return;
    }
    if (GetCommandState().InProgress() || IsBatchRunning()) {
        ShowMessage("Command is in progress...");
        return;
    }
    SendModemOwnCommand(command);
}

// Only asks the transaction to stop; the end is shown when a later tick reports it.
void CStelvarDlg::OnStop() { m_tx.RequestStop(); }

void CStelvarDlg::OnClear() {
    // Clear ends a calibration waiting between its steps (its page drops the
    // step), so the wait does not hold it back.
    if (!CheckCommandPreconditions(WaitingStep::Ends)) return;
    // Every page taking WM_CLEAR_PAGE gets it, in the order PageLinks gives.
    Forward(WM_CLEAR_PAGE);
}

// Empties the visible log only; no command or page state changes.
void CStelvarDlg::OnBufferClear() { m_dataLog->clear(); }
