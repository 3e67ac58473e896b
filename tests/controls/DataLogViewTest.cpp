// The data log window: whatever text it is given, the document stays small.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "controls/DataLogView.h"
#include "link/DataLog.h"

namespace {

struct DataLog : ::testing::Test {
    CDataLogView log;
    const std::string before = "#STC1:000001;SA:1;#";
    void SetUp() override {
        log.resize(1003, 565);
        log.show();
        log.Prepend(DataLogEntry(0, before));
        QApplication::processEvents();
    }
    // Generous against the entry's own bound: a bound lost shows as millions.
    void ExpectBounded(const char* what) {
        EXPECT_LE(static_cast<std::size_t>(log.blockCount()), kDataLogShownLines + 20) << what;
        EXPECT_LE(static_cast<std::size_t>(log.document()->characterCount()),
                  kDataLogShownBytes + 1024)
            << what;
        // What was there stays after it.
        EXPECT_TRUE(log.toPlainText().endsWith(QString::fromLatin1(before) + "\n\n ")) << what;
    }
};

TEST_F(DataLog, ABurstOfLineEndsLeavesABoundedDocument) {
    const std::size_t burst = 32000000;
    log.Prepend(std::string(burst, '\n'));
    QApplication::processEvents();
    ExpectBounded("LF, as it is");
    EXPECT_TRUE(log.toPlainText().contains(" more bytes not shown]"));

    log.clear();
    log.Prepend(DataLogEntry(0, before));
    std::string crlf;
    crlf.reserve(burst);
    while (crlf.size() < burst) crlf += "\r\n";
    log.Prepend(DataLogEntry(0, crlf));
    QApplication::processEvents();
    ExpectBounded("CR LF, as an entry");
    EXPECT_EQ(log.toPlainText().count("more bytes not shown"), 1);
    EXPECT_TRUE(log.toPlainText().contains("\n[31992000 more bytes not shown]\n\n "));
}

}  // namespace
