#pragma once
// One batch run of the Batch Setup page, without its widgets: the rows whose
// commands are queued, the command that is out and its result, the page's
// 500 ms timer and the end of the run. The sender thread's notices reach it
// on the user-interface thread, through the page.
//
// A result is shown, and the next command released, 10 ms after the main
// window handed it over. While a command is out and the port has gone (the
// operator disconnected, the window closed) no result will come: the next
// tick of the 500 ms timer gives the row "Communication Error" and the run
// goes on. Both timers come from the injectable timer (link/Timer.h).

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TickTimer;

class BatchRun {
public:
    // What the run does to the page and the sender.
    struct Page {
        std::function<void(int rowId, const std::string& status)> setStatus;
        std::function<void()> releaseNext;              // the sender may write the next command
        std::function<void(bool running)> showRunning;  // the page's buttons
        std::function<bool()> portOpen;
    };

    static constexpr int kTimerMs = 500;
    static constexpr int kResultDelayMs = 10;

    explicit BatchRun(Page page);
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // The sender has started with these rows queued (row IDs, in queue order).
    void Start(std::vector<int> rowIds);
    // The sender's notices.
    void OnSending();      // it writes the front command
    void OnWriteFailed();  // it could not: no result will come, it goes on by itself
    void OnFinished();     // the last command is written
    // The main window's result of the command out; any other is stale.
    void OnResult(const std::string& result);
    // The port is closing and the sender has stopped: the command out takes
    // this result (one handed over already stands), the queued rows get
    // "Communication Error" and the run ends.
    void OnLinkClosed(const std::string& result);

    bool Running() const { return m_bRunning; }
    bool AwaitingResult() const { return m_bAwaitingResult; }

private:
    void OnTimer();
    void OnResultDue();
    void EndSendingRow(const std::string& result);
    void UpdateTimer();

    Page m_page;
    std::unique_ptr<TickTimer> m_timer;
    std::unique_ptr<TickTimer> m_resultDelay;
    bool m_bRunning = false;
    std::deque<int> m_queuedRows;
    int m_nSendingRow = 0;
    bool m_bAwaitingResult = false;
    std::optional<std::string> m_pendingResult;
};
