/*
 * Drives one command from Begin to End over the shared command state, counting 100 ms ticks. Tick
 * decides when End runs, and the result setters keep a final result from being overwritten.
 */
#include "link/Transaction.h"

#include "link/CommandLog.h"
#include "link/CommandState.h"
#include "link/Send.h"

Transaction::Transaction(int serialTimeoutSeconds, int modemTimeoutSeconds)
    : m_nSerialTimeout(serialTimeoutSeconds), m_nModemTimeout(modemTimeoutSeconds) {}

void Transaction::Begin(std::time_t now) {
    const CommandState state = GetCommandState();
    const std::string& written = state.m_strLastCommand;
    AppendCommandLog(CommandLogPath(), CommandLogLine(now, written, state.m_eLastFraming));
    m_bStopRequested = false;
    m_bResultFinal = false;
    // Time-out stays the result until a reply sets another, so a command that is stopped or times
    // out with no reply reports it.
    SetResult(RESULT_TIMEOUT);
    SetBusy(true);
    m_nTicks = 0;
    m_bOpen = true;
    ++m_nSerial;
    // The write purged the line: parts that came before it belong to no reply.
    m_join.Reset();
    m_echo.Expect(written, state.m_eLastFraming);
}

// Only a write that returned its text changes the awaited echo, and that echo is framed for the
// current link mode.
void Transaction::SendUploadReset() {
    if (const auto written = WriteUploadReset())
        m_echo.Expect(*written, FramingForLink(GetCommandState().m_nLinkMode));
}

TickStep Transaction::Tick() {
    TickStep step;
    const CommandState state = GetCommandState();
    const int timeout = TimeoutSeconds(state.m_nLinkMode);
    // Ticks are 100 ms apart, so a 40 s serial time-out ends on tick 401, the first count above
    // 400.
    if (m_bStopRequested || !state.m_bBusy || m_nTicks > timeout * 10) {
        step.ended = true;
        step.end = End();
    }
    // Also on the tick that ended the command, for controls hidden by then.
    step.progress = m_nTicks * 100 / (state.m_nLinkMode == 1 ? 900 : 450);
    step.secondsLeft = timeout - m_nTicks / 10;
    ++m_nTicks;
    return step;
}

TransactionEnd Transaction::End() {
    m_nTicks = 0;
    m_bOpen = false;
    m_join.Reset();
    // The state is read before busy is cleared, so the end reports the result the reply left.
    const CommandState state = GetCommandState();
    TransactionEnd end;
    end.result = state.m_nResult;
    end.resultText = ResultText(state.m_nResult);
    end.success = state.m_nResult == RESULT_SUCCESS;
    SetBusy(false);
    if (state.m_nCommandCode == CODE_BATCH) {
        SetCommandCode(CODE_NONE);
        end.toBatch = true;
    } else if (!StaysPending(state.m_nCommandCode)) {
        SetCommandCode(CODE_NONE);
    }
    return end;
}

void Transaction::SetReplyResult(int result) {
    if (!m_bResultFinal) SetResult(result);
}

void Transaction::SetFinalResult(int result) {
    SetResult(result);
    m_bResultFinal = true;
}

bool Transaction::StaysPending(int code) {
    return code == CODE_CALIBRATION_1 || code == CODE_CALIBRATION_2 || code == CODE_RECORD_QUERY;
}

bool Transaction::SendNoticeStarts(bool portConnected) {
    const CommandState state = GetCommandState();
    return portConnected && state.m_nCommandCode != CODE_NONE && !state.m_bBusy;
}
