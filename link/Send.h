#pragma once
// Sending a command to the logger: the text framing, the GSM-modem wrapping,
// the send primitive, the ready checks before a command and the command memory.
//
// A device command is one text without a line terminator:
//   password "#" key [":" fields separated by ","] "#"
// Read commands carry the query password, set commands and the reset the setup
// password. On the modem link the text is wrapped for the modem, which sends it
// to the device's phone number as an SMS.

#include <map>
#include <optional>
#include <string>

#include "link/CommandState.h"
#include "link/PhoneBookEntry.h"

// ---- Framing ---------------------------------------------------------------

// The modem's own commands; they go out as they are, never wrapped.
inline constexpr const char* kModemTestCommand = "AT+BJTE\r\n";
inline constexpr const char* kModemVersionCommand = "AT+BJDS\r\n";

// password "#" body "#", where body is the key with its fields.
std::string DeviceCommand(const std::string& password, const std::string& body);
// The version query ends in "%" instead of a closing "#".
std::string VersionQuery(const std::string& password);

// "AT+BJSD=<length of phone>,<phone>,<text>\r\n".
std::string WrapForModem(const std::string& phone, const std::string& text);
// The text as written on a link: wrapped on the modem link (1), else unchanged.
std::string FrameForLink(int linkMode, const std::string& phone, const std::string& text);
// What FrameForLink makes of a device command on the link.
Framing FramingForLink(int linkMode);

// ---- Sending ---------------------------------------------------------------

// The steps every sender shares: wraps the text on the modem link (unless
// wrap is false, for the batch), stores the written text, what it is and the
// code as pending in one locked write, and writes it to
// the port. True when the write succeeded; the caller then starts the
// transaction (NotifyCommandSent, or directly). A failed write leaves the text
// and the code stored. With wrap false it reads no phone-book state, so the
// batch sender thread may call it.
bool WriteCommand(int code, const std::string& text, bool wrap = true);

// The last step of a device initialisation, "SD:00,0,0" under the setup
// password, wrapped on the modem link: it runs inside the transaction already
// open, so it stores only its code (10008), not the last command. The text
// written (for the transaction to await its echo), nullopt when the write
// failed.
std::optional<std::string> WriteUploadReset();

// Posts WM_COM_SENT (0, 0) to g_hComOwner: the main window starts the transaction.
void NotifyCommandSent();

// The one way a device command goes out: WriteCommand, then on success
// NotifyCommandSent. True when written. With wrap false (the batch) the batch
// sender thread may call it.
bool SendDeviceCommand(int code, const std::string& text, bool wrap = true);
// One of the modem's own commands, as it is, under the version code.
bool SendModemOwnCommand(const std::string& command);

// ---- Ready checks ----------------------------------------------------------

enum class ReadyCheck {
    Page,        // CanSendCommand: "is NULL"
    Empty,       // CheckReadyToSend: "is empty"
    MainWindow,  // CheckCommandPreconditions: no port test, its own busy text
};

// Whether a chain waiting between two of its commands holds a command back.
// It holds back every command but Clear, which ends the chain (as Disconnect
// does, which has no ready check).
enum class WaitingStep { Holds, Ends };

// The first refusal of a ready check for the given inputs, nullopt when a
// command may be sent. The checks below show it and return false. It reads
// the command state itself: a command is in progress while its reply is
// awaited and, unless the command ends the chain, while a chain waits
// between two of its commands (CommandState::InProgress).
std::optional<std::string> ReadyRefusal(ReadyCheck check, bool portOpen, const CommandState& state,
                                        const PhoneBookEntry& device, bool batchRunning = false,
                                        WaitingStep waiting = WaitingStep::Holds);

// Ready check of the analog, digital, record-query and most other pages.
bool CanSendCommand();
// Ready check of the relay and alarm-text pages.
bool CheckReadyToSend();
// Ready check of the main window's command buttons; it does not test the port.
bool CheckCommandPreconditions(WaitingStep waiting = WaitingStep::Holds);

// ---- Command memory --------------------------------------------------------

// The unwrapped text last remembered for each set command, in code order.
// User-interface thread only.
extern std::map<int, std::string> g_CommandRecords;

// Stores the text under its code, replacing any earlier one.
void RememberCommand(int code, const std::string& text);
void ForgetCommand(int code);
void ClearCommandRecords();
