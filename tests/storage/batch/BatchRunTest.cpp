// The batch run without its page: statuses, the 10 ms pause before a result
// is shown, the 500 ms timer and the end of the run, on manual timers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "link/CommandState.h"
#include "storage/batch/BatchList.h"
#include "storage/batch/BatchRun.h"
#include "support/ManualTimer.h"
#include "support/SharedStateGuard.h"

namespace {

struct BatchRunTest : ::testing::Test {
    ManualTimers timers;
    std::map<int, std::string> status;
    int released = 0;
    std::vector<bool> shown;  // each showRunning call
    bool portOpen = true;
    BatchRun run{{[this](int id, const std::string& s) { status[id] = s; }, [this] { ++released; },
                  [this](bool running) { shown.push_back(running); }, [this] { return portOpen; }}};

    SharedStateGuard guard;  // the batch flag
};

TEST_F(BatchRunTest, EachResultIsShownTenMillisecondsAfterItCameAndThenReleasesTheNext) {
    run.Start({7, 8});
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(IsBatchRunning());
    EXPECT_EQ(shown, std::vector<bool>{true});

    run.OnSending();
    EXPECT_EQ(status[7], kStatusSending);
    run.OnResult("Command Success");
    timers.Advance(9);
    EXPECT_EQ(status[7], kStatusSending);
    EXPECT_EQ(released, 0);
    timers.Advance(1);
    EXPECT_EQ(status[7], "Command Success");
    EXPECT_EQ(released, 1);

    // A second result for the same command is stale.
    run.OnResult("Command Fail ");
    timers.Advance(100);
    EXPECT_EQ(status[7], "Command Success");
    EXPECT_EQ(released, 1);

    run.OnSending();
    run.OnFinished();  // the last command is written: the run is over, its result follows
    EXPECT_FALSE(run.Running());
    EXPECT_FALSE(IsBatchRunning());
    EXPECT_EQ(shown.back(), false);
    EXPECT_TRUE(run.AwaitingResult());
    run.OnResult("Command Time Out");
    timers.Advance(10);
    EXPECT_EQ(status[8], "Command Time Out");
    EXPECT_FALSE(run.AwaitingResult());
}

TEST_F(BatchRunTest, ACommandWithoutResultIsACommunicationError) {
    struct Case {
        const char* what;
        bool writeFails;
        bool portGone;
    };
    const Case cases[] = {{"the write failed", true, false}, {"the port went", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status.clear();
        released = 0;
        portOpen = true;
        run.Start({1, 2});
        run.OnSending();
        if (c.writeFails) run.OnWriteFailed();
        if (c.portGone) {
            portOpen = false;
            timers.Advance(499);
            EXPECT_EQ(status[1], kStatusSending);
            timers.Advance(1);  // the page's timer finds the port gone
            EXPECT_EQ(released, 1);
        }
        EXPECT_EQ(status[1], "Communication Error");
        EXPECT_FALSE(run.AwaitingResult());
        run.OnFinished();
    }
}

TEST_F(BatchRunTest, AResultHandedOverIsShownEvenIfThePortGoesDuringThePause) {
    run.Start({3});
    run.OnSending();
    run.OnResult("Command Success");
    portOpen = false;
    timers.Advance(500);
    EXPECT_EQ(status[3], "Command Success");
    EXPECT_EQ(released, 1);
}

TEST_F(BatchRunTest, TheTimerRunsOnlyWhileTheRunOrAResultIsPending) {
    run.Start({4});
    ASSERT_NE(timers.First(), nullptr);
    ManualTimer* timer = timers.First();  // made first: the 500 ms timer
    EXPECT_TRUE(timer->IsActive());
    EXPECT_EQ(timer->interval, BatchRun::kTimerMs);
    run.OnSending();
    run.OnFinished();
    EXPECT_TRUE(timer->IsActive());  // the last result is awaited
    run.OnResult("Command Success");
    timers.Advance(10);
    EXPECT_FALSE(timer->IsActive());
}

}  // namespace

namespace {

// Disconnect or a hang-up ends the run at once, however soon the port opens again.
TEST_F(BatchRunTest, AClosedLinkEndsTheRun) {
    struct Case {
        const char* what;
        const char* handedOver;  // a result already handed over, or none
        const char* closing;     // the result the window gives with the close
        const char* shown;
    } const cases[] = {
        {"answered, not yet ended", nullptr, "Command Success", "Command Success"},
        {"no command open", nullptr, "Communication Error", "Communication Error"},
        {"in the 10 ms pause", "Command Fail ", "Communication Error", "Command Fail "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status.clear();
        released = 0;
        run.Start({1, 2, 3});
        run.OnSending();
        if (c.handedOver) run.OnResult(c.handedOver);
        run.OnLinkClosed(c.closing);
        EXPECT_EQ(status,
                  (std::map<int, std::string>{
                      {1, c.shown}, {2, "Communication Error"}, {3, "Communication Error"}}));
        EXPECT_FALSE(run.Running());
        EXPECT_FALSE(IsBatchRunning());
        EXPECT_FALSE(run.AwaitingResult());
        EXPECT_EQ(shown.back(), false);
        timers.Advance(1000);  // nothing is due any more
        EXPECT_EQ(released, 0);
        EXPECT_EQ(status[1], c.shown);
    }
}

}  // namespace
