// Reading block 2 and the RS485 settings into the S-model Analog Channel page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "pages/models/s_analog/SAnalogReply.h"

namespace {

const std::string pw = "654321";

using Edits = std::map<int, std::string>;
using Selections = std::map<int, int>;
using Memory = std::map<int, std::string>;

Edits EditsOf(const SPageFill& f) { return {f.edits.begin(), f.edits.end()}; }
Selections SelectionsOf(const SPageFill& f) { return {f.selections.begin(), f.selections.end()}; }
Memory MemoryOf(const SPageFill& f) { return {f.remembered.begin(), f.remembered.end()}; }

TEST(SAnalogReply, OnlyOneAnalogRowInTheReply) {
    const SPageFill f = ReadSBlock2("#STC2:AD03:50.00,0.000,0.000,1,40.00,10.00;#", pw);
    EXPECT_EQ(EditsOf(f), (Edits{
                              // humidity and temperature 2, emptied
                              {1184, ""},
                              {1185, ""},
                              {1186, ""},
                              {1191, ""},
                              {1192, ""},
                              {1175, ""},
                              {1176, ""},
                              // analog 3
                              {1148, "50.00"},
                              {1143, "0.000"},
                              {1144, "0.000"},
                              {1145, "40.00"},
                              {1146, "10.00"},
                          }));
    EXPECT_EQ(SelectionsOf(f), (Selections{{1237, 0}, {1190, 0}, {1149, 1}}));
    EXPECT_EQ(MemoryOf(f), (Memory{
                               {12102, "654321#AD00:,,,,,#"},
                               {12104, "654321#AD14:,,#"},
                               {12108, "654321#AD03:50.00,0.000,0.000,1,40.00,10.00#"},
                           }));
    // Humidity first, then temperature 2, then the rows in page order.
    EXPECT_EQ(f.remembered.front().first, 12102);
    EXPECT_EQ(f.remembered[1].first, 12104);
}

TEST(SAnalogReply, ModbusRows) {
    const SPageFill pulse = ReadSBlock2("#STC2:MUS5:1,2,3,1;#", pw);
    EXPECT_EQ(SelectionsOf(pulse), (Selections{{1237, 0}, {1190, 0}, {1220, 1}, {1219, 3}}));
    EXPECT_EQ(EditsOf(pulse).at(1217), "1");
    EXPECT_EQ(EditsOf(pulse).at(1218), "2");
    EXPECT_EQ(MemoryOf(pulse).at(12154), "654321#MUS5:1,2,3,1#");

    const SPageFill two =
        ReadSBlock2("#STC2:MUS1:1,1,0,1,50.00,10.00;MUS3:2,2,0,1,60.00,20.00;#", pw);
    const Memory m = MemoryOf(two);
    EXPECT_EQ(m.at(12150), "654321#MUS1:1,1,0,1,50.00,10.00#");
    EXPECT_EQ(m.at(12152), "654321#MUS3:2,2,0,1,60.00,20.00#");
    EXPECT_EQ(m.count(12151), 0u);
    const Edits e = EditsOf(two);
    EXPECT_EQ(e.at(1207), "60.00");
    EXPECT_EQ(e.at(1208), "20.00");
    EXPECT_EQ(SelectionsOf(two).at(1209), 0);

    // A data type or mode beyond the list leaves its combo without a selection.
    const Selections odd = SelectionsOf(ReadSBlock2("#STC2:MUS2:1,2,4,3,0,0;MUS6:1,2,8,2;#", pw));
    EXPECT_EQ(odd.at(1203), -1);
    EXPECT_EQ(odd.at(1204), -1);
    EXPECT_EQ(odd.at(1223), -1);
    EXPECT_EQ(odd.at(1224), 2);
}

TEST(SAnalogReply, ShortAndLongValues) {
    struct Case {
        std::string reply;
        int code;
        std::string remembered;  // "" when the row is not remembered
    };
    const Case cases[] = {
        // Missing fields stay empty; the split never restarts at the front.
        {"#STC2:AD14:1;#", 12104, "654321#AD14:1,,#"},
        {"#STC2:AD00:100.0,0.000;#", 12102, "654321#AD00:100.0,0.000,,,,#"},
        {"#STC2:AD02:1,2,3,2;#", 12107, "654321#AD02:1,2,3,2,,#"},
        {"#STC2:MUS4:1,2,3,1;#", 12153, "654321#MUS4:1,2,3,1,,#"},
        // The last field takes the rest of the value.
        {"#STC2:MUS6:1,2,3,1,9;#", 12155, "654321#MUS6:1,2,3,1,9#"},
        {"#STC2:AD14:1,2,3,4;#", 12104, "654321#AD14:1,2,3,4#"},
        // A row without its mode is not touched.
        {"#STC2:AD02:1,2,3;#", 12107, ""},
        {"#STC2:MUS7:1,2;#", 12156, ""},
        {"#STC2:MUS7:1,2,3,;#", 12156, ""},
        // A key without ";" counts as absent.
        {"#STC2:MUS8:1,2,3,1#", 12157, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const Memory m = MemoryOf(ReadSBlock2(c.reply, pw));
        if (c.remembered.empty())
            EXPECT_EQ(m.count(c.code), 0u);
        else
            EXPECT_EQ(m.at(c.code), c.remembered);
    }
    const SPageFill shortTemp = ReadSBlock2("#STC2:AD14:1;#", pw);
    EXPECT_EQ(SelectionsOf(shortTemp).at(1190), 1);
    EXPECT_EQ(EditsOf(shortTemp).at(1175), "");
    // The hidden start zero of temperature 2 is never written.
    EXPECT_EQ(EditsOf(ReadSBlock2("#STC2:AD14:1,2,3;#", pw)).count(1174), 0u);
    EXPECT_EQ(ReadSBlock2("", pw), SPageFill{});
}

TEST(SAnalogReply, Rs485Settings) {
    const SPageFill f = ReadRs485Settings("#STA:123456,V1;BT:4,2;DY:0500;", pw);
    EXPECT_EQ(SelectionsOf(f), (Selections{{1235, 4}, {1239, 2}}));
    EXPECT_EQ(EditsOf(f), (Edits{{1241, "0500"}}));
    EXPECT_EQ(MemoryOf(f), (Memory{{12112, "654321#BT:4,2#"}, {12113, "654321#DY:0500#"}}));

    struct Case {
        std::string reply;
        Selections selections;
        Edits edits;
        Memory memory;
    };
    const Case cases[] = {
        {"#STA:123456;", {}, {}, {}},
        // Baud and parity need a digit each at their places, the parity one
        // of the list.
        {"#STC1:BT:4", {}, {}, {}},
        {"#STC1:BT:4,D;", {}, {}, {}},
        {"#STC1:BT:x,1;", {}, {}, {}},
        {"#STC1:BT:9,7;", {}, {}, {}},
        {"#STC1:BT:9,3;", {}, {}, {}},
        {"#STC1:BT:9,2;", {{1235, 9}, {1239, 2}}, {}, {{12112, "654321#BT:9,2#"}}},
        {"#STC1:BT:0,0;", {{1235, 0}, {1239, 0}}, {}, {{12112, "654321#BT:0,0#"}}},
        // The delay as it came, unpadded, however long; without its ";" it
        // is skipped.
        {"DY:5;", {}, {{1241, "5"}}, {{12113, "654321#DY:5#"}}},
        {"DY:123456;", {}, {{1241, "123456"}}, {{12113, "654321#DY:123456#"}}},
        {"DY:0500", {}, {}, {}},
        {"654321#DY:#", {}, {}, {}},
        {"#STA:1;BT:9,7;DY:0500;", {}, {{1241, "0500"}}, {{12113, "654321#DY:0500#"}}},
        {"", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const SPageFill r = ReadRs485Settings(c.reply, pw);
        EXPECT_EQ(SelectionsOf(r), c.selections);
        EXPECT_EQ(EditsOf(r), c.edits);
        EXPECT_EQ(MemoryOf(r), c.memory);
    }
}

}  // namespace
