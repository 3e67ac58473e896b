// The command log file and the texts both logs get: where the file may be
// written, and what is masked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <future>
#include <string>

#include "link/CommandLog.h"
#include "link/DataLog.h"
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
        // Every character of the new passwords, commas too; the one between
        // them stays where it can only be that one.
        {"222222#PS:,,,,,,,1,2,3,#", F::Device, "******#PS:*************#"},
        {"222222#PS:1,2,34,5#", F::Device, "******#PS:********#"},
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
        // A comma lost to noise: the text starts after the one before its "#".
        {"AT+BJSD=1113912345678,333333#STATUS#\r\n", "AT+BJSD=1113912345678,******#STATUS#\r\n"},
        {"AT+BJSD=1113800138000,222222#PS:555555,666666#",
         "AT+BJSD=1113800138000,******#PS:******,******#"},
        {"AT+BJSD=1113800138000222222#ST:000042#", "AT+BJSD=*******************#ST:000042#"},
        {"#STC1:000001;PS:111111,222222;#", "#STC1:000001;PS:******,******;#"},
        {"#STC1:000001;PS:,,,,,,,1,2,3,;#", "#STC1:000001;PS:*************;#"},
        // Every echo of the modem's, whichever command it shows.
        {"AT+BJSD=11,13900000000,333333#STATUS#\r\nAT+BJSD=11,13800138000,111111#STATUS#",
         "AT+BJSD=11,13900000000,******#STATUS#\r\nAT+BJSD=11,13800138000,******#STATUS#"},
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

// ---- The bound of one data log entry ------------------------------------------------

namespace {

// What an entry holds between its header line and the blank lines after it.
std::string EntryBody(const std::string& entry) {
    const std::size_t start = entry.find("\r\n") + 2;
    EXPECT_EQ(entry.substr(0, 3), "->[");
    EXPECT_GE(entry.size(), start + 5);
    EXPECT_EQ(entry.substr(entry.size() - 5), "\r\n\r\n ");
    return entry.substr(start, entry.size() - 5 - start);
}

// Compares texts of megabytes without printing them.
::testing::AssertionResult Same(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(got.begin(), got.begin() + std::min(got.size(), want.size()), want.begin())
            .first -
        got.begin());
    return ::testing::AssertionFailure()
           << got.size() << " bytes, not " << want.size() << "; from byte " << at << " "
           << ::testing::PrintToString(got.substr(at, 40)) << ", not "
           << ::testing::PrintToString(want.substr(at, 40));
}

std::string LeftOut(std::size_t bytes) {
    return "[" + std::to_string(bytes) + " more bytes not shown]";
}

std::string Repeat(const std::string& part, std::size_t times) {
    std::string out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += part;
    return out;
}

}  // namespace

TEST(DataLogBound, TextsWithinTheBoundGoInAsTheyCame) {
    const std::string texts[] = {
        "",
        "#STC1:000001;TM:2612151030;PS:111111,222222;SA:1;#",
        "initialize succesed!\r\n",
        std::string(kDataLogShownBytes, 'x'),
        std::string(kDataLogShownLines, '\n'),
        Repeat("\r\n", kDataLogShownLines),
        std::string(kDataLogShownBytes - 2, 'x') + "\r\n",
        Repeat(std::string(7, '7') + "\r", kDataLogShownLines),
    };
    for (const std::string& text : texts) {
        const std::string entry = DataLogEntry(0, text);
        EXPECT_TRUE(Same(EntryBody(entry), DataLogText(text))) << text.size();
        // The window takes the entry whole.
        EXPECT_EQ(DataLogShown(entry).find("more bytes not shown"), std::string::npos);
    }
    EXPECT_EQ(DataLogShown("a\r\nb\rc\nd\r\r\n"), "a\nb\nc\nd\n\n");
}

