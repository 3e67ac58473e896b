// The command log file and the texts both logs get: where the file may be
// written, and what is masked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <string>

#include "link/ReplyEngine.h"

namespace {

std::string Slurp(const std::string& path) {
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return out;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

struct CommandLog : ::testing::Test {
    QTemporaryDir dir;
    std::string path = dir.filePath("SetupLog.txt").toStdString();
};

TEST_F(CommandLog, ANewFileIsPrivateAndLinesAreAppended) {
    AppendCommandLog(path, "one\r\r\n");
    AppendCommandLog(path, "two\r\r\n");
    EXPECT_EQ(Slurp(path), "one\r\r\ntwo\r\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Another user's file in a shared folder would collect our command texts.
TEST_F(CommandLog, AFileOfAnotherUserIsLeftAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
    AppendCommandLog(path, "mine\r\r\n");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    AppendCommandLog(path, "secret\r\r\n");
    EXPECT_EQ(Slurp(path), "mine\r\r\n");
}

TEST_F(CommandLog, OnlyARegularFileIsWritten) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Without a reader, an open that waited for one would never return.
    auto done = std::async(std::launch::async, [&] { AppendCommandLog(path, "lost\r\r\n"); });
    if (done.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        const int unblock = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        done.wait();
        ::close(unblock);
        FAIL() << "the log blocked on a FIFO";
    }
    // With a reader, nothing reaches it.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    AppendCommandLog(path, "lost\r\r\n");
    char c;
    EXPECT_LE(::read(reader, &c, 1), 0);
    ::close(reader);
}

TEST_F(CommandLog, ASymbolicLinkIsNotFollowed) {
    const std::string target = dir.filePath("elsewhere").toStdString();
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    AppendCommandLog(path, "x\r\r\n");
    EXPECT_EQ(Slurp(target), "");
}

// ---- Masks --------------------------------------------------------------------

// What is masked follows what the program wrote, never what the text looks
// like: a device password may begin with "AT+".
TEST(LogMasks, CommandLogMasksPasswordsAndKeepsThePhoneNumber) {
    using F = Framing;
    struct Case {
        const char* written;
        F framing;
        const char* logged;
    } const cases[] = {
        {"111111#STATUS#", F::Device, "******#STATUS#"},
        {"222222#PS:555555,666666#", F::Device, "******#PS:******,******#"},
        {"AT+BJSD=11,13800138000,111111#CHEACK1#\r\n", F::Wrapped,
         "AT+BJSD=11,13800138000,******#CHEACK1#\r\n"},
        {"AT+BJTE\r\n", F::Modem, "AT+BJTE\r\n"},
        {"AT+BJDS\r\n", F::Modem, "AT+BJDS\r\n"},
        {"AT+BJTE", F::Modem, "AT+BJTE"},  // the modem's echo, without its line end
        // Without "#" a device text is all password.
        {"222222", F::Device, "******"},
        {"AT+BJSD=11,13800138000,222222\r\n", F::Wrapped, "AT+BJSD=11,13800138000,******\r\n"},
        {"no password", F::Device, "***********"},
        // Device passwords that begin as the modem's commands do.
        {"AT+123#STATUS#", F::Device, "******#STATUS#"},
        {"AT+BJS#PS:123456,777777#", F::Device, "******#PS:******,******#"},
        {"AT+BJSD=11,13800138000,AT+123#STATUS#\r\n", F::Wrapped,
         "AT+BJSD=11,13800138000,******#STATUS#\r\n"},
        {"AT+BJSD=1,1,x\r\n", F::Device, "*************\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskCommandForLog(c.written, c.framing), c.logged) << c.written;
}

TEST(LogMasks, DataLogMasksEchoesAndReadBackPasswords) {
    struct Case {
        const char* received;
        const char* logged;
    } const cases[] = {
        {"AT+BJSD=11,13800138000,111111#STATUS#\r\n", "AT+BJSD=11,13800138000,******#STATUS#\r\n"},
        // An echo cut inside the password: everything after the number.
        {"AT+BJSD=11,13800138000,111", "AT+BJSD=11,13800138000,***"},
        {"AT+BJSD=11,13800138000,1111\r\n", "AT+BJSD=11,13800138000,****\r\n"},
        {"AT+BJSD=11,1380013", "AT+BJSD=11,1380013"},
        {"#STC1:000001;PS:111111,222222;#", "#STC1:000001;PS:******,******;#"},
        {"initialize succesed!", "Initialization Completed!"},
        // The words are the program's; the line ends around them came.
        {"initialize succesed!\r\n", "Initialization Completed!\r\n"},
        {"\r\ninitialize succesed!\r\n", "\r\nInitialization Completed!\r\n"},
        {"\n\rinitialize succesed!", "\n\rInitialization Completed!"},
        {"initialize succesed!!\r\n", "initialize succesed!!\r\n"},
        {"initialize\r\nsuccesed!", "initialize\r\nsuccesed!"},
        {"GPS:1", "GPS:1"},
    };
    for (const Case& c : cases) EXPECT_EQ(DataLogText(c.received), c.logged) << c.received;
}

// ---- The modem join's bounds ------------------------------------------------------

TEST(ModemJoin, ATotalBeyondTheLongestReplyIsNoTotal) {
    ModemReplyBuffer buffer;
    EXPECT_EQ(AssembleModemReply(buffer, "#STA:0000001;L:99999999;K01:01;"), "");
    EXPECT_EQ(buffer.total, 0);
    ModemReplyBuffer atBound;
    AssembleModemReply(atBound, "#STA:0000001;L:" + std::to_string(kLongestReply) + ";K01:01;");
    EXPECT_EQ(atBound.total, static_cast<int>(kLongestReply));
}

TEST(ModemJoin, TheBufferNeverGrowsBeyondTheLongestReply) {
    ModemReplyBuffer buffer;
    const std::string part = "#STA:0000001;" + std::string(1000, 'x') + ";";
    for (std::size_t i = 0; i * part.size() < 2 * kLongestReply; ++i) {
        AssembleModemReply(buffer, part);
        ASSERT_LE(buffer.text.size(), kLongestReply) << i;
    }
}

}  // namespace
