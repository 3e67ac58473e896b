// The fixed-position record layout of the two hidden record query pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/dormant/FixedRecordReplies.h"
#include "pages/setup/data_record/RecordReplies.h"

namespace {

using Strings = std::vector<std::string>;

// One pulse-page record block. The pulse tests read it back as follows: Date "26-12-14" and Time
// "09:30" from TM, AD1 from A01, PO1 from P01, and D1 to D7 from the seven K digits. On live rows
// only, R01 and R02 come from the two O digits.
constexpr const char* kPulseBlock =
    "STD:0001;TM:2612140930;V:12.5;A01:12.34;P01:00001234;K:0101010;O:10;";

// Collects the captions in column order, so one comparison checks both the names and their order.
Strings Captions(const RecordList& list) {
    Strings captions;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        captions.push_back(list.GetColumn(c).m_strCaption);
    return captions;
}

// Reads every cell of one row in column order; a cell with no value comes back as "".
Strings Row(const RecordList& list, int row) {
    Strings cells;
    for (int c = 0; c < list.GetColumnCount(); ++c) cells.push_back(list.GetItemText(row, c));
    return cells;
}

// Finds the column by key rather than by position. The meter page repeats the captions "Sta" and
// "Num", so the tests address those columns as "B01 Sta", "B02 Num" and so on.
std::string Cell(const RecordList& list, int row, const std::string& key) {
    return list.GetItemText(row, list.FindColumn(key));
}

TEST(FixedRecordReplies, FixedColumns) {
    RecordList pulse, meter;
    InitFixedRecordColumns(pulse, FixedRecordPage::Pulse);
    InitFixedRecordColumns(meter, FixedRecordPage::Meter);
    // The pulse page has 22 columns and the meter page 24. Where the pulse page has AD, PO and R
    // columns, the meter page has a number, "Sta" and "Num" column for each of its four meters.
    EXPECT_EQ(Captions(pulse),
              (Strings{"Header", "Station ID", "Date", "Time", "Voltage", "AD1", "AD2", "AD3",
                       "AD4",    "PO1",        "PO2",  "PO3",  "PO4",     "D1",  "D2",  "D3",
                       "D4",     "D5",         "D6",   "D7",   "R01",     "R02"}));
    EXPECT_EQ(Captions(meter),
              (Strings{"Header", "Station ID", "Date", "Time", "Voltage", "B01", "Sta", "Num",
                       "B02",    "Sta",        "Num",  "B03",  "Sta",     "Num", "B04", "Sta",
                       "Num",    "D1",         "D2",   "D3",   "D4",      "D5",  "D6",  "D7"}));
    // The caption checks above fix the counts at 22 and 24, which keeps both loops inside their
    // width arrays; the streamed index names the failing column.
    const int pulseWidths[] = {62, 80, 70, 50, 90, 52, 52, 52, 52, 80, 80,
                               80, 80, 40, 40, 40, 40, 40, 40, 40, 45, 45};
    for (int c = 0; c < pulse.GetColumnCount(); ++c)
        EXPECT_EQ(pulse.GetColumn(c).m_nWidth, pulseWidths[c]) << c;
    const int meterWidths[] = {62, 80, 70, 50, 90, 80, 40, 80, 80, 40, 80, 80,
                               40, 80, 80, 40, 80, 40, 40, 40, 40, 45, 45, 45};
    for (int c = 0; c < meter.GetColumnCount(); ++c)
        EXPECT_EQ(meter.GetColumn(c).m_nWidth, meterWidths[c]) << c;
    // Only two alignments are pinned: the header column is centred and the station column is
    // left-aligned.
    EXPECT_EQ(pulse.GetColumn(0).m_align, ColumnAlign::Centre);
    EXPECT_EQ(meter.GetColumn(1).m_align, ColumnAlign::Left);
}

TEST(FixedRecordReplies, PulseRecordAndLiveRow) {
    RecordList list;
    InitFixedRecordColumns(list, FixedRecordPage::Pulse);
    int row = 0;
    // The row counter says where the next record goes; on the pulse page it moves down one per
    // block, here from 0 to 1.
    AddFixedRecordReply(list, row, kPulseBlock, FixedRecordPage::Pulse);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(row, 1);
    // Record rows leave the relays empty.
    EXPECT_EQ(Row(list, 0),
              (Strings{"STD", "0001",     "26-12-14", "09:30", "12.5", "12.34", "",  "",
                       "",    "00001234", "",         "",      "",     "0",     "1", "0",
                       "1",   "0",        "1",        "0",     "",     ""}));

    // Adding 9 skips the nine characters "STD:0001;", so the live reply is the same block under a
    // "#STA:0001;" mark.
    ShowFixedLiveReply(list, row, std::string("#STA:0001;") + (kPulseBlock + 9),
                       FixedRecordPage::Pulse);
    // A live reply rewrites the row already listed instead of adding one, and leaves the row
    // counter where it was.
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(Cell(list, 0, "Header"), "STA");
    EXPECT_EQ(Cell(list, 0, "Station ID"), "0001");
    // O:10 fills the relays only on live rows: the first digit goes to R01 and the second to R02.
    EXPECT_EQ(Cell(list, 0, "R01"), "1");
    EXPECT_EQ(Cell(list, 0, "R02"), "0");
    EXPECT_EQ(Cell(list, 0, "Date"), "26-12-14");
}

TEST(FixedRecordReplies, ThreeBlocksInOrderOrNewestFirst) {
    // Three blocks split at "#". On the pulse page the first block counts without a leading "#".
    const std::string reply =
        "STD:0001;TM:2612140900;#STD:0002;TM:2612140915;#STD:0003;TM:2612140930;";
    RecordList pulse;
    InitFixedRecordColumns(pulse, FixedRecordPage::Pulse);
    int pulseRow = 0;
    // Pulse blocks go in reply order, each at the counter. The counter ends at 3, which places the
    // next reply's block at row 3.
    AddFixedRecordReply(pulse, pulseRow, reply, FixedRecordPage::Pulse);
    ASSERT_EQ(pulse.GetItemCount(), 3);
    EXPECT_EQ(Cell(pulse, 0, "Station ID"), "0001");
    EXPECT_EQ(Cell(pulse, 2, "Station ID"), "0003");
    // A second reply of the same query goes below.
    AddFixedRecordReply(pulse, pulseRow, "STD:0004;", FixedRecordPage::Pulse);
    EXPECT_EQ(Cell(pulse, 3, "Station ID"), "0004");

    RecordList meter;
    InitFixedRecordColumns(meter, FixedRecordPage::Meter);
    int meterRow = 0;
    // The meter page inserts every block at the top and keeps its counter at 0. The newest block,
    // 0003, therefore ends up first and 0001 last.
    AddFixedRecordReply(meter, meterRow, "#" + reply, FixedRecordPage::Meter);
    ASSERT_EQ(meter.GetItemCount(), 3);
    EXPECT_EQ(meterRow, 0);
    EXPECT_EQ(Cell(meter, 0, "Station ID"), "0003");
    EXPECT_EQ(Cell(meter, 0, "Time"), "09:30");
    EXPECT_EQ(Cell(meter, 2, "Station ID"), "0001");
}

TEST(FixedRecordReplies, MeterTimeStampsAreCheckedAndShownAsTheyCame) {
    // Each case pairs a TM value with the Date and Time the meter page should show; "" marks a
    // time stamp it rejects.
    const struct {
        const char* tm;
        const char* date;
        const char* time;
    } cases[] = {
        {"2612140930", "26-12-14", "09:30"},
        // No calendar roll-over: the device's digits.
        {"2602310930", "26-02-31", "09:30"},
        {"2613140930", "", ""},  // month 13
        {"2600140930", "", ""},  // month 0
        {"2612320930", "", ""},  // day 32
        {"2612002330", "", ""},  // day 0
        {"2612142430", "", ""},  // hour 24
        {"2612140960", "", ""},  // minute 60
        {"2a12140930", "", ""},  // year not two digits
        {"26121409", "", ""},    // too short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tm);
        RecordList list;
        InitFixedRecordColumns(list, FixedRecordPage::Meter);
        int row = 0;
        // The block after a bad time stamp is still listed.
        AddFixedRecordReply(list, row,
                            std::string("#STD:0001;TM:") + c.tm + ";V:1;#STD:0002;TM:2612140930;",
                            FixedRecordPage::Meter);
        // Row 1 holds the first block, the one with the stamp under test, because the meter page
        // inserts on top. Its Voltage of "1" shows that a rejected stamp blanks only Date and
        // Time.
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(Cell(list, 1, "Date"), c.date);
        EXPECT_EQ(Cell(list, 1, "Time"), c.time);
        EXPECT_EQ(Cell(list, 1, "Voltage"), "1");
        EXPECT_EQ(Cell(list, 0, "Date"), "26-12-14");
    }
    // The pulse page shows any digits.
    RecordList pulse;
    InitFixedRecordColumns(pulse, FixedRecordPage::Pulse);
    int row = 0;
    AddFixedRecordReply(pulse, row, "STD:0001;TM:2613140999;", FixedRecordPage::Pulse);
    // TM:2613140999 splits into "26-13-14" and "09:99" with no range check on this page.
    EXPECT_EQ(Cell(pulse, 0, "Date"), "26-13-14");
    EXPECT_EQ(Cell(pulse, 0, "Time"), "09:99");
}

TEST(FixedRecordReplies, MeterGroupsByKeyAndPosition) {
    // Each part follows a one-character separator: 1-12, 14-15, 17-24.
    const std::string b0 = "B00:,123456789012,01,12345678;";
    const std::string b1 = "B01:|ABCDEFGHIJKL|xy|abcdefgh;";
    const std::string b2 = "B02:,000000000003,02,00000003;";
    const std::string b3 = "B03:,000000000004,03,00000004;";
    RecordList list;
    InitFixedRecordColumns(list, FixedRecordPage::Meter);
    int row = 0;
    // Record keys count from B00, so B00 fills the B01 columns, B01 the B02 columns and B03 the
    // B04 columns. K:1111000 gives "1" in D1 to D4 and "0" in D5 to D7.
    AddFixedRecordReply(list, row, "#STD:0001;" + b0 + b1 + b2 + b3 + "K:1111000;",
                        FixedRecordPage::Meter);
    EXPECT_EQ(Cell(list, 0, "B01"), "123456789012");
    EXPECT_EQ(Cell(list, 0, "B01 Sta"), "01");
    EXPECT_EQ(Cell(list, 0, "B01 Num"), "12345678");
    EXPECT_EQ(Cell(list, 0, "B02"), "ABCDEFGHIJKL");
    EXPECT_EQ(Cell(list, 0, "B02 Sta"), "xy");
    EXPECT_EQ(Cell(list, 0, "B02 Num"), "abcdefgh");
    EXPECT_EQ(Cell(list, 0, "B04"), "000000000004");
    EXPECT_EQ(Cell(list, 0, "D4"), "1");
    EXPECT_EQ(Cell(list, 0, "D5"), "0");

    // Live data numbers its meters from B01.
    ShowFixedLiveReply(list, row, "#STA:0001;B01:,000000000001,01,00000001;B04:,4;",
                       FixedRecordPage::Meter);
    EXPECT_EQ(Cell(list, 0, "Header"), "STA");
    EXPECT_EQ(Cell(list, 0, "B01"), "000000000001");
    // "B04:,4;" ends long before position 12. The number cell takes the rest of the reply, "4;"
    // with its ";", and the "Sta" cell beyond the end stays empty.
    EXPECT_EQ(Cell(list, 0, "B04"), "4;");
    EXPECT_EQ(Cell(list, 0, "B04 Sta"), "");
    EXPECT_EQ(row, 0);
}

TEST(FixedRecordReplies, ShortFieldsAndAbsentKeys) {
    RecordList list;
    InitFixedRecordColumns(list, FixedRecordPage::Pulse);
    int row = 0;
    // "V:" at the end without ";" leaves Voltage empty; a short K fills what it has.
    AddFixedRecordReply(list, row, "STD:01;K:10;V:12.5", FixedRecordPage::Pulse);
    // The station ID is a fixed four characters, so "01;K" takes in the ";" and the K. The K key
    // is still found, and its digits are read by position, so D3 gets the ";" after "10".
    EXPECT_EQ(Cell(list, 0, "Station ID"), "01;K");
    // Voltage is read up to a ";", and the final "V:12.5" has none, so the cell stays empty.
    EXPECT_EQ(Cell(list, 0, "Voltage"), "");
    EXPECT_EQ(Cell(list, 0, "D1"), "1");
    EXPECT_EQ(Cell(list, 0, "D2"), "0");
    EXPECT_EQ(Cell(list, 0, "D3"), ";");
    EXPECT_EQ(Cell(list, 0, "Date"), "");
    // Text before the first mark is no record; an empty reply adds nothing.
    AddFixedRecordReply(list, row, "garbage", FixedRecordPage::Pulse);
    AddFixedRecordReply(list, row, "", FixedRecordPage::Pulse);
    // Neither "garbage", which has no block mark, nor "" adds a row.
    EXPECT_EQ(list.GetItemCount(), 1);
    // A live reply without "#STA:" still makes its row, header and station empty.
    ShowFixedLiveReply(list, row, "TM:2612140930;", FixedRecordPage::Pulse);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(Cell(list, 0, "Header"), "");
    // The live reply's TM still fills Date on the single row it rewrites.
    EXPECT_EQ(Cell(list, 0, "Date"), "26-12-14");
}

TEST(FixedRecordReplies, TheListTakesNoMoreCellsThanTheDataRecordList) {
    std::string reply;
    for (int i = 0; i < 100'000; ++i) reply += "#STD:0001;";
    for (FixedRecordPage page : {FixedRecordPage::Pulse, FixedRecordPage::Meter}) {
        RecordList list;
        InitFixedRecordColumns(list, page);
        int row = 0;
        // The single "0000" block is listed first. The 100,000 blocks after it fill the list only
        // up to the cap; the extra blocks are dropped while the earlier row stays.
        AddFixedRecordReply(list, row, "#STD:0000;", page);
        AddFixedRecordReply(list, row, reply, page);
        // The cap is kMaxRecordListCells divided by the page's column count, using whole-number
        // division, so leftover cells that cannot fill a row go unused.
        const long rows = kMaxRecordListCells / list.GetColumnCount();
        EXPECT_EQ(list.GetItemCount(), rows);
        // What was listed before stays, at its end of the list.
        EXPECT_EQ(Cell(list, page == FixedRecordPage::Pulse ? 0 : static_cast<int>(rows) - 1,
                       "Station ID"),
                  "0000");
        // Once the list is full, a further block adds no row on either page.
        AddFixedRecordReply(list, row, "#STD:0002;", page);
        EXPECT_EQ(list.GetItemCount(), rows);
    }
}

TEST(FixedRecordReplies, ClearKeepsEveryColumn) {
    for (FixedRecordPage page : {FixedRecordPage::Pulse, FixedRecordPage::Meter}) {
        RecordList list;
        InitFixedRecordColumns(list, page);
        const int columns = list.GetColumnCount();
        int row = 0;
        AddFixedRecordReply(list, row, "#STD:0001;", page);
        // Clearing removes every row but keeps the columns set up by InitFixedRecordColumns, so
        // the next reply needs no new column set-up.
        ClearRecordList(list);
        EXPECT_EQ(list.GetItemCount(), 0);
        EXPECT_EQ(list.GetColumnCount(), columns);
    }
}

}  // namespace
