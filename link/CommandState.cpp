/*
 * Holds the command state record and the batch flag, which the user-interface thread and the batch
 * sender thread share, along with the device profile and the model and result captions. Each
 * setter takes g_stateLock and writes its fields, and GetCommandState copies the whole record
 * under that same lock. A reader therefore never sees SetPendingCommand's three fields
 * half-written. The batch flag is atomic and takes no lock.
 */
#include "link/CommandState.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex g_stateLock;
CommandState g_CommandState;
std::atomic<bool> g_bBatchRunning{false};
}  // namespace

DeviceProfile g_DeviceProfile;

// Returns a copy, so two calls may disagree if another thread sets a field between them.
CommandState GetCommandState() {
    std::lock_guard<std::mutex> lock(g_stateLock);
    return g_CommandState;
}

void SetCurrentDeviceId(const std::string& id) {
    std::lock_guard<std::mutex> lock(g_stateLock);
    g_CommandState.m_strDeviceId = id;
}

void SetCommandCode(int code) {
    std::lock_guard<std::mutex> lock(g_stateLock);
    g_CommandState.m_nCommandCode = code;
}

void SetBusy(bool busy) {
    std::lock_guard<std::mutex> lock(g_stateLock);
    g_CommandState.m_bBusy = busy;
}

void SetStepWaiting(bool waiting) {
    std::lock_guard<std::mutex> lock(g_stateLock);
    g_CommandState.m_bStepWaiting = waiting;
}

void SetResult(int result) {
    std::lock_guard<std::mutex> lock(g_stateLock);
    g_CommandState.m_nResult = result;
}

void SetLinkMode(int mode) {
    std::lock_guard<std::mutex> lock(g_stateLock);
    g_CommandState.m_nLinkMode = mode;
}

void SetPendingCommand(const std::string& text, int code, Framing framing) {
    std::lock_guard<std::mutex> lock(g_stateLock);
    g_CommandState.m_strLastCommand = text;
    g_CommandState.m_eLastFraming = framing;
    g_CommandState.m_nCommandCode = code;
}

void ResetCommandState() {
    std::lock_guard<std::mutex> lock(g_stateLock);
    g_CommandState = CommandState{};
}

// Copied without a lock, which holds only while g_DeviceProfile is read and written on the
// user-interface thread.
DeviceProfile GetDeviceProfile() { return g_DeviceProfile; }

std::string ModelCaption(int model, int version) {
    static const char* const kCaptions[] = {"TQ740 H/H2", "TQ740 L/L2", "TQ740 P", "TQ740 HX",
                                            "TQ740 LX",   "TQ740 WM",   "TQ740 S", "Velkor"};
    // An index outside 0-7 gives an empty caption. For example, model 3 with version 1 gives
    // "TQ740 HX  (Version 6)", and version -1 adds no suffix.
    if (model < 0 || model > 7) return {};
    std::string caption = kCaptions[model];
    if (model == MODEL_TQ740_H || model == MODEL_TQ740_HX) {
        if (version == 0) caption += "  (Version 5)";
        if (version == 1) caption += "  (Version 6)";
    }
    return caption;
}

std::string ResultText(int result) {
    switch (result) {
        case RESULT_SUCCESS:
            return "Command Success";
        case RESULT_FAIL:
            return "Command Fail ";
        case RESULT_TIMEOUT:
            return "Command Time Out";
        case RESULT_PASSWORD_ERROR:
            return "Password Error";
        case RESULT_COMMUNICATION_ERROR:
            return "Communication Error";
        case RESULT_DATA_ERROR:
            return "Data Error";
        default:
            return {};
    }
}

bool IsBatchRunning() { return g_bBatchRunning; }
void SetBatchRunning(bool running) { g_bBatchRunning = running; }