TEST(DataLogBound, ALongTextShowsItsStartAndSaysHowMuchIsLeftOut) {
    const std::size_t burst = 32000000;  // the receive thread's bound
    std::string record;
    for (int k = 0; record.size() < 300000; ++k)
        record += (k ? "|" : "#STD:ST0001,A;D:5;T:10000;TM:261214090000;A00:") + std::to_string(k);
    struct Case {
        const char* what;
        std::string text;
        std::size_t shown;  // bytes of the text shown
    } const cases[] = {
        {"a burst of LF", std::string(burst, '\n'), kDataLogShownLines},
        {"a burst of CR LF", Repeat("\r\n", burst / 2), 2 * kDataLogShownLines},
        {"a burst of CR", std::string(burst, '\r'), kDataLogShownLines},
        {"a burst without line ends", std::string(burst, 'x'), kDataLogShownBytes},
        {"1 MB in one line", std::string(1 << 20, 'x'), kDataLogShownBytes},
        {"a Data Record reply", record, kDataLogShownBytes},
        {"one byte more", std::string(kDataLogShownBytes + 1, 'x'), kDataLogShownBytes},
        {"one line more", std::string(kDataLogShownLines + 1, '\n'), kDataLogShownLines},
        // The line after the last line end shown is shown up to the next one.
        {"short lines", Repeat("123\r\n", kDataLogShownLines + 10), 5 * kDataLogShownLines + 3},
        // A CR LF across the bound is not split.
        {"CR LF across the bound", std::string(kDataLogShownBytes - 1, 'x') + "\r\n",
         kDataLogShownBytes - 1},
    };
    for (const Case& c : cases) {
        const std::string note = LeftOut(c.text.size() - c.shown);
        const std::string entry = DataLogEntry(0, c.text);
        EXPECT_TRUE(Same(EntryBody(entry), c.text.substr(0, c.shown) + "\r\n" + note)) << c.what;
        // The window takes the entry as it is, not cut once more.
        const std::string shown = DataLogShown(entry);
        EXPECT_EQ(shown.find("more bytes not shown"), shown.rfind("more bytes not shown"))
            << c.what;
        EXPECT_TRUE(Same(shown.substr(shown.size() - std::min(shown.size(), note.size() + 3)),
                         note + "\n\n "))
            << c.what;
    }
}

// The start is masked as the whole text is, also where what decides the
// mask lies in the part left out.
TEST(DataLogBound, TheShownStartIsMaskedAsTheWholeText) {
    const std::string more(2 * kDataLogShownBytes, '7');
    const std::string lineEnds(2 * kDataLogShownBytes, '\n');
    const std::string texts[] = {
        // An echo whose command goes on beyond the bound.
        "AT+BJSD=11,13800138000,111111" + more + "#STATUS#\r\n",
        "AT+BJSD=11,13800138000,111111" + more,
        "AT+BJSD=11,13800138000,111111#PS:222222," + more + "#\r\n",
        // Read-back passwords, one of them across the bound.
        "#STC1:000001;PS:111111,222222;#" + more,
        std::string(kDataLogShownBytes - 10, 'x') + ";PS:111111,222222;#" + more,
        // The notice alone among line ends, and not alone.
        "initialize succesed!" + lineEnds,
        "\r\ninitialize succesed!" + Repeat("\r\n", kDataLogShownBytes),
        "initialize succesed!" + lineEnds + "x",
        lineEnds + "initialize succesed!",
    };
    for (const std::string& text : texts) {
        const std::string logged = DataLogText(text);
        const std::string body = EntryBody(DataLogEntry(0, text));
        const std::size_t note = body.rfind("\r\n[");
        ASSERT_NE(note, std::string::npos) << text.substr(0, 40);
        const std::string start = body.substr(0, note);
        EXPECT_TRUE(Same(start, logged.substr(0, start.size()))) << text.substr(0, 40);
        EXPECT_EQ(start.find("111111"), std::string::npos) << text.substr(0, 40);
        EXPECT_EQ(start.find("222222"), std::string::npos) << text.substr(0, 40);
        EXPECT_EQ(body.substr(note + 2), LeftOut(logged.size() - start.size()))
            << text.substr(0, 40);
    }
}

// Any text the window takes is bounded, not only an entry.
TEST(DataLogBound, TheWindowCutsAnyText) {
    for (const std::string& text : {std::string(32000000, '\n'), std::string(1 << 20, 'x')}) {
        const std::string shown = DataLogShown(text);
        EXPECT_LE(shown.size(), kDataLogShownBytes + 512);
        EXPECT_LE(static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n')),
                  kDataLogShownLines + 8);
        EXPECT_TRUE(Same(shown.substr(0, 100), text.substr(0, 100)));
        EXPECT_NE(shown.find(" more bytes not shown]"), std::string::npos);
    }
}

// ---- The modem join's bounds ------------------------------------------------------

TEST(ModemJoin, ATotalBeyondTheLongestReplyIsNoTotal) {
    ModemReplyBuffer buffer;
    EXPECT_EQ(AssembleModemReply(buffer, "#STA:0000001;L:99999999;K01:01;").text, "");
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
