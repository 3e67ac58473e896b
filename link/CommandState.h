#pragma once
// The shared state of the conversation with one logger: the command state,
// the device profile, the result texts and the command codes.

#include <string>

#include "link/CommandCodes.h"

// ---- Command state ---------------------------------------------------------

// What a written text is: a device command as it stands (the direct link, the
// batch), a device command wrapped for the modem, or one of the modem's own
// commands. The command log masks by it, never by what the text looks like.
enum class Framing { Device, Wrapped, Modem };

struct CommandState {
    std::string m_strDeviceId;     // ID selected in the connection list
    int m_nLinkMode = 0;           // 0 direct ("RS232"), 1 GSM modem
    std::string m_strLastCommand;  // text about to be written (wrapped on the modem)
    Framing m_eLastFraming = Framing::Device;
    int m_nCommandCode = 0;  // code whose reply is awaited; -1 none
    bool m_bBusy = false;    // written, reply or time-out awaited
    int m_nResult = 0;       // result code (ResultText)
    // A chain of commands (the humidity calibration) waits for its pause
    // before its next step: the command the step continues is still in
    // progress.
    bool m_bStepWaiting = false;

    // Whether another command must wait: one is awaited, or a chain waits
    // between two of its commands.
    bool InProgress() const { return m_bBusy || m_bStepWaiting; }
};

// The user-interface thread and the batch sender thread share the record; every
// copy and every write takes one lock.
CommandState GetCommandState();
void SetCurrentDeviceId(const std::string& id);
void SetCommandCode(int code);
void SetBusy(bool busy);
void SetStepWaiting(bool waiting);
void SetResult(int result);
void SetLinkMode(int mode);
// Stores the text, what it is and the code together (one locked write), as
// every sender does.
void SetPendingCommand(const std::string& text, int code, Framing framing);
// Restores the start-up state (tests and the main window's initialisation).
void ResetCommandState();

// A batch is being sent: no other command may start until it ends.
bool IsBatchRunning();
void SetBatchRunning(bool running);

// ---- Device profile --------------------------------------------------------

struct DeviceProfile {
    int m_nModel = 0;    // model index 0-7
    int m_nVersion = 0;  // -1 none, 0 "Version 5", 1 "Version 6"
    int m_nAnalogCount = 0;
    int m_nInputCount = 0;
    int m_nRelayCount = 0;
    bool m_bHumidityCalibrated = false;
};

extern DeviceProfile g_DeviceProfile;  // user-interface thread only
DeviceProfile GetDeviceProfile();

// ---- Models ----------------------------------------------------------------

enum Model {
    MODEL_TQ740_H = 0,
    MODEL_TQ740_L = 1,
    MODEL_TQ740_P = 2,
    MODEL_TQ740_HX = 3,
    MODEL_TQ740_LX = 4,
    MODEL_TQ740_WM = 5,
    MODEL_TQ740_S = 6,
    MODEL_VELKOR = 7,
};

// The caption the main window shows for a model index (with the version
// suffix for 0 and 3); empty for an unknown index.
std::string ModelCaption(int model, int version);

// ---- Results ---------------------------------------------------------------

enum Result {
    RESULT_SUCCESS = 0,
    RESULT_FAIL = 1,
    RESULT_TIMEOUT = 2,
    RESULT_PASSWORD_ERROR = 3,
    RESULT_COMMUNICATION_ERROR = 4,
    RESULT_DATA_ERROR = 5,
};

// "Command Success", "Command Fail " ... ; empty for any other value.
std::string ResultText(int result);

// The command codes are in link/CommandCodes.h.
