#pragma once
// The batch sender: a queue of command texts and a thread that writes one of
// them each time the previous command's result has come back.
//
// Start queues the texts and signals the event, so the first goes out at
// once. For each text the thread waits for the event, resets it under the
// lock (a result that arrives quickly is never lost), reports onSending,
// writes, and removes the text from the queue. Release (a result has come
// back) signals the event while texts are left. A write that fails gets no
// result: the thread reports onWriteFailed and goes on by itself. After the
// last write it reports onFinished and ends.
//
// The callbacks run on the sender thread and must not wait for the
// user-interface thread: the destructor joins the thread from there.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CBatchSender {
public:
    // Writes one text; true when it went out.
    using Writer = std::function<bool(const std::string&)>;

    explicit CBatchSender(Writer write);
    ~CBatchSender();
    CBatchSender(const CBatchSender&) = delete;
    CBatchSender& operator=(const CBatchSender&) = delete;

    std::function<void()> onSending;
    std::function<void()> onWriteFailed;
    std::function<void()> onFinished;

    // Queues the texts in order and starts the thread; false (nothing queued)
    // while a batch runs or when there is nothing to send.
    bool Start(std::vector<std::string> texts);
    // The result of the command written last has come back: the next one may go.
    void Release();
    // Ends the batch: texts not yet written are dropped, the thread is joined.
    // No callback runs after it returns.
    void Stop();

    bool IsRunning() const;
    std::size_t Pending() const;

private:
    void BatchSendThread();

    Writer m_write;
    mutable std::mutex m_lock;  // the batch lock: queue, event, state
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;
    bool m_bEvent = false;  // the manual-reset event
    bool m_bRunning = false;
    bool m_bStop = false;
    std::thread m_thread;
};
