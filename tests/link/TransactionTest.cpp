// The command transaction without a window: begin, ticks, Stop, time-out,
// the end's result and the codes that stay pending.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "link/CommandState.h"
#include "link/Transaction.h"
#include "support/ScopedTmpDir.h"

namespace {

struct TransactionTest : ::testing::Test {
    ScopedTmpDir tmp;
    Transaction tx;

    void SetUp() override { ResetCommandState(); }
    void TearDown() override { ResetCommandState(); }
    void Start(int code, const std::string& text, int linkMode = 0) {
        SetLinkMode(linkMode);
        const bool wrapped = text.rfind("AT+BJSD=", 0) == 0;
        SetPendingCommand(
            text, code,
            linkMode == 0 ? Framing::Device : (wrapped ? Framing::Wrapped : Framing::Modem));
        tx.Begin(0);
    }
    // Ticks until the command ends; the number of ticks it took.
    int TicksToEnd(TickStep* last = nullptr) {
        for (int n = 1; n < 2000; ++n) {
            const TickStep step = tx.Tick();
            if (step.ended) {
                if (last) *last = step;
                return n;
            }
        }
        return -1;
    }
    std::string CommandLog() const {
        QFile f(QDir(tmp.path()).filePath("SetupLog.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
};

TEST_F(TransactionTest, BeginLogsTheCommandAndWaitsWithTimeOutPreset) {
    SetResult(RESULT_SUCCESS);
    Start(CODE_STATUS, "111111#STATUS#");
    EXPECT_TRUE(tx.IsOpen());
    EXPECT_TRUE(GetCommandState().m_bBusy);
    EXPECT_EQ(GetCommandState().m_nResult, RESULT_TIMEOUT);
    const std::string log = CommandLog();
    const std::string line = "  ******#STATUS#\r\r\n";
    ASSERT_EQ(log.size(), 19 + line.size()) << log;  // "%Y-%m-%d %H:%M:%S" in front
    EXPECT_EQ(log.substr(19), line);
}

TEST_F(TransactionTest, TheTimeOutOfEachLink) {
    struct Case {
        int linkMode;
        int ticks;        // the tick that ends it
        int progressAt;   // the bar on the last tick before
        int secondsLeft;  // "Stop %d" on the first tick
    } const cases[] = {{0, 402, 88, 40}, {1, 902, 100, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linkMode);
        Start(CODE_STATUS, "111111#STATUS#", c.linkMode);
        EXPECT_EQ(tx.Tick().secondsLeft, c.secondsLeft);
        TickStep step;
        for (int n = 2; n < c.ticks; ++n) step = tx.Tick();
        EXPECT_FALSE(step.ended);
        EXPECT_EQ(step.progress, c.progressAt);
        EXPECT_EQ(step.secondsLeft, 0);
        step = tx.Tick();
        ASSERT_TRUE(step.ended);
        EXPECT_EQ(step.end.resultText, "Command Time Out");
        EXPECT_FALSE(step.end.success);
        EXPECT_FALSE(tx.IsOpen());
        EXPECT_FALSE(GetCommandState().m_bBusy);
        EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_NONE);
    }
}

TEST_F(TransactionTest, AReplyOrStopEndsItOnTheNextTick) {
    Start(CODE_READ1, "111111#CHEACK1#");
    tx.Tick();
    tx.SetReplyResult(RESULT_SUCCESS);
    SetBusy(false);
    TickStep step;
    EXPECT_EQ(TicksToEnd(&step), 1);
    EXPECT_EQ(step.end.resultText, "Command Success");
    EXPECT_TRUE(step.end.success);

    Start(CODE_READ1, "111111#CHEACK1#");
    tx.Tick();
    tx.RequestStop();
    EXPECT_EQ(TicksToEnd(&step), 1);
    EXPECT_EQ(step.end.resultText, "Command Time Out");
    // A new command starts without the old request.
    Start(CODE_READ1, "111111#CHEACK1#");
    EXPECT_FALSE(tx.Tick().ended);
}

TEST_F(TransactionTest, AFinalResultStaysAndEndsWithTheNextBegin) {
    Start(CODE_READ1, "111111#CHEACK1#");
    tx.SetFinalResult(RESULT_PASSWORD_ERROR);
    tx.SetReplyResult(RESULT_DATA_ERROR);
    EXPECT_EQ(tx.End().resultText, "Password Error");
    Start(CODE_READ1, "111111#CHEACK1#");
    EXPECT_FALSE(tx.ResultFinal());
    tx.SetReplyResult(RESULT_DATA_ERROR);
    EXPECT_EQ(tx.End().resultText, "Data Error");
}

TEST_F(TransactionTest, TheCodesThatStayPendingAndTheBatchHandOff) {
    struct Case {
        int code;
        int after;
        bool toBatch;
    } const cases[] = {
        {CODE_CALIBRATION_1, CODE_CALIBRATION_1, false},
        {CODE_CALIBRATION_2, CODE_CALIBRATION_2, false},
        {CODE_RECORD_QUERY, CODE_RECORD_QUERY, false},
        {CODE_S_CALIBRATION_1, CODE_NONE, false},
        {CODE_BATCH, CODE_NONE, true},
        {CODE_STATUS, CODE_NONE, false},
        {CODE_UPLOAD_RESET, CODE_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Start(c.code, "x#Y#");
        const TransactionEnd end = tx.End();
        EXPECT_EQ(GetCommandState().m_nCommandCode, c.after);
        EXPECT_EQ(end.toBatch, c.toBatch);
    }
}

// A send notice starts only a command that was written on the open port and
// is waiting for it.
TEST_F(TransactionTest, ASendNoticeStartsOnlyTheCommandWaitingForIt) {
    struct Case {
        bool portConnected;
        int code;
        bool busy;
        bool starts;
    } const cases[] = {
        {true, CODE_BATCH, false, true},         {false, CODE_BATCH, false, false},
        {true, CODE_NONE, false, false},         {true, CODE_BATCH, true, false},
        {true, CODE_CALIBRATION_2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.portConnected << " " << c.code << " " << c.busy);
        SetPendingCommand("222222#SA:3#", c.code, Framing::Device);
        SetBusy(c.busy);
        EXPECT_EQ(Transaction::SendNoticeStarts(c.portConnected), c.starts);
    }
}

TEST_F(TransactionTest, ABoxOutlivedByItsCommandIsSeen) {
    Start(CODE_SETUP_RESET, "999999#RESET#");
    const unsigned serial = tx.Serial();
    EXPECT_TRUE(tx.IsStillOpen(serial));
    tx.End();
    EXPECT_FALSE(tx.IsStillOpen(serial));
    Start(CODE_STATUS, "111111#STATUS#");
    EXPECT_FALSE(tx.IsStillOpen(serial));  // open, but another command's
}

// Held modem parts never outlive their transaction, an echo awaited never
// outlives the next command.
TEST_F(TransactionTest, TheJoinIsEmptiedAtBeginAndEnd) {
    const std::string part = "#STA:0000001;L:0090;K01:01;";
    Start(CODE_STATUS, "x", 1);
    EXPECT_EQ(AssembleModemReply(tx.Join(), part).text, "");
    tx.End();
    EXPECT_TRUE(tx.Join().text.empty());
    EXPECT_EQ(tx.Join().total, 0);

    Start(CODE_STATUS, "x", 1);
    AssembleModemReply(tx.Join(), part);
    Start(CODE_STATUS, "x", 1);
    EXPECT_TRUE(tx.Join().text.empty());
    AssembleModemReply(tx.Join(), part);
    tx.ResetJoin();
    EXPECT_TRUE(tx.Join().text.empty());

    // The echo awaited is that of the command written last: an echo begun in
    // one transaction is not continued in the next one, and a new connection
    // awaits none.
    const std::string status = "AT+BJSD=11,13800138000,111111#STATUS#\r\n";
    Start(CODE_STATUS, status, 1);
    EXPECT_EQ(tx.Echo().Take(status.substr(0, 5)).length, 5u);
    Start(CODE_VERSION, "AT+BJTE\r\n", 1);
    EXPECT_EQ(tx.Echo().Take(status.substr(5)).length, 0u);
    Start(CODE_STATUS, status, 1);
    tx.ResetJoin();
    EXPECT_EQ(tx.Echo().Take(status).length, 0u);
}

}  // namespace
