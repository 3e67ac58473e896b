/*
 * Delivers the program's private messages to a MessageTarget on the thread of its context object.
 * SendMessage calls WindowProc directly on that thread and otherwise blocks on a queued call.
 * PostMessage appends to the target's locked deque and queues a call to DispatchPostedMessages,
 * which drains it. The batch helpers pack WM_BATCH_CONTROL's action and flag or text, and
 * ReadBatchControl unpacks them.
 */
#include "link/Messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

LRESULT SendMessage(MessageTarget* target, unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (!target) return 0;
    QObject* ctx = target->MessageContext();
    if (!ctx) return 0;
    // A blocking queued call into the calling thread's own loop would deadlock, so the same thread
    // calls the handler directly.
    if (QThread::currentThread() == ctx->thread()) {
        if (!target->IsWindowCreated()) return 0;
        return target->WindowProc(msg, wParam, lParam);
    }
    LRESULT result = 0;
    // Capturing by reference holds because the call returns only after the lambda has run; if the
    // window is not created, result stays 0.
    QMetaObject::invokeMethod(
        ctx,
        [&] {
            if (target->IsWindowCreated()) result = target->WindowProc(msg, wParam, lParam);
        },
        Qt::BlockingQueuedConnection);
    return result;
}

void PostMessage(MessageTarget* target, unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (!target) return;
    QObject* ctx = target->MessageContext();
    if (!ctx) return;
    {
        // Posts may come from any thread, so the deque is only touched under the lock.
        std::lock_guard<std::mutex> lock(target->m_postedLock);
        target->m_posted.push_back({msg, wParam, lParam});
    }
    // The guard becomes null if ctx is destroyed before the queued call runs, and then the target
    // is not touched.
    QPointer<QObject> guard(ctx);
    QMetaObject::invokeMethod(
        ctx,
        [target, guard] {
            // Each post queues one call, but the first call drains everything, so later ones find
            // the deque empty.
            if (guard) target->DispatchPostedMessages();
        },
        Qt::QueuedConnection);
}

void MessageTarget::DispatchPostedMessages() {
    for (;;) {
        Posted p;
        {
            std::lock_guard<std::mutex> lock(m_postedLock);
            if (m_posted.empty()) return;
            p = m_posted.front();
            m_posted.pop_front();
        }
        // The handler runs outside the lock, so it may post again; those messages are handled in
        // this same loop. A message to an uncreated window is still removed.
        if (IsWindowCreated()) WindowProc(p.msg, p.wParam, p.lParam);
    }
}

LRESULT SendText(MessageTarget* target, unsigned msg, const std::string& text) {
    return SendMessage(target, msg, 0, TextParam(text));
}

void SendBatchLink(MessageTarget* batch, bool direct) {
    SendMessage(batch, WM_BATCH_CONTROL, static_cast<WPARAM>(BatchControl::Link), direct ? 1 : 0);
}

void SendBatchRebuild(MessageTarget* batch, bool listBandRecord) {
    SendMessage(batch, WM_BATCH_CONTROL, static_cast<WPARAM>(BatchControl::Rebuild),
                listBandRecord ? 1 : 0);
}

void SendBatchResult(MessageTarget* batch, const std::string& result) {
    SendMessage(batch, WM_BATCH_CONTROL, static_cast<WPARAM>(BatchControl::Result),
                TextParam(result));
}

void SendBatchLinkClosed(MessageTarget* batch, const std::string& result) {
    SendMessage(batch, WM_BATCH_CONTROL, static_cast<WPARAM>(BatchControl::LinkClosed),
                TextParam(result));
}

BatchControlMessage ReadBatchControl(WPARAM wParam, LPARAM lParam) {
    const auto action = static_cast<BatchControl>(wParam);
    if (action == BatchControl::Result || action == BatchControl::LinkClosed)
        return {action, false, &ParamText(lParam)};
    // A static empty string keeps text non-null for the flag actions.
    static const std::string none;
    // Link takes any nonzero lParam as true, while Rebuild takes only exactly 1, so lParam 2 gives
    // true for Link and false for Rebuild.
    const bool flag = action == BatchControl::Link ? lParam != 0 : lParam == 1;
    return {action, flag, &none};
}
