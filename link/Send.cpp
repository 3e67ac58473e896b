/*
 * Builds device command texts, frames them for the current link, writes them to the port, runs the
 * ready checks before a send and keeps the per-code memory of set commands. Every device command
 * goes through Write, which stores the pending text, code and framing before touching the port.
 * SendDeviceCommand then posts WM_COM_SENT so that the main window opens the transaction. A ready
 * check shows its first refusal in a message box and returns false.
 */
#include "link/Send.h"

#include "link/Com.h"
#include "link/CommandBuild.h"
#include "link/CommandState.h"
#include "link/FieldRules.h"
#include "link/MessageBox.h"
#include "link/Messages.h"
#include "link/Text.h"

std::map<int, std::string> g_CommandRecords;

// Password "1234" and body "SD:00,0,0" give "1234#SD:00,0,0#".
std::string DeviceCommand(const std::string& password, const std::string& body) {
    return password + "#" + body + "#";
}

std::string VersionQuery(const std::string& password) { return password + "#CHECKVR%"; }

// The length is the phone's byte count: phone "12345" and text "1234#CHECKVR%" give
// "AT+BJSD=5,12345,1234#CHECKVR%\r\n".
std::string WrapForModem(const std::string& phone, const std::string& text) {
    // Joined, not formatted with "%s", so the texts go out byte for byte.
    return "AT+BJSD=" + CFormat("%zu", phone.size()) + "," + phone + "," + text + "\r\n";
}

std::string FrameForLink(int linkMode, const std::string& phone, const std::string& text) {
    return linkMode == 1 ? WrapForModem(phone, text) : text;
}

Framing FramingForLink(int linkMode) { return linkMode == 1 ? Framing::Wrapped : Framing::Device; }

namespace {

// The pending command is stored before the write and stays stored when WritePort returns anything
// but 1.
bool Write(int code, const std::string& written, Framing framing) {
    SetPendingCommand(written, code, framing);
    return Com().WritePort(written) == 1;
}

}  // namespace

bool WriteCommand(int code, const std::string& text, bool wrap) {
    if (!wrap) return Write(code, text, Framing::Device);
    const int link = GetCommandState().m_nLinkMode;
    return Write(code, FrameForLink(link, GetCurrentDevice().m_strPhone, text),
                 FramingForLink(link));
}

// Only the code is set, not the pending text, because this step runs inside the transaction
// already open. No WM_COM_SENT is posted; the caller gets the written text back to await its echo.
std::optional<std::string> WriteUploadReset() {
    const PhoneBookEntry device = GetCurrentDevice();
    std::string text = FrameForLink(GetCommandState().m_nLinkMode, device.m_strPhone,
                                    DeviceCommand(device.m_strSetupPassword, "SD:00,0,0"));
    SetCommandCode(CODE_UPLOAD_RESET);
    if (Com().WritePort(text) != 1) return std::nullopt;
    return text;
}

void NotifyCommandSent() { PostMessage(g_hComOwner, WM_COM_SENT, 0, 0); }

bool SendDeviceCommand(int code, const std::string& text, bool wrap) {
    if (!WriteCommand(code, text, wrap)) return false;
    NotifyCommandSent();
    return true;
}

bool SendModemOwnCommand(const std::string& command) {
    if (!Write(CODE_VERSION, command, Framing::Modem)) return false;
    NotifyCommandSent();
    return true;
}

// Forgets run after remembers, so a code in both lists ends up forgotten. A text that
// IsRememberableReadBack rejects leaves any earlier entry under its code in place.
void ApplyToMemory(const std::vector<std::pair<int, std::string>>& remembered,
                   const std::vector<int>& forgotten) {
    for (const auto& [code, text] : remembered)
        if (IsRememberableReadBack(text)) RememberCommand(code, text);
    for (int code : forgotten) ForgetCommand(code);
}

