// The operator queries a logger's records from the Data Record page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include "app/StelvarDlg.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/DataLog.h"
#include "pages/setup/data_record/Set3.h"
#include "support/MainWindowHarness.h"
#include "support/Wait.h"

namespace {

const PhoneBookEntry kDevice{"000001", "13800138000", "111111", "222222"};

struct DataRecordSession : ::testing::Test {
    // The flag is kept for SetUp and also given to the harness, which is built for the modem link
    // when true and for the direct link otherwise.
    explicit DataRecordSession(bool modem = false) : modem(modem), h(modem) {}
    bool modem;
    MainWindowHarness h;
    CSet3* page = nullptr;
    void SetUp() override {
        h.AddDevice(kDevice);
        h.Connect();
        // Through the modem the status reply announces its length.
        ASSERT_TRUE(h.Identify(kDevice, modem ? "#STA:000001;L:0020;K01:0101;O01:01;#"
                                              : "#STA:000001;K01:0101;O01:01;#"));
        // Every page of the sheet is scanned and the last one that is a CSet3 is kept; SetUp fails
        // at once if there is none.
        CTabSheet* sheet = h.dlg->Sheet();
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (auto* p = dynamic_cast<CSet3*>(sheet->GetPage(i))) page = p;
        ASSERT_NE(page, nullptr);
    }
    // The list is opened and closed as an operator would before the index is set. If the text is
    // not in the list, findText returns -1 and setCurrentIndex(-1) leaves the combo with no
    // selection.
    void Choose(int id, const char* text) {
        auto* list = page->Control<QComboBox>(id);
        list->showPopup();
        list->hidePopup();
        list->setCurrentIndex(list->findText(text));
    }
    // Every cell of the list holds a text.
    int EmptyCells() const {
        // Counts the cells over all rows and columns whose text is empty, so a result of 0 means
        // every cell was filled.
        int empty = 0;
        const RecordList& list = page->List();
        for (int row = 0; row < list.GetItemCount(); ++row)
            for (int col = 0; col < list.GetColumnCount(); ++col)
                empty += list.GetItemText(row, col).empty();
        return empty;
    }
};

// Only the constructor differs: the harness runs on the modem link, and SetUp identifies with the
// status reply that carries "L:0020".
struct DataRecordModemSession : DataRecordSession {
    DataRecordModemSession() : DataRecordSession(/*modem=*/true) {}
};

// The values of 6,000 samples from first on.
std::string SampleValues(int first) {
    // Values are joined by "|" with no leading separator: first=1000 gives "1000|1001|…|6999",
    // which is 6000 four-digit numbers and 29,999 characters.
    std::string v;
    for (int k = 0; k < 6000; ++k) v += (k ? "|" : "") + std::to_string(first + k);
    return v;
}

TEST_F(DataRecordSession, QueryListsTheRecordsAndLateRepliesStillArrive) {
    page->Control<QDateEdit>(CSet3::IDC_RECORD_DATE)->setDate(QDate(2026, 12, 14));
    Choose(CSet3::IDC_RECORD_HOUR, "9");
    Choose(CSet3::IDC_RECORD_MINUTE, "5");
    Choose(CSet3::IDC_RECORD_COUNT, "2");
    // The request carries the values chosen above: date 261214, hour 09, minute 05 and count 02.
    h.fake.On("111111#REDEEM261214090502#")
        .Reply("#STD:ST0001,A;D:2;T:2;TM:261214090000;A00:55.1|55.2;K01:01|10;O01:1|0;");
    page->Control<QPushButton>(CSet3::IDC_RECORD_QUERY)->click();
    h.Pump();
    ASSERT_TRUE(h.fake.WaitForReceived("111111#REDEEM261214090502#"));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    ASSERT_EQ(page->List().GetItemCount(), 2);
    EXPECT_EQ(page->List().GetItemText(1, 4), "09:15:00");

    // The query stays pending: a second reply of the same query is listed below.
    EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_RECORD_QUERY);
    // A reply sent unasked, with T:1, adds one row below the two already listed, and that row is
    // numbered 3 in column 0.
    h.fake.Send("#STD:ST0001,A;D:2;T:1;TM:261214100000;A00:56.0;K01:11;O01:1;");
    ASSERT_TRUE(WaitUntil([&] { return page->List().GetItemCount() == 3; }));
    EXPECT_EQ(page->List().GetItemText(2, 0), "3");
}

// A 120-byte reply that asks for millions of rows: the list stops at its bound,
// the transaction ends as usual and a note follows it.
TEST_F(DataRecordSession, AReplyAskingForMoreThanTheListHoldsIsCutWithANote) {
    page->Control<QDateEdit>(CSet3::IDC_RECORD_DATE)->setDate(QDate(2026, 12, 14));
    Choose(CSet3::IDC_RECORD_HOUR, "9");
    Choose(CSet3::IDC_RECORD_MINUTE, "5");
    Choose(CSet3::IDC_RECORD_COUNT, "2");
    std::string reply;
    for (int i = 0; i < 3; ++i) reply += "#STD:ST0001,A;D:0;T:999999;TM:261214090000;A00:1|2;";
    h.fake.On("111111#REDEEM261214090502#").Reply(reply);
    // Boxes left over from SetUp are cleared so that the only box counted is the note from this
    // query.
    h.boxes.Clear();
    page->Control<QPushButton>(CSet3::IDC_RECORD_QUERY)->click();
    h.Pump();
    ASSERT_TRUE(h.fake.WaitForReceived("111111#REDEEM261214090502#"));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    // The note can appear after the transaction ends, so the test waits for it instead of checking
    // at once.
    ASSERT_TRUE(WaitUntil([&] { return !h.boxes.calls.empty(); }));
    EXPECT_EQ(h.boxes.Texts(),
              std::vector<std::string>{
                  "The reply holds more samples than the Data Record list can take: the samples "
                  "after the last row listed are left out."});
    // Rows stop at 300,000, far below the 999,999 that each of the three records asks for.
    EXPECT_EQ(page->List().GetItemCount(), 300000);
    EXPECT_EQ(page->List().GetItemText(1, 5), "2");
    EXPECT_EQ(page->List().GetItemText(100001, 5), "2");
    // This reply is short enough for the data log to hold it whole, unlike the 120 KB reply below.
    EXPECT_NE(h.DataLog().find(reply), std::string::npos);
}

