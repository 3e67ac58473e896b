/*
 * Tests how the Data Record page turns device replies into list rows: channel captions by model,
 * interval codes, base columns, and what DataRecordList does with "#STD" record replies and "#STA"
 * live replies. The small helpers flatten a RecordList into rows, captions, widths or one column's
 * cells, so each expectation compares a whole table at once. The Records fixture drives one
 * DataRecordList through StartQuery, AddRecordReply and ShowLiveReply in the order the page calls
 * them. Later tests check the caps on rows and columns that one reply may add, which are reported
 * through RecordReplyCut, and the notes left for the page to show one at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/CommandState.h"
#include "pages/setup/data_record/RecordReplies.h"
#include "support/SharedStateGuard.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// Reads cells row by row and column by column, so an empty list gives an empty vector.
Rows RowsOf(const RecordList& list) {
    Rows rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < list.GetColumnCount(); ++c)
            rows.back().push_back(list.GetItemText(r, c));
    }
    return rows;
}

// Captions in display order, so a test can check both which columns exist and where new ones were
// inserted.
Texts Captions(const RecordList& list) {
    Texts captions;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        captions.push_back(list.GetColumn(c).m_strCaption);
    return captions;
}

// A width of 0 is how a hidden column shows in the expectations below.
std::vector<int> Widths(const RecordList& list) {
    std::vector<int> widths;
    for (int c = 0; c < list.GetColumnCount(); ++c) widths.push_back(list.GetColumn(c).m_nWidth);
    return widths;
}

// The cells of one column, by caption.
Texts Column(const RecordList& list, const std::string& caption) {
    Texts cells;
    // Stays -1 when no caption matches; if two columns shared a caption, the later one would win.
    int col = -1;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        if (list.GetColumn(c).m_strCaption == caption) col = c;
    // A one-cell marker that names the missing caption makes a failed comparison readable, instead
    // of an empty vector that looks like a column with no rows.
    if (col < 0) return {"<no column " + caption + ">"};
    for (int r = 0; r < list.GetItemCount(); ++r) cells.push_back(list.GetItemText(r, col));
    return cells;
}

// The page's list; Query leaves it as the query does: base columns, no rows,
// the next record fresh.
struct Records : ::testing::Test {
    DataRecordList records;
    // Declared after records, so member initialisation binds the reference to an object that
    // already exists; it stays valid for the whole test.
    const RecordList& list = records.List();

    // Each Query returns the list to base columns and no rows, so a test can run several queries
    // in turn on one fixture.
    void Query(int model) { records.StartQuery(model); }
    void Reply(const std::string& text, int model) { records.AddRecordReply(text, model); }
    void Live(const std::string& text, int model) { records.ShowLiveReply(text, model); }
};

// ---- Captions ----------------------------------------------------------------

TEST(ChannelCaption, ModelsOneAndFour) {
    struct Case {
        ChannelKind kind;
        int channel;
        const char* caption;
    };
    // Channels 0 and 13 fall outside the analog names on these models, and no pulse channel has a
    // name here.
    const Case cases[] = {
        {ChannelKind::Analog, 2, "Humidity"},
        {ChannelKind::Analog, 3, "Temperature_1"},
        {ChannelKind::Analog, 4, "Temperature_2"},
        {ChannelKind::Analog, 0, ""},
        {ChannelKind::Analog, 13, ""},
        {ChannelKind::Pulse, 1, ""},
        {ChannelKind::Pulse, 21, ""},
    };
    // Models 1 and 4 share one table, so each case is checked twice.
    for (int model : {1, 4})
        for (const Case& c : cases)
            EXPECT_EQ(GetChannelCaption(model, c.channel, c.kind), c.caption)
                << "model " << model << " channel " << c.channel;
}

TEST(ChannelCaption, ModelFive) {
    struct Case {
        ChannelKind kind;
        int channel;
        const char* caption;
    };
    // On model five, only analog channels 3 and 4 and pulse channels 1 to 4 have names.
    const Case cases[] = {
        {ChannelKind::Analog, 3, "Temperature"},
        {ChannelKind::Analog, 4, "Instant Flow Rate"},
        {ChannelKind::Analog, 0, ""},
        {ChannelKind::Analog, 2, ""},
        {ChannelKind::Pulse, 1, "Pulse Channel 01"},
        {ChannelKind::Pulse, 2, "POS Total"},
        {ChannelKind::Pulse, 3, "NEG Total"},
        {ChannelKind::Pulse, 4, "Net Total"},
        {ChannelKind::Pulse, 5, ""},
        {ChannelKind::Pulse, 21, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetChannelCaption(5, c.channel, c.kind), c.caption) << "channel " << c.channel;
}

TEST(ChannelCaption, ModelsZeroTwoThreeSixSeven) {
    // The order of models here matches the order of captions in each Case.
    const int models[] = {0, 2, 3, 6, 7};
    struct Case {
        ChannelKind kind;
        int channel;
        Texts captions;  // for models 0, 2, 3, 6, 7
    };
    // Gives the same caption for all five models.
    auto all = [](const char* c) { return Texts(5, c); };
    // Model 7 alone names analog 7 to 12 (7 is Temperature_3, 12 is Temperature_8). Model 6 alone
    // spells channel 14 with a space. Pulse 21, 22, 51 and 52 are named, while pulse 23 has no
    // name.
    const Case cases[] = {
        {ChannelKind::Analog, 0, all("Humidity")},
        {ChannelKind::Analog, 1, all("")},
        {ChannelKind::Analog, 6, all("")},
        {ChannelKind::Analog, 7, {"", "", "", "", "Temperature_3"}},
        {ChannelKind::Analog, 9, {"", "", "", "", "Temperature_5"}},
        {ChannelKind::Analog, 12, {"", "", "", "", "Temperature_8"}},
        {ChannelKind::Analog, 13, all("Temperature_1")},
        {ChannelKind::Analog,
         14,
         {"Temperature_2", "Temperature_2", "Temperature_2", "Temperature 2", "Temperature_2"}},
        {ChannelKind::Analog, 15, all("")},
        {ChannelKind::Analog, 19, all("")},
        {ChannelKind::Analog, 20, all("P1_U1")},
        {ChannelKind::Analog, 32, all("P2_U3")},
        {ChannelKind::Analog, 23, all("P1_I1")},
        {ChannelKind::Analog, 25, all("P1_I3")},
        {ChannelKind::Analog, 36, all("P2_FP1")},
        {ChannelKind::Analog, 48, all("P3_FP3")},
        {ChannelKind::Analog, 59, all("P4_MDA")},
        {ChannelKind::Analog, 60, all("")},
        {ChannelKind::Pulse, 1, all("")},
        {ChannelKind::Pulse, 21, all("P1_EA+")},
        {ChannelKind::Pulse, 22, all("P1_ER+")},
        {ChannelKind::Pulse, 51, all("P4_EA+")},
        {ChannelKind::Pulse, 52, all("P4_ER+")},
        {ChannelKind::Pulse, 23, all("")},
        {ChannelKind::Pulse, 60, all("")},
    };
    // The index i picks both the model and its expected caption.
    for (const Case& c : cases)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(GetChannelCaption(models[i], c.channel, c.kind), c.captions[i])
                << "model " << models[i] << " channel " << c.channel;
}

TEST(ChannelCaption, UnknownModelHasNoNamesAndTheProfileChoosesTheModel) {
    // Model 8 is unknown, so even channel 0, which is Humidity on other models, has no name.
    EXPECT_EQ(GetChannelCaption(8, 0, ChannelKind::Analog), "");
    SharedStateGuard guard;
    g_DeviceProfile.m_nModel = 6;
    // The two-argument overload takes its model from g_DeviceProfile.m_nModel, which is why
    // setting 6 and then 7 changes the spacing of channel 14's caption.
    EXPECT_EQ(GetChannelCaption(14, ChannelKind::Analog), "Temperature 2");
    g_DeviceProfile.m_nModel = 7;
    EXPECT_EQ(GetChannelCaption(14, ChannelKind::Analog), "Temperature_2");
}

TEST(RecordInterval, Codes) {
    // Indexed by code. Codes 0 and 6 and the out-of-range -1 all give 0 seconds. Code 2 gives 900
    // seconds, which is the 15-minute spacing used below.
    const int seconds[] = {0, 300, 900, 1800, 3600, 60, 0};
    for (int code = 0; code <= 6; ++code) EXPECT_EQ(RecordIntervalSeconds(code), seconds[code]);
    EXPECT_EQ(RecordIntervalSeconds(-1), 0);
}

// ---- Base columns --------------------------------------------------------------

TEST(RecordBaseColumns, ByModel) {
    RecordList list;
    // Model 5 adds SN and BM after the five shared base columns.
    InitRecordListColumns(list, 5);
    EXPECT_EQ(Captions(list), (Texts{"Count", "Header", "Station ID", "Date", "Time", "SN", "BM"}));
    EXPECT_EQ(Widths(list), (std::vector<int>{60, 65, 90, 100, 90, 90, 90}));
    EXPECT_EQ(list.GetColumn(0).m_align, ColumnAlign::Centre);
    EXPECT_EQ(list.GetColumn(1).m_align, ColumnAlign::Centre);
    EXPECT_EQ(list.GetColumn(2).m_align, ColumnAlign::Left);
    // The list still holds model 5's seven columns, so getting exactly five back shows that
    // InitRecordListColumns replaces the columns rather than appending to them.
    for (int model : {0, 1, 2, 3, 4, 6, 7}) {
        InitRecordListColumns(list, model);
        EXPECT_EQ(Captions(list), (Texts{"Count", "Header", "Station ID", "Date", "Time"}));
        EXPECT_EQ(BaseColumnCount(model), 5);
    }
    EXPECT_EQ(BaseColumnCount(5), 7);
}

// ---- Record replies --------------------------------------------------------------

// Two records: three samples 15 minutes apart, then two a minute apart that
// cross the new year.
const std::string kTwoRecords =
    "#STD:ST0001,ABC;D:2;T:3;TM:261214090000;V:3.6;A00:55.1|55.2|55.3;A01:7|8|9;"
    "A13:21.0|21.5|22.0;P01:10|11|12;K01:010|011|111;O01:10|01|11;"
    "#STD:ST0001,ABC;D:5;T:2;TM:12/31/2026,23:59:30;V:3.6;A00:60.0|60.1;A01:5|6;"
    "A13:19.0|19.1;P01:13|14;K01:000|001;O01:00|11;";

// The first record's D:2 gives a 900-second step: 09:00, 09:15, 09:30. The second record's D:5
// gives 60 seconds from 23:59:30, so its second sample is 00:00:30 on 01/01/2027. On model 7, A00
// becomes Humidity and A13 becomes Temperature_1, while A01 keeps its key. Each character of K01
// and O01 fills its own column, so "010" spreads over K00 to K02. V gets no column.
TEST_F(Records, TwoRecordsListEverySampleSpacedByTheInterval) {
    Query(7);
    Reply(kTwoRecords, 7);
    EXPECT_EQ(Captions(list),
              (Texts{"Count", "Header", "Station ID", "Date", "Time", "Humidity", "A01",
                     "Temperature_1", "P01", "K00", "K01", "K02", "O01", "O02"}));
    // The Velkor hides its pulse column; A01 to A06 are as wide as the named channels.
    EXPECT_EQ(Widths(list),
              (std::vector<int>{60, 65, 90, 100, 90, 120, 120, 120, 0, 40, 40, 40, 50, 50}));
    const Rows expected = {
        {"1", "STD", "ST0001", "12/14/2026", "09:00:00", "55.1", "7", "21.0", "10", "0", "1", "0",
         "1", "0"},
        {"2", "STD", "ST0001", "12/14/2026", "09:15:00", "55.2", "8", "21.5", "11", "0", "1", "1",
         "0", "1"},
        {"3", "STD", "ST0001", "12/14/2026", "09:30:00", "55.3", "9", "22.0", "12", "1", "1", "1",
         "1", "1"},
        {"4", "STD", "ST0001", "12/31/2026", "23:59:30", "60.0", "5", "19.0", "13", "0", "0", "0",
         "0", "0"},
        {"5", "STD", "ST0001", "01/01/2027", "00:00:30", "60.1", "6", "19.1", "14", "0", "0", "1",
         "1", "1"},
    };
    EXPECT_EQ(RowsOf(list), expected);
    // After a record reply, Row and RecordRow both equal the rows added, and no column rebuild is
    // pending.
    EXPECT_EQ(records.Row(), 5);
    EXPECT_EQ(records.RecordRow(), 5);
    EXPECT_FALSE(records.ColumnsPending());
}

TEST_F(Records, ALaterReplyAppendsBelowAndAddsNoColumns) {
    // D:0 gives a zero step and T:1 one sample. The Count column continues at 6 and no caption is
    // added, because every channel is already a column.
    Query(7);
    Reply(kTwoRecords, 7);
    const Texts captions = Captions(list);
    Reply("#STD:ST0001,ABC;D:0;T:1;TM:261215000000;A00:61.0;A01:4;A13:18.0;P01:15;K01:101;O01:01;",
          7);
    EXPECT_EQ(Captions(list), captions);
    ASSERT_EQ(list.GetItemCount(), 6);
    EXPECT_EQ(RowsOf(list)[5], (Texts{"6", "STD", "ST0001", "12/15/2026", "00:00:00", "61.0", "4",
                                      "18.0", "15", "1", "0", "1", "0", "1"}));
    EXPECT_EQ(records.RecordRow(), 6);
}

TEST_F(Records, AGarbledSampleCountIsBounded) {
    Query(7);
    // A sample count of 999999999 is capped at 100000 rows. The second row still takes the second
    // value of A00, at column 5 (Humidity).
    Reply("#STD:ST0001,ABC;D:0;T:999999999;TM:261215000000;A00:1|2;", 7);
    EXPECT_EQ(list.GetItemCount(), 100000);
    EXPECT_EQ(RowsOf(list)[1][5], "2");
}

// ---- Bounds on what one reply can add ------------------------------------------

// A block of a station whose every sample is listed, in well under 100 bytes.
std::string Block(long samples, const std::string& channels = "A00:1|2;") {
    // D:0 makes every sample share one stamp, and the default channel holds two values, so only
    // the first two rows of a block get a Humidity value.
    return "#STD:S,1;D:0;T:" + std::to_string(samples) + ";TM:261214090000;" + channels;
}

// Concatenating blocks builds a short reply that asks for very many rows.
std::string Repeated(const std::string& block, int times) {
    std::string reply;
    for (int i = 0; i < times; ++i) reply += block;
    return reply;
}

long Cells(const RecordList& list) {
    // The row count is widened to long before multiplying, so the product cannot overflow int.
    return static_cast<long>(list.GetItemCount()) * list.GetColumnCount();
}

TEST_F(Records, RepeatedBlocksStopAtTheBoundOfTheListAndKeepWhatCameBefore) {
    Query(7);
    // A reply within bounds returns a default RecordReplyCut, so equality with RecordReplyCut{}
    // means nothing was cut.
    EXPECT_EQ(records.AddRecordReply(Block(3, "A00:7|8|9;"), 7), RecordReplyCut{});
    const Rows first = RowsOf(list);

    // A few hundred bytes asking for millions of rows.
    const RecordReplyCut cut = records.AddRecordReply(Repeated(Block(100000), 20), 7);
    EXPECT_TRUE(cut.m_bRows);
    EXPECT_FALSE(cut.m_bColumns);
    EXPECT_LE(Cells(list), kMaxRecordListCells);
    // Being within one row's worth of cells below the bound shows that rows were filled right up
    // to it, not stopped early.
    EXPECT_GT(Cells(list), kMaxRecordListCells - list.GetColumnCount());  // filled up to it
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < list.GetColumnCount(); ++c)
            EXPECT_EQ(list.GetItemText(r, c), first[r][c]) << r << " " << c;
    // Rows 0 to 2 come from the first reply, and rows 3 and 4 hold the big block's "1" and "2".
    EXPECT_EQ(list.GetItemText(4, 5), "2");  // the next block's values are listed too
    EXPECT_EQ(records.RecordRow(), list.GetItemCount());

    // Full: a later reply of the query adds nothing and says so.
    const int rows = list.GetItemCount();
    // Once the list is full, even a one-sample block reports m_bRows and adds no row.
    EXPECT_TRUE(records.AddRecordReply(Block(1), 7).m_bRows);
    EXPECT_EQ(list.GetItemCount(), rows);
}

TEST_F(Records, ABlockWhoseColumnsWouldNotFitIsLeftOutWhole) {
    Query(7);
    // Rows of the base columns and Humidity, well within the bound.
    const long rows = kMaxRecordListCells / 40;
    EXPECT_FALSE(records.AddRecordReply(Block(rows), 7).m_bRows);
    ASSERT_EQ(list.GetItemCount(), rows);
    const Texts captions = Captions(list);

    // One row more, but sixty new columns over every row: none of it fits.
    std::string channels;
    // Builds keys A01 to A59 with two-digit numbers, each holding one value.
    for (int n = 1; n <= 59; ++n)
        channels += "A" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ":5;";
    // These columns would have to span every existing row, so the whole block is refused,
    // including its own row, and the cut is reported as rows.
    EXPECT_TRUE(records.AddRecordReply(Block(1, channels), 7).m_bRows);
    EXPECT_EQ(list.GetItemCount(), rows);
    EXPECT_EQ(Captions(list), captions);
    EXPECT_LE(Cells(list), kMaxRecordListCells);
}

TEST_F(Records, InputAndRelayColumnsAreBounded) {
    // Sixteen thousand input or relay characters in the first sample, followed by "|01" as the
    // second sample.
    const std::string wide(16000, '1');
    struct Case {
        const char* key;
        const char* first;
        const char* last;
    };
    // Inputs number from K00 and relays from O01. Each kind is capped at 32 columns, which sets
    // m_bColumns.
    for (const Case& c : {Case{"K01:", "K00", "K31"}, Case{"O01:", "O01", "O32"}}) {
        SCOPED_TRACE(c.key);
        Query(7);
        const RecordReplyCut cut = records.AddRecordReply(Block(2, c.key + wide + "|01;"), 7);
        EXPECT_TRUE(cut.m_bColumns);
        EXPECT_FALSE(cut.m_bRows);
        ASSERT_EQ(list.GetColumnCount(), 5 + 32);
        EXPECT_EQ(list.GetColumn(5).m_strCaption, c.first);
        EXPECT_EQ(list.GetColumn(5 + 31).m_strCaption, c.last);
        // The second sample "01" gives 0 in the first capped column and 1 in the next.
        EXPECT_EQ(list.GetItemText(1, 5), "0");
        EXPECT_EQ(list.GetItemText(1, 6), "1");
    }

    // Live data: its relays the same way.
    const RecordReplyCut live = records.ShowLiveReply("#STA:S,1;O01:" + wide + ";", 7);
    EXPECT_TRUE(live.m_bColumns);
    EXPECT_EQ(list.GetColumnCount(), 5 + 32);
    // A live reply within bounds reports no cut.
    EXPECT_EQ(records.ShowLiveReply("#STA:S,1;O01:01;K01:1;", 7), RecordReplyCut{});
}

TEST_F(Records, ModelFiveShowsSerialAndBatteryStamp) {
    // Pairs of the BM value as sent and as shown. Three stamp forms give one date, and "bad"
    // leaves the cell empty.
    const char* const stamps[][2] = {
        {"12/01/2026,08:00:00", "12/01/2026 08:00:00"},
        {"261201080000", "12/01/2026 08:00:00"},
        {"2612010800", "12/01/2026 08:00:00"},
        {"bad", ""},
    };
    for (const auto& s : stamps) {
        Query(5);
        // A header without a comma keeps the last six characters as the station. D:4 gives a
        // 3600-second step, so the second row is at 10:00:00.
        Reply(std::string("#STD:XX123456;D:4;T:2;TM:2612140900;SN:77;BM:") + s[0] +
                  ";A03:20.5|20.6;A04:1.5|1.6;P02:100|101;",
              5);
        EXPECT_EQ(Captions(list), (Texts{"Count", "Header", "Station ID", "Date", "Time", "SN",
                                         "BM", "Temperature", "Instant Flow Rate", "POS Total"}));
        // POS Total is 80 wide, while the named analog channels are 120.
        EXPECT_EQ(Widths(list), (std::vector<int>{60, 65, 90, 100, 90, 90, 90, 120, 120, 80}));
        // Ten digits of TM: seconds "00"; the station is the last six characters.
        EXPECT_EQ(RowsOf(list), (Rows{{"1", "STD", "123456", "12/14/2026", "09:00:00", "77", s[1],
                                       "20.5", "1.5", "100"},
                                      {"2", "STD", "123456", "12/14/2026", "10:00:00", "77", s[1],
                                       "20.6", "1.6", "101"}}))
            << s[0];
    }
}

TEST_F(Records, StationWithoutCommaIsEmptyExceptOnModelFive) {
    Query(7);
    // On model 7, a station with no comma is shown empty. On model 5 the same text gives its last
    // six characters.
    Reply("#STD:ABCDEFGH;D:0;T:1;TM:261214090000;A00:1;", 7);
    EXPECT_EQ(Column(list, "Station ID"), Texts{""});
    Query(5);
    Reply("#STD:ABCDEFGH;D:0;T:1;TM:261214090000;A03:1;", 5);
    EXPECT_EQ(Column(list, "Station ID"), Texts{"CDEFGH"});
}

TEST_F(Records, ModelZeroIgnoresAnalogSevenToTwelve) {
    // Model 0 drops A09, while A13 becomes Temperature_1. Model 7 names A09 Temperature_5, and
    // model 3 keeps A09 as its caption with width 60.
    const std::string reply = "#STD:S,1;D:0;T:1;TM:261214090000;A09:5;A13:6;";
    Query(0);
    Reply(reply, 0);
    EXPECT_EQ(Captions(list),
              (Texts{"Count", "Header", "Station ID", "Date", "Time", "Temperature_1"}));
    EXPECT_EQ(RowsOf(list)[0].back(), "6");
    Query(7);
    Reply(reply, 7);
    EXPECT_EQ(Column(list, "Temperature_5"), Texts{"5"});
    Query(3);
    Reply(reply, 3);
    EXPECT_EQ(Column(list, "A09"), Texts{"5"});
    EXPECT_EQ(list.GetColumn(list.FindColumn("A09")).m_nWidth, 60);
}

TEST_F(Records, MissingPartsAndFieldsGiveEmptyCells) {
    Query(7);
    // Fewer parts than samples; an empty channel value gets no column.
    Reply("#STD:S,1;D:1;T:3;TM:261214090000;A00:1|2;A13:;", 7);
    EXPECT_EQ(Column(list, "Humidity"), (Texts{"1", "2", ""}));
    EXPECT_EQ(list.FindColumn("A13"), -1);
    EXPECT_EQ(Column(list, "Time"), (Texts{"09:00:00", "09:05:00", "09:10:00"}));
    // No sample count: no row, nothing else changes.
    Reply("#STD:S,1;D:1;TM:261214090000;A00:1;", 7);
    EXPECT_EQ(list.GetItemCount(), 3);
    Reply("", 7);
    // Text without a "#STD:" block adds nothing.
    Reply("STA;no records here", 7);
    EXPECT_EQ(list.GetItemCount(), 3);
}

// ---- Faults mended in the record reply -----------------------------------------

TEST_F(Records, UnreadableStartTimeLeavesDateAndTimeEmptyAndReadsOn) {
    // Stamps with month 13, month 00, day 32, hour 24, minute 60, second 60, and years 1969 and
    // 3001 are all refused like a missing TM.
    const char* const bad[] = {
        "",  // no TM at all
        "TM:bad;",
        "TM:261314090000;",
        "TM:261200090000;",
        "TM:261232090000;",
        "TM:261214240000;",
        "TM:261214096000;",
        "TM:261214090060;",
        "TM:12/14/1969,09:00:00;",
        "TM:12/14/3001,09:00:00;",
    };
    for (const char* stamp : bad) {
        Query(7);
        // The bad stamp sits in a middle record between two good ones. Its samples keep their
        // values and counts, while the following record's stamp is still read.
        Reply(std::string("#STD:S,1;D:5;T:1;TM:261214090000;A00:1;") + "#STD:S,1;D:5;T:2;" + stamp +
                  "A00:2|3;" + "#STD:S,1;D:5;T:1;TM:261214100000;A00:4;",
              7);
        EXPECT_EQ(Column(list, "Date"), (Texts{"12/14/2026", "", "", "12/14/2026"})) << stamp;
        EXPECT_EQ(Column(list, "Time"), (Texts{"09:00:00", "", "", "10:00:00"})) << stamp;
        EXPECT_EQ(Column(list, "Humidity"), (Texts{"1", "2", "3", "4"})) << stamp;
        EXPECT_EQ(Column(list, "Count"), (Texts{"1", "2", "3", "4"})) << stamp;
    }
}

TEST_F(Records, DayPastTheMonthsEndRunsIntoTheNextMonth) {
    Query(7);
    // April 31 rolls over to May 1. The one-hour step from 23:30 then crosses midnight into 05/02.
    Reply("#STD:S,1;D:4;T:2;TM:260431233000;A00:1|2;", 7);
    EXPECT_EQ(Column(list, "Date"), (Texts{"05/01/2026", "05/02/2026"}));
    EXPECT_EQ(Column(list, "Time"), (Texts{"23:30:00", "00:30:00"}));
}

// New channels are inserted by kind and number rather than appended: Temperature_2 lands before
// the existing K00, and O01 after K02. Rows without a channel get an empty cell there.
TEST_F(Records, ValuesStayUnderTheirOwnChannelWhenTheChannelSetChanges) {
    Query(7);
    Reply(
        "#STD:S,1;D:0;T:1;TM:261214090000;A00:1;A13:2;K01:01;"
        "#STD:S,1;D:0;T:1;TM:261214090000;A13:3;A14:4;K01:011;O01:1;",
        7);
    EXPECT_EQ(Captions(list),
              (Texts{"Count", "Header", "Station ID", "Date", "Time", "Humidity", "Temperature_1",
                     "Temperature_2", "K00", "K01", "K02", "O01"}));
    EXPECT_EQ(Column(list, "Humidity"), (Texts{"1", ""}));
    EXPECT_EQ(Column(list, "Temperature_1"), (Texts{"2", "3"}));
    EXPECT_EQ(Column(list, "Temperature_2"), (Texts{"", "4"}));
    EXPECT_EQ(Column(list, "K02"), (Texts{"", "1"}));
    EXPECT_EQ(Column(list, "O01"), (Texts{"", "1"}));
}

TEST_F(Records, InputColumnsOnEveryModelKeepRelaysInTheirOwnColumns) {
    // On models 0, 3 and 6, each input character gets its own K column and relays stay under O
    // columns.
    for (int model : {0, 3, 6}) {
        Query(model);
        Reply("#STD:S,1;D:0;T:2;TM:261214090000;A13:5|6;K01:01|10;O01:1|0;", model);
        EXPECT_EQ(Captions(list), (Texts{"Count", "Header", "Station ID", "Date", "Time",
                                         "Temperature_1", "K00", "K01", "O01"}))
            << model;
        EXPECT_EQ(Column(list, "K00"), (Texts{"0", "1"}));
        EXPECT_EQ(Column(list, "K01"), (Texts{"1", "0"}));
        EXPECT_EQ(Column(list, "O01"), (Texts{"1", "0"}));
    }
}

TEST_F(Records, InputsFromTheTenthOnAreHidden) {
    Query(7);
    // Twelve input characters give K00 to K11. Inputs up to K08 are 40 wide, and K09 onward are 0
    // wide but still hold their values.
    Reply("#STD:S,1;D:0;T:1;TM:261214090000;K01:0123456789AB;", 7);
    ASSERT_EQ(list.GetColumnCount(), 5 + 12);
    EXPECT_EQ(list.GetColumn(5 + 8).m_nWidth, 40);
    EXPECT_EQ(list.GetColumn(5 + 9).m_strCaption, "K09");
    EXPECT_EQ(list.GetColumn(5 + 9).m_nWidth, 0);
    EXPECT_EQ(Column(list, "K11"), Texts{"B"});
}

TEST_F(Records, ALateReplyAfterLiveDataStartsAFreshList) {
    Query(7);
    Reply(kTwoRecords, 7);
    // A live reply resets Row and RecordRow to 0 and marks the columns pending. The next record
    // reply therefore rebuilds from the base columns and counts from 1.
    Live("#STA:ST0001,ABC;TM:261214093000;A00:55.0;", 7);
    EXPECT_EQ(records.Row(), 0);
    EXPECT_EQ(records.RecordRow(), 0);
    EXPECT_TRUE(records.ColumnsPending());
    Reply("#STD:ST0001,ABC;D:0;T:2;TM:261214090000;A13:1|2;", 7);
    EXPECT_EQ(Captions(list),
              (Texts{"Count", "Header", "Station ID", "Date", "Time", "Temperature_1"}));
    EXPECT_EQ(Column(list, "Count"), (Texts{"1", "2"}));
    EXPECT_EQ(Column(list, "Header"), (Texts{"STD", "STD"}));
}

// At start-up no query has prepared the list.
TEST_F(Records, ARecordReplyBeforeAnyQueryIsListedFromTheTop) {
    // Init prepares the columns without marking them pending, yet the first reply is still listed
    // from row 1.
    records.Init(7);
    EXPECT_FALSE(records.ColumnsPending());
    Reply("#STD:S,1;D:0;T:2;TM:261214090000;A00:1|2;", 7);
    EXPECT_EQ(Column(list, "Humidity"), (Texts{"1", "2"}));
    EXPECT_EQ(Column(list, "Count"), (Texts{"1", "2"}));
    EXPECT_EQ(records.RecordRow(), 2);
}

TEST_F(Records, ClearKeepsTheBaseColumnsAndALaterReplyStartsAFreshList) {
    Query(5);
    Reply("#STD:XX123456;D:0;T:2;TM:261214090000;A03:1|2;", 5);
    // Clear keeps model 5's SN and BM base columns, drops the rows, and marks the columns pending.
    records.Clear();
    EXPECT_EQ(Captions(list), (Texts{"Count", "Header", "Station ID", "Date", "Time", "SN", "BM"}));
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(records.Row(), 0);
    EXPECT_EQ(records.RecordRow(), 0);
    EXPECT_TRUE(records.ColumnsPending());
    Reply("#STD:XX123456;D:0;T:1;TM:261214100000;P02:7;", 5);
    EXPECT_EQ(Captions(list),
              (Texts{"Count", "Header", "Station ID", "Date", "Time", "SN", "BM", "POS Total"}));
    EXPECT_EQ(Column(list, "Count"), Texts{"1"});
}

// A cut reply leaves a note for the page to show once its handling is over;
// while one is shown, the notes of later cut replies are dropped.
TEST_F(Records, ACutReplyLeavesOneNoteAtATime) {
    const std::string rows =
        "The reply holds more samples than the Data Record list can take: the samples after the "
        "last row listed are left out.";
    const std::string columns =
        "The reply holds more than 32 inputs or relays per sample: only the first 32 of each are "
        "listed.";
    // Forty relay characters are over the 32-column cap.
    const std::string wide(40, '1');
    Query(7);
    Reply(Block(1), 7);
    EXPECT_EQ(records.NoteToShow(), "");
    // A capped sample count sets the rows note. NoteToShow hands it out once, then returns empty.
    Reply(Block(999999999), 7);
    EXPECT_EQ(records.NoteToShow(), rows);
    EXPECT_EQ(records.NoteToShow(), "");  // given once
    // This live reply is cut, but its note is dropped because NoteShown has not yet been called
    // for the first one.
    Live("#STA:S,1;O01:" + wide + ";", 7);
    EXPECT_EQ(records.NoteToShow(), "");  // the first is still shown
    records.NoteShown();
    EXPECT_EQ(records.NoteToShow(), "");
    Query(7);
    // One reply cut on both rows and columns gives both notes, rows first, joined by a newline.
    Reply(Block(999999999, "K01:" + wide + ";"), 7);
    EXPECT_EQ(records.NoteToShow(), rows + "\n" + columns);
}

// ---- Live replies ----------------------------------------------------------------

TEST_F(Records, LiveDataShowsOneRow) {
    Query(7);
    Reply(kTwoRecords, 7);
    // All sixteen input characters are sent. Only the earlier channels of this reply appear,
    // because A01 from the record replies is gone from the live list.
    Live(
        "#STA:ST0001,ABC;TM:261214093000;V:3.6;A00:55.0;A13:21.0;P01:10;"
        "K01:0123456789ABCDEF;O01:10;",
        7);
    EXPECT_EQ(Captions(list), (Texts{"Count", "Header", "Station ID", "Date", "Time", "Humidity",
                                     "Temperature_1", "P01", "K00", "K01", "K02", "K03", "K04",
                                     "K05", "K06", "K07", "K08", "O01", "O02"}));
    EXPECT_EQ(Widths(list), (std::vector<int>{60, 65, 90, 100, 90, 120, 120, 0, 40, 40, 40, 40, 40,
                                              40, 40, 40, 40, 50, 50}));
    // Inputs 0 to 4 and 11 to 14; the stamp as it came, two-digit year.
    EXPECT_EQ(RowsOf(list), (Rows{{"1", "STA", "ST0001", "12/14/26", "09:30:00", "55.0", "21.0",
                                   "10", "0", "1", "2", "3", "4", "B", "C", "D", "E", "1", "0"}}));
}

TEST_F(Records, LiveDataOnModelFive) {
    Query(5);
    // On model 5, a ten-digit live stamp is shown without seconds and with a two-digit year, and
    // the BM value is reformatted the same way as in record replies.
    Live("#STA:XX123456;SN:ABC;BM:12/01/2026,08:00:00;TM:2612140930;A03:20.5;P02:100;", 5);
    EXPECT_EQ(Captions(list), (Texts{"Count", "Header", "Station ID", "Date", "Time", "SN", "BM",
                                     "Temperature", "POS Total"}));
    EXPECT_EQ(RowsOf(list), (Rows{{"1", "STA", "123456", "12/14/26", "09:30", "ABC",
                                   "12/01/2026 08:00:00", "20.5", "100"}}));
}

TEST_F(Records, LiveInputsAndStampForms) {
    Query(7);
    // A slash-form stamp is shown as sent, with a four-digit year and seconds.
    Live("#STA:S,1;TM:12/14/2026,09:30:15;K01:011;", 7);
    EXPECT_EQ(RowsOf(list), (Rows{{"1", "STA", "S", "12/14/2026", "09:30:15", "0", "1", "1"}}));
    EXPECT_EQ(Captions(list).back(), "K02");
    // Eight inputs: positions 0 to 4, then position 11 is beyond the value.
    Live("#STA:S,1;K01:01234567;", 7);
    EXPECT_EQ(list.GetColumnCount(), 5 + 5);
    // Without "#STA:" the header is empty; an empty text changes nothing.
    Live("STA;A00:1;", 7);
    EXPECT_EQ(RowsOf(list), (Rows{{"1", "", "", "", "", "1"}}));
    Live("", 7);
    EXPECT_EQ(list.GetItemCount(), 1);
}

}  // namespace