// The memory key is rememberCode when it is nonzero, else the command's own code. BeforeSend
// stores the text even when the write then fails, and AfterSend stores it whatever the send
// returned. A nonzero forget code is erased before the write.
bool SendPageCommand(const PageCommand& c) {
    const int memory = c.rememberCode ? c.rememberCode : c.code;
    if (c.remember == Remember::BeforeSend) RememberCommand(memory, c.text);
    if (c.forget) ForgetCommand(c.forget);
    const bool written = SendDeviceCommand(c.code, c.text);
    if (c.remember == Remember::AfterSend) RememberCommand(memory, c.text);
    return written;
}

// ---- Ready checks ----------------------------------------------------------

std::optional<std::string> ReadyRefusal(ReadyCheck check, bool portOpen, const CommandState& state,
                                        const PhoneBookEntry& device, bool batchRunning,
                                        WaitingStep waiting) {
    // The tests run in a fixed order and the first failing one gives the refusal, so a closed port
    // hides every later problem. The main window's check skips the port test.
    if (check != ReadyCheck::MainWindow && !portOpen)
        return "Before Setup Command ,please Connect!";
    // A running batch owns the link between its commands too.
    if (batchRunning) return "Command is in progress...";
    // With WaitingStep::Ends only the busy flag counts, so Clear passes while a chain waits
    // between its commands. Holds also counts that wait, through InProgress.
    if (waiting == WaitingStep::Holds ? state.InProgress() : state.m_bBusy)
        return check == ReadyCheck::MainWindow ? "Command is Progress , Don't Disconnect!"
                                               : "Command is in progress...";
    if (device.m_strID.empty()) return "Before Setup Command ,please Select Device ID!";

    // The Page and MainWindow checks both report a missing field as "NULL"; only Empty says
    // "empty".
    const char* const missing = check == ReadyCheck::Empty ? "empty" : "NULL";
    // A phone number or password that would break the framing is refused like
    // a missing one, before anything is written.
    if (device.m_strPhone.empty())
        return CFormat("Device Phone Number is %s ,please Edit Phone Book!", missing);
    if (!IsFramingSafe(FieldKind::Phone, device.m_strPhone))
        return "Device Phone Number is error ,please Edit Phone Book!";
    if (device.m_strEnquiryPassword.empty())
        return CFormat("Device QueryPassword is %s ,please Edit Phone Book!", missing);
    if (!IsFramingSafe(FieldKind::Password, device.m_strEnquiryPassword))
        return "Device QueryPassword is error ,please Edit Phone Book!";
    if (device.m_strSetupPassword.empty())
        return CFormat("Device SetupPassword is %s ,please Edit Phone Book!", missing);
    // A longer one, from a hand-made phone book, no batch row could carry.
    if (!IsCommandPassword(device.m_strSetupPassword))
        return "Device SetupPassword is error ,please Edit Phone Book!";
    return std::nullopt;
}

namespace {

// Shows the refusal, if there is one, and returns false. The three public checks differ only in
// the ReadyCheck and waiting step they pass.
bool RunReadyCheck(ReadyCheck check, WaitingStep waiting = WaitingStep::Holds) {
    const auto refusal = ReadyRefusal(check, IsPortConnected(), GetCommandState(),
                                      GetCurrentDevice(), IsBatchRunning(), waiting);
    if (!refusal) return true;
    ShowMessage(*refusal);
    return false;
}

}  // namespace

bool CanSendCommand() { return RunReadyCheck(ReadyCheck::Page); }
bool CheckReadyToSend() { return RunReadyCheck(ReadyCheck::Empty); }
bool CheckCommandPreconditions(WaitingStep waiting) {
    return RunReadyCheck(ReadyCheck::MainWindow, waiting);
}

// ---- Command memory --------------------------------------------------------

void RememberCommand(int code, const std::string& text) { g_CommandRecords[code] = text; }
// Erasing a code that has no entry leaves the map unchanged.
void ForgetCommand(int code) { g_CommandRecords.erase(code); }
void ClearCommandRecords() { g_CommandRecords.clear(); }
