/*
 * Follows one batch run on the user-interface thread. Start queues row IDs, and each OnSending
 * moves the front ID into m_nSendingRow. A result from OnResult waits in m_pendingResult until the
 * short delay timer fires OnResultDue, which shows it and calls releaseNext. Write failures and a
 * closing link end the row without releasing the sender. Every change of state ends in
 * UpdateTimer, which starts or stops the 500 ms timer.
 */
#include "storage/batch/BatchRun.h"

#include "link/CommandState.h"
#include "link/Timer.h"
#include "storage/batch/BatchList.h"

BatchRun::BatchRun(Page page)
    : m_page(std::move(page)), m_timer(MakeTickTimer()), m_resultDelay(MakeTickTimer()) {
    // Both timers call back into this object and are owned by it through unique_ptr.
    m_timer->onTick = [this] { OnTimer(); };
    m_resultDelay->onTick = [this] { OnResultDue(); };
}

BatchRun::~BatchRun() {
    // Hands back the running flag set by Start when the run is destroyed mid-way.
    if (m_bRunning) SetBatchRunning(false);
}

void BatchRun::Start(std::vector<int> rowIds) {
    m_queuedRows.assign(rowIds.begin(), rowIds.end());
    m_bRunning = true;
    SetBatchRunning(true);
    m_page.showRunning(true);
    UpdateTimer();
}

void BatchRun::OnSending() {
    // A notice with nothing queued is ignored.
    if (m_queuedRows.empty()) return;
    m_nSendingRow = m_queuedRows.front();
    m_queuedRows.pop_front();
    m_bAwaitingResult = true;
    m_page.setStatus(m_nSendingRow, kStatusSending);
    UpdateTimer();
}

void BatchRun::OnWriteFailed() {
    if (!m_bAwaitingResult) return;
    m_bAwaitingResult = false;
    m_page.setStatus(m_nSendingRow, ResultText(RESULT_COMMUNICATION_ERROR));
    UpdateTimer();
}

void BatchRun::OnFinished() {
    m_bRunning = false;
    SetBatchRunning(false);
    m_queuedRows.clear();
    m_page.showRunning(false);
    UpdateTimer();
}

void BatchRun::OnResult(const std::string& result) {
    // The first result wins. A second one before the delay ends is dropped, and so is any result
    // while no command is out.
    if (!m_bAwaitingResult || m_pendingResult) return;
    m_pendingResult = result;
    m_resultDelay->Start(kResultDelayMs);
}

void BatchRun::OnLinkClosed(const std::string& result) {
    m_resultDelay->Stop();
    if (m_bAwaitingResult) {
        m_bAwaitingResult = false;
        // A result already handed over stands over the closing result.
        m_page.setStatus(m_nSendingRow, m_pendingResult ? *m_pendingResult : result);
    }
    m_pendingResult.reset();
    // The sender has stopped, so no release follows: every queued row ends here.
    for (int row : m_queuedRows) m_page.setStatus(row, ResultText(RESULT_COMMUNICATION_ERROR));
    if (m_bRunning) OnFinished();  // clears the queue
    m_queuedRows.clear();
    UpdateTimer();
}

void BatchRun::OnResultDue() {
    m_resultDelay->Stop();
    if (!m_pendingResult) return;
    // Copied before the reset, which destroys the held string.
    const std::string result = *m_pendingResult;
    m_pendingResult.reset();
    EndSendingRow(result);
}

void BatchRun::EndSendingRow(const std::string& result) {
    if (!m_bAwaitingResult) return;
    m_bAwaitingResult = false;
    m_page.setStatus(m_nSendingRow, result);
    // The only call of releaseNext: the next command goes out only after this row's status is
    // shown.
    m_page.releaseNext();
    UpdateTimer();
}

void BatchRun::OnTimer() {
    // A result already handed over is shown as it is; otherwise a command out
    // on a port that has gone gets no result from the main window.
    if (m_bAwaitingResult && !m_pendingResult && !m_page.portOpen())
        EndSendingRow(ResultText(RESULT_COMMUNICATION_ERROR));
    m_page.showRunning(m_bRunning);
    UpdateTimer();
}

void BatchRun::UpdateTimer() {
    // For example, after OnFinished with a command still awaiting its result, the timer keeps
    // ticking so a lost port can still end that row.
    const bool needed = m_bRunning || m_bAwaitingResult;
    if (needed && !m_timer->IsActive()) m_timer->Start(kTimerMs);
    if (!needed && m_timer->IsActive()) m_timer->Stop();
}
