/*
 * These tests host the data record page in the page sheet, as the main window does, and drive it
 * through its controls and messages. The Set3Page fixture opens the page on a model, makes choices
 * in the date, hour, minute and count controls, sends reply messages, and reads back the list's
 * cells, captions and column widths. A query builds its text from the current device's password
 * and the choices, framed for the link mode, and it empties the list before anything is written.
 * Record replies rebuild the list's columns and rows, status replies replace them, and notes about
 * cut replies appear only after the handling has finished.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>
#include <memory>

#include "controls/BitmapButton.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/setup/data_record/Set3.h"
#include "storage/phone_book/AddressBook.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"
#include "support/Wait.h"

namespace {

// The query text starts with this entry's password "111111", and on link mode 1 it also carries
// the number.
const PhoneBookEntry kDevice{"Site1", "13800138000", "111111", "222222"};

// Three samples per input give three list rows. The inputs add the Humidity, Temperature_1, P01,
// K00, K01 and O01 columns after the five base columns.
const std::string kRecords =
    "#STD:ST0001,ABC;D:2;T:3;TM:261214090000;A00:55.1|55.2|55.3;A13:21.0|21.5|22.0;"
    "P01:10|11|12;K01:01|01|11;O01:1|0|1;";

// The page as the main window shows it: in the page sheet, on a model index.
class Set3Page : public PageTest<CSet3> {
protected:
    // Every test starts with kDevice as the current device, so the password in each query is
    // known.
    Set3Page() { g_CurrentDevice = kDevice; }

    // The sheet is sized and shown so that header section sizes read back as laid out, not as
    // zero.
    CSet3& Host(int model) {
        Open(model);
        m_sheet->resize(1100, 760);
        m_sheet->show();
        return *m_page;
    }

    QComboBox* Combo(int id) const { return m_page->Control<QComboBox>(id); }
    QTableView* View() const { return m_page->Control<QTableView>(CSet3::IDC_RECORD_LIST); }

    // The operator's choices; the count list is filled when it drops down.
    void Choose(const QDate& date, const char* hour, const char* minute, const char* count) {
        m_page->Control<QDateEdit>(CSet3::IDC_RECORD_DATE)->setDate(date);
        if (hour) Combo(CSet3::IDC_RECORD_HOUR)->setCurrentText(hour);
        if (minute) Combo(CSet3::IDC_RECORD_MINUTE)->setCurrentText(minute);
        QComboBox* counts = Combo(CSet3::IDC_RECORD_COUNT);
        // The dropdown handler is called directly because the count list stays empty until it
        // runs. findText returns -1 for a count that is not listed, which leaves no choice.
        OnCbnDropdownRecordCount(counts);
        if (count) counts->setCurrentIndex(counts->findText(count));
    }

    void Send(unsigned msg, const std::string& text) {
        // Each message goes straight to the page with its text attached, and the page must return
        // 0.
        EXPECT_EQ(SendMessage(m_page.get(), msg, 0, TextParam(text)), 0);
    }

    std::string Cell(int row, int column) const {
        return FromQ(View()->model()->index(row, column).data().toString());
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (int c = 0; c < View()->model()->columnCount(); ++c)
            captions.push_back(FromQ(View()->model()->headerData(c, Qt::Horizontal).toString()));
        return captions;
    }
};

// Hours run 0 to 23 and minutes 0 to 59, but no hour, minute or count is chosen, and the count
// list is empty until it drops down.
TEST_F(Set3Page, StartsWithEmptyChoicesAndTheBaseColumns) {
    Host(7);
    QComboBox* hours = Combo(CSet3::IDC_RECORD_HOUR);
    QComboBox* minutes = Combo(CSet3::IDC_RECORD_MINUTE);
    ASSERT_EQ(hours->count(), 24);
    EXPECT_EQ(hours->itemText(0), "0");
    EXPECT_EQ(hours->itemText(23), "23");
    ASSERT_EQ(minutes->count(), 60);
    EXPECT_EQ(minutes->itemText(5), "5");
    for (int id : {CSet3::IDC_RECORD_HOUR, CSet3::IDC_RECORD_MINUTE, CSet3::IDC_RECORD_COUNT})
        EXPECT_EQ(Combo(id)->currentIndex(), -1) << id;
    EXPECT_EQ(Combo(CSet3::IDC_RECORD_COUNT)->count(), 0);
    EXPECT_EQ(m_page->Control<QDateEdit>(CSet3::IDC_RECORD_DATE)->date(), QDate::currentDate());
    EXPECT_EQ(m_page->Control<CBitmapButton>(CSet3::IDC_RECORD_QUERY)->text(), "Query");
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Count", "Header", "Station ID", "Date", "Time"}));
    // The Date column (index 3) is 100 pixels wide.
    EXPECT_EQ(View()->horizontalHeader()->sectionSize(3), 100);
}

// Link mode 0 offers counts 1 to 99, mode 1 offers only "1", and mode 2 offers none. Every
// dropdown refills the list and clears the current choice.
TEST_F(Set3Page, CountListIsRefilledByLinkOnEachDropDown) {
    Host(7);
    QComboBox* counts = Combo(CSet3::IDC_RECORD_COUNT);
    counts->showPopup();
    counts->hidePopup();
    ASSERT_EQ(counts->count(), 99);
    EXPECT_EQ(counts->itemText(98), "99");
    EXPECT_EQ(counts->currentIndex(), -1);
    counts->setCurrentIndex(9);
    // Dropping down again drops the choice.
    counts->showPopup();
    counts->hidePopup();
    EXPECT_EQ(counts->count(), 99);
    EXPECT_EQ(counts->currentIndex(), -1);

    SetLinkMode(1);
    counts->showPopup();
    counts->hidePopup();
    ASSERT_EQ(counts->count(), 1);
    EXPECT_EQ(counts->itemText(0), "1");
    EXPECT_EQ(counts->currentIndex(), -1);

    SetLinkMode(2);
    counts->showPopup();
    counts->hidePopup();
    EXPECT_EQ(counts->count(), 0);
}

// Direct link: password#REDEEM<selection>#. Link mode 1 wraps the same text as
// AT+BJSD=11,<number>,...\r\n. In both cases the list, its row counters and its columns are reset
// before the write, so the reset happens even though the write fails.
TEST_F(Set3Page, QueryTextOnBothLinksAndAFreshListEvenWhenTheWriteFails) {
    struct Case {
        int link;
        QDate date;
        const char *hour, *minute, *count;
        std::string written;
    };
    const Case cases[] = {
        {0, QDate(2026, 12, 14), "9", "5", "10", "111111#REDEEM261214090510#"},
        {1, QDate(2030, 1, 1), "0", "0", "1",
         "AT+BJSD=11,13800138000,111111#REDEEM300101000001#\r\n"},
    };
    CSet3& page = Host(7);
    for (const Case& c : cases) {
        SetLinkMode(c.link);
        Send(WM_RECORD_REPLY, kRecords);
        ASSERT_EQ(View()->model()->rowCount(), 3);
        Choose(c.date, c.hour, c.minute, c.count);
        page.SendRecordQuery();  // no port: the write fails
        const CommandState state = GetCommandState();
        EXPECT_EQ(state.m_strLastCommand, c.written);
        EXPECT_EQ(state.m_nCommandCode, CODE_RECORD_QUERY);
        // The record query is never kept in the command records.
        EXPECT_TRUE(g_CommandRecords.empty());
        EXPECT_EQ(View()->model()->rowCount(), 0);
        EXPECT_EQ(Captions().size(), 5u);
        EXPECT_EQ(page.Records().Row(), 0);
        EXPECT_EQ(page.Records().RecordRow(), 0);
        EXPECT_TRUE(page.Records().ColumnsPending());
    }
}

// Once connected, pressing Query puts the text on the line under CODE_RECORD_QUERY.
TEST_F(Set3Page, TheQueryGoesOutUnrememberedAndTheMainWindowIsTold) {
    Host(7);
    Connect();
    Choose(QDate(2026, 12, 14), "9", "5", "10");
    Press(CSet3::IDC_RECORD_QUERY);
    ExpectOnTheLine("111111#REDEEM261214090510#", CODE_RECORD_QUERY);
    EXPECT_TRUE(g_CommandRecords.empty());
}

TEST_F(Set3Page, QueryWithoutConnectionIsRefused) {
    Host(7);
    Send(WM_RECORD_REPLY, kRecords);
    Choose(QDate(2026, 12, 14), "9", "5", "10");
    MessageBoxRecorder boxes;
    m_page->Control<CBitmapButton>(CSet3::IDC_RECORD_QUERY)->click();
    // Without a connection the press is refused before anything is built, so the earlier replies
    // stay listed.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Before Setup Command ,please Connect!"});
    EXPECT_EQ(GetCommandState().m_strLastCommand, "");
    EXPECT_EQ(View()->model()->rowCount(), 3);  // nothing sent, nothing emptied
}

TEST_F(Set3Page, MissingChoicesAreRefusedInOrder) {
    struct Case {
        const char *hour, *minute, *count;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "Please Select Hour !"},
        {nullptr, "5", "10", "Please Select Hour !"},
        {"9", nullptr, "10", "Please Select Minute !"},
        {"9", "5", nullptr, "Please Select Number of Records !"},
    };
    Host(7);
    Connect();
    for (const Case& c : cases) {
        // The page is cleared first so that choices left over from the last case cannot fill a
        // missing one.
        Send(WM_CLEAR_PAGE, "");
        Send(WM_RECORD_REPLY, kRecords);
        Choose(QDate(2026, 12, 14), c.hour, c.minute, c.count);
        MessageBoxRecorder boxes;
        Press(CSet3::IDC_RECORD_QUERY);
        // Only the first missing choice is reported, in the order hour, minute, count. The box is
        // a warning captioned with the program name, nothing is written, and the list is
        // unchanged.
        ASSERT_EQ(boxes.calls.size(), 1u) << c.message;
        EXPECT_EQ(boxes.calls[0].text, c.message);
        EXPECT_EQ(boxes.calls[0].caption, kProgramName);
        EXPECT_EQ(boxes.calls[0].icon, MbIcon::Warning);
        ExpectNothingWritten();
        EXPECT_EQ(View()->model()->rowCount(), 3);
    }
}

TEST_F(Set3Page, RepliesFillTheListAndStatusIsIgnored) {
    Host(7);
    // A plain device status message leaves the list untouched.
    Send(WM_DEVICE_STATUS, "#STA:ST0001,ABC;A00:55.0;");
    EXPECT_EQ(View()->model()->rowCount(), 0);

    Send(WM_RECORD_REPLY, kRecords);
    ASSERT_EQ(View()->model()->rowCount(), 3);
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Count", "Header", "Station ID", "Date", "Time", "Humidity",
                                        "Temperature_1", "P01", "K00", "K01", "O01"}));
    EXPECT_EQ(Cell(2, 0), "3");
    // The third sample's time is 09:30:00 and its Temperature_1 value is the third of
    // "21.0|21.5|22.0".
    EXPECT_EQ(Cell(2, 4), "09:30:00");
    EXPECT_EQ(Cell(2, 6), "22.0");
    QHeaderView* header = View()->horizontalHeader();
    // Humidity is 120 pixels wide, K00 is 40 and O01 is 50. The list's text is centred
    // horizontally.
    EXPECT_EQ(header->sectionSize(5), 120);
    EXPECT_EQ(header->sectionSize(7), 0);  // the Velkor's pulse column: there, not visible
    EXPECT_EQ(Cell(0, 7), "10");
    EXPECT_EQ(header->sectionSize(8), 40);
    EXPECT_EQ(header->sectionSize(10), 50);
    EXPECT_EQ(View()->model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);

    // A status reply replaces the list with a single row headed "STA" and resets the row counter
    // to 0.
    Send(WM_STATUS_REPLY, "#STA:ST0001,ABC;TM:261214093000;A00:55.0;");
    ASSERT_EQ(View()->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 1), "STA");
    EXPECT_EQ(Cell(0, 5), "55.0");
    EXPECT_EQ(m_page->Records().Row(), 0);
}

TEST_F(Set3Page, ClearKeepsTheBaseColumnsOfTheModel) {
    for (int model : {5, 7}) {
        Host(model);
        Send(WM_RECORD_REPLY, "#STD:XX123456;D:0;T:1;TM:261214090000;SN:1;A03:20.5;P02:100;");
        // Model 5 keeps seven base columns ending in "BM", and model 7 keeps five ending in
        // "Time". Clearing removes the reply's extra columns and all choices.
        const std::size_t base = model == 5 ? 7 : 5;
        ASSERT_GT(Captions().size(), base);
        Choose(QDate(2026, 12, 14), "9", "5", "10");
        Send(WM_CLEAR_PAGE, "");
        for (int id : {CSet3::IDC_RECORD_HOUR, CSet3::IDC_RECORD_MINUTE, CSet3::IDC_RECORD_COUNT})
            EXPECT_EQ(Combo(id)->currentIndex(), -1) << id;
        EXPECT_EQ(View()->model()->rowCount(), 0);
        EXPECT_EQ(Captions().size(), base) << model;
        EXPECT_EQ(Captions().back(), model == 5 ? "BM" : "Time");
    }
}

// A reply that arrives after a clear starts a new list: numbering restarts at 1 and only its own
// columns are added.
TEST_F(Set3Page, ALateRecordReplyAfterClearShowsAFreshList) {
    CSet3& page = Host(7);
    Choose(QDate(2026, 12, 14), "9", "5", "10");
    page.SendRecordQuery();
    Send(WM_RECORD_REPLY, kRecords);
    Send(WM_CLEAR_PAGE, "");
    EXPECT_EQ(page.Records().Row(), 0);
    EXPECT_EQ(page.Records().RecordRow(), 0);
    EXPECT_TRUE(page.Records().ColumnsPending());
    Send(WM_RECORD_REPLY, "#STD:ST0001,ABC;D:0;T:1;TM:261214100000;A13:23.0;");
    ASSERT_EQ(View()->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Captions().back(), "Temperature_1");
    EXPECT_EQ(Cell(0, 5), "23.0");
}

// A reply cut at a bound is listed as far as it fits, and a note says so once
// the reply has been handled (a box inside the handling would let the
// transaction's timer run).
TEST_F(Set3Page, AReplyCutAtABoundIsNotedAfterItsHandling) {
    Host(7);
    const std::string rowsNote =
        "The reply holds more samples than the Data Record list can take: the samples after the "
        "last row listed are left out.";
    const std::string columnsNote =
        "The reply holds more than 32 inputs or relays per sample: only the first 32 of each are "
        "listed.";
    struct Case {
        std::string reply;
        std::vector<std::string> notes;
        int rows;
        int columns;
    };
    // 40 values exceed the 32 inputs or relays listed per sample.
    const std::string wide(40, '1');
    // Case one keeps 2 rows and 5 + 32 columns. Case two is capped at 100000 rows of 6 columns. In
    // case three the cell bound of 2,000,000 ÷ 37 columns leaves 54054 rows, and both notes are
    // joined with a newline.
    const Case cases[] = {
        {"#STD:S,1;D:0;T:2;TM:261214090000;O01:" + wide + "|01;", {columnsNote}, 2, 5 + 32},
        {"#STD:S,1;D:0;T:999999999;TM:261214090000;A00:1;", {rowsNote}, 100000, 6},
        {"#STD:S,1;D:0;T:999999999;TM:261214090000;K01:" + wide + ";",
         {rowsNote + "\n" + columnsNote},
         54054,  // 2,000,000 cells over 37 columns
         5 + 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        MessageBoxRecorder boxes;
        Send(WM_CLEAR_PAGE, "");
        Send(WM_RECORD_REPLY, c.reply);
        // No box appears during the handling itself; the note arrives later, and WaitUntil waits
        // for it.
        EXPECT_TRUE(boxes.calls.empty());
        EXPECT_EQ(View()->model()->rowCount(), c.rows);
        EXPECT_EQ(View()->model()->columnCount(), c.columns);
        ASSERT_TRUE(WaitUntil([&] { return !boxes.calls.empty(); }));
        EXPECT_EQ(boxes.Texts(), c.notes);
        EXPECT_EQ(boxes.calls[0].caption, kProgramName);
    }

    // A reply within the bounds is not noted: the next cut one is the only note.
    MessageBoxRecorder boxes;
    Send(WM_CLEAR_PAGE, "");
    Send(WM_RECORD_REPLY, kRecords);
    // The cut status reply, not the earlier full record reply, is the one that raises the note.
    Send(WM_STATUS_REPLY, "#STA:S,1;O01:" + wide + ";");
    ASSERT_TRUE(WaitUntil([&] { return !boxes.calls.empty(); }));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{columnsNote});
    EXPECT_EQ(View()->model()->columnCount(), 5 + 32);
}

}  // namespace
