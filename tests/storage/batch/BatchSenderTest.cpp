#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/batch/BatchSender.h"
#include "support/Wait.h"

namespace {

// Records what the sender writes and what it reports, in order.
struct Line {
    std::mutex lock;
    std::vector<std::string> events;
    std::vector<std::string> failing;  // texts whose write fails

    void Add(std::string e) {
        std::lock_guard<std::mutex> l(lock);
        events.push_back(std::move(e));
    }
    std::vector<std::string> Events() {
        std::lock_guard<std::mutex> l(lock);
        return events;
    }
    std::size_t Count() { return Events().size(); }
};

struct Sender {
    Line line;
    CBatchSender sender{[this](const std::string& text) {
        line.Add("write " + text);
        for (const std::string& f : line.failing)
            if (f == text) return false;
        return true;
    }};
    Sender() {
        sender.onSending = [this] { line.Add("sending"); };
        sender.onWriteFailed = [this] { line.Add("failed"); };
        sender.onFinished = [this] { line.Add("finished"); };
    }
    bool WaitFor(std::size_t events) {
        return WaitUntil([&] { return line.Count() >= events; });
    }
};

TEST(BatchSender, WritesOneTextPerResult) {
    Sender s;
    ASSERT_TRUE(s.sender.Start({"a", "b", "c"}));
    EXPECT_TRUE(s.sender.IsRunning());
    ASSERT_TRUE(s.WaitFor(2));
    // Nothing more until the result of "a" is back.
    EXPECT_FALSE(WaitUntil([&] { return s.line.Count() > 2; }, 50));
    EXPECT_EQ(s.line.Events(), (std::vector<std::string>{"sending", "write a"}));
    EXPECT_FALSE(s.sender.Start({"x"}));  // one batch at a time

    s.sender.Release();
    ASSERT_TRUE(s.WaitFor(4));
    s.sender.Release();
    // The batch is over as soon as the last text is written.
    ASSERT_TRUE(s.WaitFor(7));
    EXPECT_EQ(s.line.Events(), (std::vector<std::string>{"sending", "write a", "sending", "write b",
                                                         "sending", "write c", "finished"}));
    EXPECT_TRUE(WaitUntil([&] { return !s.sender.IsRunning(); }));
    EXPECT_EQ(s.sender.Pending(), 0u);
    s.sender.Release();  // the last result: nothing left to release

    // A new batch after the last one.
    ASSERT_TRUE(s.sender.Start({"d"}));
    ASSERT_TRUE(s.WaitFor(10));
    EXPECT_EQ(s.line.Events().back(), "finished");
}

TEST(BatchSender, AFailedWriteGoesOnWithoutAResult) {
    Sender s;
    s.line.failing = {"b", "c"};
    ASSERT_TRUE(s.sender.Start({"a", "b", "c", "d", "e"}));
    ASSERT_TRUE(s.WaitFor(2));
    s.sender.Release();
    // "b" and "c" fail: each is reported and "d" follows without a release.
    ASSERT_TRUE(s.WaitFor(10));
    EXPECT_EQ(s.line.Events(),
              (std::vector<std::string>{"sending", "write a", "sending", "write b", "failed",
                                        "sending", "write c", "failed", "sending", "write d"}));
    EXPECT_TRUE(s.sender.IsRunning());
    EXPECT_FALSE(WaitUntil([&] { return s.line.Count() > 10; }, 50));
}

TEST(BatchSender, TheLastFailureEndsTheBatch) {
    Sender s;
    s.line.failing = {"a"};
    ASSERT_TRUE(s.sender.Start({"a"}));
    ASSERT_TRUE(s.WaitFor(4));
    EXPECT_EQ(s.line.Events(),
              (std::vector<std::string>{"sending", "write a", "failed", "finished"}));
    EXPECT_TRUE(WaitUntil([&] { return !s.sender.IsRunning(); }));
}

TEST(BatchSender, StopEndsAWaitingThreadAndDropsTheRest) {
    Sender s;
    ASSERT_TRUE(s.sender.Start({"a", "b", "c"}));
    ASSERT_TRUE(s.WaitFor(2));
    s.sender.Stop();
    EXPECT_FALSE(s.sender.IsRunning());
    EXPECT_EQ(s.sender.Pending(), 0u);
    s.sender.Release();
    EXPECT_EQ(s.line.Events(), (std::vector<std::string>{"sending", "write a"}));

    // Destroyed while waiting: the destructor ends the thread.
    auto other = std::make_unique<Sender>();
    ASSERT_TRUE(other->sender.Start({"a", "b"}));
    ASSERT_TRUE(other->WaitFor(2));
    other.reset();
}

TEST(BatchSender, NothingToSendStartsNothing) {
    Sender s;
    EXPECT_FALSE(s.sender.Start({}));
    EXPECT_FALSE(s.sender.IsRunning());
}

}  // namespace
