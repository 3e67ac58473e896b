/*
 * Couples one worker thread with a mutex-guarded queue and a flag that plays the event. Start,
 * Release and Stop are called from other threads, set the flag or the stop request under m_lock,
 * and wake the thread through m_changed.
 */
#include "storage/batch/BatchSender.h"

#include <utility>

CBatchSender::CBatchSender(Writer write) : m_write(std::move(write)) {}

CBatchSender::~CBatchSender() { Stop(); }

bool CBatchSender::Start(std::vector<std::string> texts) {
    // An empty batch is refused before the running state or the thread is touched.
    if (texts.empty()) return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_bRunning) return false;
    }
    // The previous batch's thread has written its last text and is ending.
    if (m_thread.joinable()) m_thread.join();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.assign(std::make_move_iterator(texts.begin()),
                       std::make_move_iterator(texts.end()));
        m_bEvent = true;  // the first text goes out at once
        m_bRunning = true;
        // Clears a stop request left by an earlier Stop, which would otherwise end the new thread
        // at once.
        m_bStop = false;
    }
    m_thread = std::thread(&CBatchSender::BatchSendThread, this);
    return true;
}

void CBatchSender::Release() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A Release after the last text was removed sets nothing.
        if (m_queue.empty()) return;
        m_bEvent = true;
    }
    m_changed.notify_all();
}

void CBatchSender::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bStop = true;
        m_bEvent = false;
        m_bRunning = false;
        m_queue.clear();
    }
    m_changed.notify_all();
    // The join comes after unlocking, since the waking thread needs m_lock to see m_bStop.
    if (m_thread.joinable()) m_thread.join();
}

bool CBatchSender::IsRunning() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bRunning;
}

std::size_t CBatchSender::Pending() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queue.size();
}

void CBatchSender::BatchSendThread() {
    for (;;) {
        std::string text;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            // The predicate makes spurious wake-ups wait again.
            m_changed.wait(lock, [this] { return m_bEvent || m_bStop; });
            if (m_bStop) return;
            // Reset before the write: the result may come back at any moment after it.
            m_bEvent = false;
            // The text stays in the queue during the write, so Pending still counts it.
            text = m_queue.front();
        }
        // Callbacks and the write run without the lock, so they may call IsRunning or Pending.
        if (onSending) onSending();
        const bool written = m_write(text);
        if (!written && onWriteFailed) onWriteFailed();

        bool finished = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // A Stop during the write has already emptied the queue; popping it now would act on
            // an empty deque.
            if (m_bStop) return;
            m_queue.pop_front();
            finished = m_queue.empty();
            // For example, with 3 texts the third pass empties the queue and clears m_bRunning.
            if (finished)
                m_bRunning = false;
            else if (!written)
                m_bEvent = true;  // no result will come for it
        }
        if (finished) {
            if (onFinished) onFinished();
            return;
        }
    }
}