// Two records of 6,000 samples, 120 KB that the logger sends without a pause:
// one reply, every cell filled.
TEST_F(DataRecordSession, ALongReplyWithoutAPauseFillsEveryCell) {
    page->Control<QDateEdit>(CSet3::IDC_RECORD_DATE)->setDate(QDate(2026, 12, 14));
    Choose(CSet3::IDC_RECORD_HOUR, "9");
    Choose(CSet3::IDC_RECORD_MINUTE, "5");
    Choose(CSet3::IDC_RECORD_COUNT, "2");
    std::string reply;
    for (const char* stamp : {"261214090000", "261218090000"})
        reply += std::string("#STD:ST0001,A;D:5;T:6000;TM:") + stamp +
                 ";A00:" + SampleValues(1000) + ";A13:" + SampleValues(3000) + ";";
    // Each SampleValues string is 29,999 characters, two of them per record and two records in
    // all, which puts the reply just above 120,000 bytes.
    ASSERT_GT(reply.size(), 120000u);
    h.fake.On("111111#REDEEM261214090502#").Reply(reply);
    h.boxes.Clear();
    page->Control<QPushButton>(CSet3::IDC_RECORD_QUERY)->click();
    h.Pump();
    ASSERT_TRUE(h.fake.WaitForReceived("111111#REDEEM261214090502#"));
    // The wait is raised to 60 s so that the large reply has time to be read and listed.
    ASSERT_TRUE(h.Finish(60000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    ASSERT_EQ(page->List().GetItemCount(), 12000);
    ASSERT_EQ(page->List().GetColumnCount(), 7);
    EXPECT_EQ(EmptyCells(), 0);
    // The last row is sample 5999 of the second record: A00 gives 1000+5999=6999 and A13 gives
    // 3000+5999=8999, in columns 5 and 6.
    EXPECT_EQ(page->List().GetItemText(11999, 5), "6999");
    EXPECT_EQ(page->List().GetItemText(11999, 6), "8999");
    // No note appears, since 12,000 rows stay within the list's bound.
    EXPECT_TRUE(h.boxes.calls.empty());
    // The data log holds it as one entry: the start an entry shows, then how
    // much is left out.
    EXPECT_NE(h.DataLog().find(reply.substr(0, kDataLogShownBytes) + "\n[" +
                               std::to_string(reply.size() - kDataLogShownBytes) +
                               " more bytes not shown]"),
              std::string::npos);
}

// Through the modem a record reply longer than 64 KiB that comes without a
// pause is joined as any reply that announces its length.
TEST_F(DataRecordModemSession, ALongReplyWithoutAPauseFillsEveryCell) {
    page->Control<QDateEdit>(CSet3::IDC_RECORD_DATE)->setDate(QDate(2026, 12, 14));
    Choose(CSet3::IDC_RECORD_HOUR, "9");
    Choose(CSet3::IDC_RECORD_MINUTE, "5");
    Choose(CSet3::IDC_RECORD_COUNT, "1");
    // The values start at 10000 and 20000 and have five digits each, so each string is 35,999
    // characters and the reply goes past 70,000 bytes.
    const std::string body = ";D:5;T:6000;TM:261214090000;A00:" + SampleValues(10000) +
                             ";A13:" + SampleValues(20000) + ";";
    // The L field gives the length of the body that follows it.
    const std::string reply = "#STD:ST0001,A;L:" + std::to_string(body.size()) + body;
    ASSERT_GT(reply.size(), 70000u);
    // With count 1 the request ends in "01" instead of "02".
    h.fake.On("111111#REDEEM261214090501#").Reply(reply);
    page->Control<QPushButton>(CSet3::IDC_RECORD_QUERY)->click();
    h.Pump();
    ASSERT_TRUE(h.Finish(60000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    ASSERT_EQ(page->List().GetItemCount(), 6000);
    ASSERT_EQ(page->List().GetColumnCount(), 7);
    EXPECT_EQ(EmptyCells(), 0);
    // Row 5999 in column 6 holds A13's last value: 20000+5999=25999.
    EXPECT_EQ(page->List().GetItemText(5999, 6), "25999");
}

TEST_F(DataRecordSession, LaterStatusRepliesShowLiveDataOnThisPage) {
    // The sheet starts on its first page, so the check below shows that after the status reply the
    // Data Record page is current.
    h.dlg->Sheet()->SetCurSel(0);
    h.fake.On("111111#STATUS#").Reply("#STA:ST0001,A;TM:261215103000;A00:50.5;K01:01;O01:1;#");
    h.Press(1010);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.dlg->Sheet()->GetPage(h.dlg->Sheet()->GetCurSel()), page);
    ASSERT_EQ(page->List().GetItemCount(), 1);
    EXPECT_EQ(page->List().GetItemText(0, 1), "STA");
}

}  // namespace
