// The Analog Channel page's channel list: rebuilding, filling, clearing and
// choosing a channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/setup/analog/ChannelList.h"

namespace {

using Strings = std::vector<std::string>;

// Builds a row-major grid of every cell's text, RowCount rows by ChannelList::kColumns columns, so
// a test can compare whole rows in one expectation.
std::vector<Strings> Cells(const ChannelList& list) {
    std::vector<Strings> rows;
    for (int r = 0; r < list.RowCount(); ++r) {
        Strings row;
        for (int c = 0; c < ChannelList::kColumns; ++c) row.push_back(list.CellText(r, c));
        rows.push_back(row);
    }
    return rows;
}

TEST(ChannelList, RebuildFillClear) {
    ChannelList list;
    // With ModelSevenVariant and 15, the list holds six channels numbered from Analog_01, not from
    // 00.
    list.Rebuild(ModelSevenVariant(), 15);
    list.Rebuild(ModelSevenVariant(), 15);  // a second status: each channel once
    EXPECT_EQ(list.Names(), (Strings{"Analog_01", "Analog_02", "Analog_03", "Analog_04",
                                     "Analog_05", "Analog_06"}));

    // Each entry is {row index, mode text, five values}; the list has rows 0 to 5, so index 6 is
    // dropped and RowCount stays 6.
    list.Fill({{0, "Capture & Alert Enable", {"10.00", "0.000", "0.000", "9.000", "1.000"}},
               {2, "7", {"1", "2", "3", "4", "5"}},
               {6, "Disable", {"9", "9", "9", "9", "9"}}});  // no such row
    const auto cells = Cells(list);
    EXPECT_EQ(cells[0], (Strings{"Analog_01", "Capture & Alert Enable", "10.00", "0.000", "0.000",
                                 "9.000", "1.000"}));
    EXPECT_EQ(cells[2], (Strings{"Analog_03", "7", "1", "2", "3", "4", "5"}));
    // A row with no Fill entry keeps only its name: the mode cell and all five value cells stay
    // empty.
    EXPECT_EQ(cells[1], (Strings{"Analog_02", "", "", "", "", "", ""}));
    EXPECT_EQ(list.RowCount(), 6);

    // ClearValues empties every mode and value cell but keeps each channel name and the row count.
    list.ClearValues();
    EXPECT_EQ(Cells(list)[0], (Strings{"Analog_01", "", "", "", "", "", ""}));
    EXPECT_EQ(list.Names().size(), 6u);

    // ModelVariant(2) with 15 leaves no rows, and ModelVariant(1) with 5 gives two channels
    // numbered from Analog_00.
    list.Rebuild(ModelVariant(2), 15);
    EXPECT_EQ(list.RowCount(), 0);
    list.Rebuild(ModelVariant(1), 5);
    EXPECT_EQ(list.Names(), (Strings{"Analog_00", "Analog_01"}));

    // Seven columns: the channel name, the mode, then five values, with "Alert Low" last.
    EXPECT_EQ(list.ColumnCaption(0), "Analog Channel");
    EXPECT_EQ(list.ColumnCaption(6), "Alert Low");
    EXPECT_EQ(list.ColumnCount(), 7);
    EXPECT_EQ(ChannelList::ColumnWidth(1), 170);
}

TEST(ChannelList, ChoosingAChannelLoadsItsRow) {
    ChannelList seven;
    seven.Rebuild(ModelSevenVariant(), 15);
    seven.Fill({{2, "Capture Enable", {"50.00", "1.000", "2.000", "40.00", "10.00"}},
                {3, "9", {"1", "", "", "", ""}}});
    // Analog_03 is row 2 under model seven, so its filled mode "Capture Enable" comes back as mode
    // index 1 and its five values come back in the order they were filled.
    EXPECT_EQ(SelectChannel(seven, ModelSevenVariant(), "Analog_03"),
              (ChannelSelection{1, {"50.00", "1.000", "2.000", "40.00", "10.00"}}));
    // Mode text "9" matches no mode, so the selection still exists but its mode index is -1.
    EXPECT_EQ(SelectChannel(seven, ModelSevenVariant(), "Analog_04")->modeIndex, -1);
    // Analog_01 (row 0) was never filled, so its empty mode gives index 0 and it has no limits.
    EXPECT_EQ(SelectChannel(seven, ModelSevenVariant(), "Analog_01"), (ChannelSelection{0, {}}));
    // An empty channel name selects nothing.
    EXPECT_EQ(SelectChannel(seven, ModelSevenVariant(), ""), std::nullopt);

    ChannelList one;
    one.Rebuild(ModelVariant(1), 15);
    one.Fill({{5, "Disable", {"5", "", "", "", ""}}});
    // Model 1 keeps channel n in row n.
    EXPECT_EQ(SelectChannel(one, ModelVariant(1), "Analog_05")->limits.upper, "5");
}

}  // namespace
