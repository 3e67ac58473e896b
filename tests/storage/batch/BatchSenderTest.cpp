// The batch sender against the fake logger: each command goes out only once
// the result of the one before has come back, and a result comes back only
// after the logger has answered. A test that holds a result lets the logger
// take its time, so a sender that goes on by itself meanwhile is caught.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/batch/BatchSender.h"
#include "support/FakeLogger.h"
#include "support/Wait.h"

namespace {

using namespace std::chrono_literals;

// What the sender reports and writes, and the results handed to it, in order.
struct Events {
    std::mutex lock;
    std::vector<std::string> events;

    void Add(std::string e) {
        std::lock_guard<std::mutex> l(lock);
        events.push_back(std::move(e));
    }
    std::vector<std::string> All() {
        std::lock_guard<std::mutex> l(lock);
        return events;
    }
};

// The program's end of the line to the logger.
struct Line {
    int fd;
    explicit Line(const std::string& path)
        : fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    ~Line() {
        if (fd >= 0) close(fd);
    }
};

struct Sender {
    FakeLogger logger;
    Line line{logger.SlavePath()};
    std::string heard;  // what the logger has answered so far, not yet taken
    Events events;
    std::vector<std::string> failing;  // texts whose write fails (nothing reaches the line)
    CBatchSender sender{[this](const std::string& text) {
        events.Add("write " + text);
        for (const std::string& f : failing)
            if (f == text) return false;
        return write(line.fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }};

    Sender() {
        EXPECT_GE(line.fd, 0);
        sender.onSending = [this] { events.Add("sending"); };
        sender.onWriteFailed = [this] { events.Add("failed"); };
        sender.onFinished = [this] { events.Add("finished"); };
    }
    // Waits until the logger has answered command, then hands its result to
    // the sender, as the main window does once the command has ended. Until
    // then nothing else may have been written.
    void ResultOf(const std::string& command, const std::string& answer) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (heard.find(answer) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            ASSERT_GT(left.count(), 0) << "no answer to " << command;
            pollfd p{line.fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[256];
            const ssize_t n = read(line.fd, buffer, sizeof buffer);
            if (n > 0) heard.append(buffer, static_cast<std::size_t>(n));
        }
        heard.erase(heard.find(answer), answer.size());
        EXPECT_EQ(LastWrite(), "write " + command) << "written before the result of " << command;
        events.Add("result " + answer);
        sender.Release();
    }
    std::string LastWrite() {
        const std::vector<std::string> all = events.All();
        for (auto e = all.rbegin(); e != all.rend(); ++e)
            if (e->rfind("write ", 0) == 0) return *e;
        return {};
    }
    bool Finished() {
        return WaitUntil([&] {
            const std::vector<std::string> all = events.All();
            return !all.empty() && all.back() == "finished";
        });
    }
};

TEST(BatchSender, WritesOneTextPerResult) {
    Sender s;
    // The logger takes its time over the first command.
    s.logger.On("a").ReplyParts({{"A", 300ms}});
    s.logger.On("b").Reply("B");
    s.logger.On("c").Reply("C");
    ASSERT_TRUE(s.sender.Start({"a", "b", "c"}));
    EXPECT_TRUE(s.sender.IsRunning());
    EXPECT_FALSE(s.sender.Start({"x"}));  // one batch at a time

    s.ResultOf("a", "A");
    s.ResultOf("b", "B");
    // The batch is over as soon as the last text is written; its result follows.
    ASSERT_TRUE(s.Finished());
    EXPECT_TRUE(WaitUntil([&] { return !s.sender.IsRunning(); }));
    EXPECT_EQ(s.sender.Pending(), 0u);
    s.ResultOf("c", "C");  // the last result: nothing left to release
    EXPECT_EQ(s.events.All(),
              (std::vector<std::string>{"sending", "write a", "result A", "sending", "write b",
                                        "result B", "sending", "write c", "finished", "result C"}));
    EXPECT_EQ(s.logger.Requests(), (std::vector<std::string>{"a", "b", "c"}));

    // A new batch after the last one.
    ASSERT_TRUE(s.sender.Start({"d"}));
    ASSERT_TRUE(s.logger.WaitForReceived("abcd"));
    ASSERT_TRUE(s.Finished());
}

TEST(BatchSender, AFailedWriteGoesOnWithoutAResult) {
    Sender s;
    s.failing = {"b", "c"};
    s.logger.On("a").Reply("A");
    // After the failures the sender waits again, however long the answer takes.
    s.logger.On("d").ReplyParts({{"D", 300ms}});
    s.logger.On("e").Reply("E");
    ASSERT_TRUE(s.sender.Start({"a", "b", "c", "d", "e"}));
    s.ResultOf("a", "A");
    // "b" and "c" fail: each is reported and "d" follows without a result.
    EXPECT_TRUE(s.sender.IsRunning());
    s.ResultOf("d", "D");
    ASSERT_TRUE(s.Finished());
    EXPECT_EQ(s.events.All(),
              (std::vector<std::string>{"sending", "write a", "result A", "sending", "write b",
                                        "failed", "sending", "write c", "failed", "sending",
                                        "write d", "result D", "sending", "write e", "finished"}));
    ASSERT_TRUE(s.logger.WaitForReceived("ade"));
    EXPECT_EQ(s.logger.Received(), "ade");
}

TEST(BatchSender, TheLastFailureEndsTheBatch) {
    Sender s;
    s.failing = {"a"};
    ASSERT_TRUE(s.sender.Start({"a"}));
    ASSERT_TRUE(s.Finished());
    EXPECT_EQ(s.events.All(),
              (std::vector<std::string>{"sending", "write a", "failed", "finished"}));
    EXPECT_TRUE(WaitUntil([&] { return !s.sender.IsRunning(); }));
}

TEST(BatchSender, StopEndsAWaitingThreadAndDropsTheRest) {
    Sender s;
    ASSERT_TRUE(s.sender.Start({"a", "b", "c"}));
    ASSERT_TRUE(s.logger.WaitForReceived("a"));
    s.sender.Stop();  // the thread has ended when it returns
    EXPECT_FALSE(s.sender.IsRunning());
    EXPECT_EQ(s.sender.Pending(), 0u);
    s.sender.Release();
    EXPECT_EQ(s.events.All(), (std::vector<std::string>{"sending", "write a"}));

    // Destroyed while waiting: the destructor ends the thread.
    auto other = std::make_unique<Sender>();
    ASSERT_TRUE(other->sender.Start({"a", "b"}));
    ASSERT_TRUE(other->logger.WaitForReceived("a"));
    other.reset();
}

TEST(BatchSender, NothingToSendStartsNothing) {
    Sender s;
    EXPECT_FALSE(s.sender.Start({}));
    EXPECT_FALSE(s.sender.IsRunning());
}

}  // namespace
