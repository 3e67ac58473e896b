// The alarm message commands, rows and layouts, without a page.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "link/CommandState.h"
#include "pages/alarm/AlarmMessageCommands.h"
#include "pages/alarm/AlarmMessageRows.h"

namespace {

// Set commands start with this password, as the expected lines "654321#SMSSET..." show.
constexpr const char* kSetup = "654321";
// Read commands start with this one, as in "111111#SMS:03#".
constexpr const char* kQuery = "111111";

// The order matters: the channel lists in EveryRowOfEveryTemplateSendsItsChannel are indexed by
// position in this array.
const AlarmTemplate* const kTemplates[] = {&AdAlarmTemplate(), &InAlarmTemplate(),
                                           &SModelAdAlarmTemplate(), &FullInAlarmTemplate()};

// A built command as the line and the memory see it.
struct Built {
    int code;
    std::string text;
    Remember remember;
    bool operator==(const Built&) const = default;
};
// Gives nullopt when the build produced no command, so a refused or empty build and a built line
// compare in the same expression.
std::optional<Built> Command(const CommandBuild& b) {
    if (!b.command) return std::nullopt;
    return Built{b.command->code, b.command->text, b.command->remember};
}

// A missing row makes the test fail with the template id and channel in the message.
const AlarmRow& Row(const AlarmTemplate& t, int channel) {
    const AlarmRow* r = FindRow(t, channel);
    EXPECT_NE(r, nullptr) << t.id << " " << channel;
    return *r;
}

// Traced cases: "HIGH LEVEL" is 10 bytes, so the length field is "10". "A" gives "01", because the
// field is always two digits. An unchecked box sends ":0" whatever the text is, yet text over 14
// bytes is still refused. An indeterminate box gives neither a command nor a refusal.
TEST(AlarmMessageCommands, SetOnAd03) {
    struct Case {
        int box;
        std::optional<std::string> text;  // nullopt: not in the 8-bit set
        std::string line;                 // empty: refused or nothing
        std::string refusal;
    };
    const std::string fourteen = "ABCDEFGHIJKLMN";
    const Case cases[] = {
        {AlarmBoxChecked, "HIGH LEVEL", "654321#SMSSET03:1,10,HIGH LEVEL#", ""},
        {AlarmBoxChecked, "A", "654321#SMSSET03:1,01,A#", ""},
        {AlarmBoxChecked, fourteen, "654321#SMSSET03:1,14," + fourteen + "#", ""},
        {AlarmBoxUnchecked, "", "654321#SMSSET03:0#", ""},
        {AlarmBoxUnchecked, "HELLO", "654321#SMSSET03:0#", ""},
        {AlarmBoxUnchecked, fourteen + "O", "", "Analog Channel AD03 Content over 14 byte!"},
        {AlarmBoxChecked, fourteen + "O", "", "Analog Channel AD03 Content over 14 byte!"},
        {AlarmBoxChecked, "", "", "Analog Channel AD03 Content is empty!"},
        // Counted in bytes of the 8-bit set: "é" is one.
        {AlarmBoxChecked, "Temp\xE9rature", "654321#SMSSET03:1,11,Temp\xE9rature#", ""},
        // The length field tells the device where the text ends.
        {AlarmBoxChecked, "A#B,C;", "654321#SMSSET03:1,06,A#B,C;#", ""},
        {AlarmBoxChecked, std::nullopt, "", "Analog Channel AD03 Content is Illegal characters!"},
        {AlarmBoxUnchecked, std::nullopt, "", "Analog Channel AD03 Content is Illegal characters!"},
        {AlarmBoxChecked, "LINE\r\n", "", "Analog Channel AD03 Content is Illegal characters!"},
        {AlarmBoxUnchecked, "A\nB", "", "Analog Channel AD03 Content is Illegal characters!"},
        {AlarmBoxChecked, std::string("A\0B", 3), "",
         "Analog Channel AD03 Content is Illegal characters!"},
        // A bad character is named before the length.
        {AlarmBoxChecked, fourteen + "\n", "",
         "Analog Channel AD03 Content is Illegal characters!"},
        {AlarmBoxIndeterminate, "A", "", ""},
    };
    // Channel 3 of the AD template, so every built line here carries code 19000 + 3 = 19003.
    const AlarmTemplate& t = AdAlarmTemplate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<no 8-bit form>"));
        const CommandBuild b = BuildAlarmTextSet(t, Row(t, 3), kSetup, c.box, c.text);
        EXPECT_EQ(b.refusal, c.refusal);
        // The error box is raised exactly when there is a refusal text.
        EXPECT_EQ(b.errorBox, !c.refusal.empty());
        if (c.line.empty())
            EXPECT_EQ(Command(b), std::nullopt);
        else
            EXPECT_EQ(Command(b), (Built{19003, c.line, Remember::BeforeSend}));
    }
}

// A read uses the query password and code 19100 + 3, and its command is not remembered.
TEST(AlarmMessageCommands, ReadAsksWithTheQueryPasswordAndIsNotRemembered) {
    const AlarmTemplate& t = AdAlarmTemplate();
    EXPECT_EQ(Command(BuildAlarmTextRead(Row(t, 3), kQuery)),
              (Built{19103, "111111#SMS:03#", Remember::No}));
}

TEST(AlarmMessageCommands, EveryRowOfEveryTemplateSendsItsChannel) {
    // One list per entry of kTemplates, in the same order. The third template skips channels 11 to
    // 13, and the fourth covers 15 to 31.
    const std::vector<int> channels[] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
        {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14},
        {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
    };
    for (int i = 0; i < 4; ++i) {
        const AlarmTemplate& t = *kTemplates[i];
        ASSERT_EQ(t.rows.size(), channels[i].size()) << t.id;
        std::set<int> ids;
        for (std::size_t n = 0; n < t.rows.size(); ++n) {
            const AlarmRow& r = t.rows[n];
            SCOPED_TRACE(std::to_string(t.id) + " " + r.label);
            const int cc = channels[i][n];
            ASSERT_EQ(r.channel, cc);
            // Pads single digits to two: channel 3 gives "03", channel 25 stays "25".
            const std::string key = (cc < 10 ? "0" : "") + std::to_string(cc);
            EXPECT_EQ(Command(BuildAlarmTextSet(t, r, kSetup, AlarmBoxUnchecked, "")),
                      (Built{19000 + cc, "654321#SMSSET" + key + ":0#", Remember::BeforeSend}));
            EXPECT_EQ(Command(BuildAlarmTextRead(r, kQuery)),
                      (Built{19100 + cc, "111111#SMS:" + key + "#", Remember::No}));
            // Every control of the template has an id of its own.
            for (int id : {r.setId, r.boxId, r.editId, r.readId, r.labelId}) {
                // An id of 0 means the row has no such control, so it is skipped instead of being
                // counted as a duplicate.
                if (id == 0) continue;
                // The set is rebuilt for each template, so an id may repeat across templates but
                // not within one.
                EXPECT_TRUE(ids.insert(id).second) << id;
            }
        }
    }
}

// Each template names its rows in its own words, and the full input template says "too Long" where
// the others say "over 14 byte".
TEST(AlarmMessageCommands, MessagesNameTheRow) {
    struct Case {
        const AlarmTemplate* t;
        int channel;
        std::string empty;
        std::string tooLong;
    };
    const Case cases[] = {
        {&AdAlarmTemplate(), 0, "Humidity Channel Content is empty!",
         "Humidity Channel Content over 14 byte!"},
        {&AdAlarmTemplate(), 7, "Analog Channel AD07 Content is empty!",
         "Analog Channel AD07 Content over 14 byte!"},
        {&AdAlarmTemplate(), 13, "Temperature 1 Channel Content is empty!",
         "Temperature 1 Channel Content over 14 byte!"},
        {&InAlarmTemplate(), 15, "Power Source Content is empty!",
         "Power Source Content over 14 byte!"},
        {&InAlarmTemplate(), 25, "Digital Input Channel IN10 Content is empty!",
         "Digital Input Channel IN10 Content over 14 byte!"},
        {&SModelAdAlarmTemplate(), 14, "Temperature 2 Channel Content is empty!",
         "Temperature 2 Channel Content over 14 byte!"},
        {&FullInAlarmTemplate(), 15, "Power Channel Content is empty!",
         "Power Channel Content is too Long!"},
        {&FullInAlarmTemplate(), 16, "Input Channel Content is empty!",
         "Input Channel Content is too Long!"},
        {&FullInAlarmTemplate(), 31, "Input Channel Content is empty!",
         "Input Channel Content is too Long!"},
    };
    for (const Case& c : cases) {
        const AlarmRow& r = Row(*c.t, c.channel);
        EXPECT_EQ(BuildAlarmTextSet(*c.t, r, kSetup, AlarmBoxChecked, "").refusal, c.empty);
        // Fifteen bytes is one over the limit, and the box is unchecked here to show that the
        // length is checked anyway.
        EXPECT_EQ(
            BuildAlarmTextSet(*c.t, r, kSetup, AlarmBoxUnchecked, std::string(15, 'x')).refusal,
            c.tooLong);
    }
    // Text with no 8-bit form is refused as illegal characters.
    EXPECT_EQ(BuildAlarmTextSet(FullInAlarmTemplate(), Row(FullInAlarmTemplate(), 15), kSetup,
                                AlarmBoxChecked, std::nullopt)
                  .refusal,
              "Power Channel Content is Illegal characters!");
}

// ---- Rows and layouts ------------------------------------------------------

TEST(AlarmMessageRows, RowsLieInTheirBoxOnlyIn163AreIn09AndIn10Below) {
    for (const AlarmTemplate* t : kTemplates) {
        // The inner group is taken to be the second element, and the next line asserts its kind
        // before any row is tested against it.
        const QRect& box = t->elements[1].rect;  // the inner group
        ASSERT_EQ(t->elements[1].kind, AlarmElement::Group);
        int previousBottom = 0;
        for (const AlarmRow& r : t->rows) {
            SCOPED_TRACE(std::to_string(t->id) + " " + r.label);
            // Only template 163 places rows outside the group: channels 24 and 25 (IN09 and IN10)
            // sit below it.
            const bool below = t->id == 163 && r.channel >= 24;
            for (const QRect& c : {SetRect(*t, r), ReadRect(*t, r), BoxRect(*t, r), EditRect(*t, r),
                                   LabelRect(*t, r)})
                EXPECT_EQ(box.contains(c), !below);
            // Rows never overlap.
            EXPECT_GE(r.top, previousBottom);
            // Rows are listed top to bottom, so each row must start at or below the bottom of the
            // row before it.
            previousBottom = r.top + kRowButtonH;
        }
    }
    const AlarmTemplate& in = InAlarmTemplate();
    // Spot checks of exact pixel rectangles, which catch a shift that still stays inside the box.
    EXPECT_EQ(LabelRect(in, Row(in, 24)), QRect(89, 363, 95, 12));
    EXPECT_EQ(ReadRect(in, Row(in, 16)), QRect(402, 71, 31, 13));
    EXPECT_EQ(BoxRect(in, Row(in, 15)), QRect(219, 48, 8, 10));
    const AlarmTemplate& full = FullInAlarmTemplate();
    EXPECT_EQ(EditRect(full, Row(full, 31)), QRect(278, 278, 112, 12));
    EXPECT_EQ(std::string(Row(full, 16).label), "Digital Input Channel (IN01)");
    EXPECT_EQ(std::string(full.elements[3].text), "Test Message");
    EXPECT_TRUE(full.verticalScrollBar);
}

TEST(AlarmMessageRows, TheAdPageAdjustsToItsModel) {
    const AlarmTemplate& ad = AdAlarmTemplate();
    // The model-7 AD page keeps the template unchanged.
    EXPECT_EQ(AlarmLayoutFor(ad, MODEL_VELKOR), AlarmLayout{});

    // For TQ740_S, row 14 gets the flag set and row 13 only gets a new label, with no offset for
    // either.
    EXPECT_EQ(
        AlarmLayoutFor(ad, MODEL_TQ740_S),
        (AlarmLayout{{{14, true, std::nullopt, 0}, {13, false, "Temperature 2:( AD14)", 0}}, {}}));

    // For TQ740_H, rows 7 to 12 get the flag. Rows 0 to 6 move by 10 * (channel + 1), for example
    // channel 3 by 40. Rows 13 and 14 move by -85 and -75. Four elements, given by id, are shifted
    // along one axis each.
    const AlarmLayout h = AlarmLayoutFor(ad, MODEL_TQ740_H);
    std::vector<RowAdjustment> expected;
    for (int cc = 7; cc <= 12; ++cc) expected.push_back({cc, true, std::nullopt, 0});
    const int moves[] = {10, 20, 30, 40, 50, 60, 70};
    for (int cc = 0; cc <= 6; ++cc) expected.push_back({cc, false, std::nullopt, moves[cc]});
    expected.push_back({13, false, std::nullopt, -85});
    expected.push_back({14, false, std::nullopt, -75});
    EXPECT_EQ(h.rows, expected);
    EXPECT_EQ(h.elements, (std::vector<ElementAdjustment>{
                              {1266, 0, -65}, {1267, -55, 0}, {1268, -45, 0}, {1269, 0, -45}}));

    // For TQ740_HX, rows 7 to 12 are only relabelled, and no element moves.
    const AlarmLayout hx = AlarmLayoutFor(ad, MODEL_TQ740_HX);
    const char* labels[] = {"Analog Channel: (AD07)", "Analog Channel: (AD08)",
                            "Analog Channel: (AD09)", "Analog Channel: (AD10)",
                            "Analog Channel: (AD11)", "Analog Channel: (AD12)"};
    ASSERT_EQ(hx.rows.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(hx.rows[i], (RowAdjustment{7 + i, false, labels[i], 0}));
    EXPECT_TRUE(hx.elements.empty());
}

TEST(AlarmMessageRows, OnlyTheInPageOfModel7HidesRowsOfTheOtherPages) {
    // Covers models 0 to 7. Only the model-7 input page sets the flag, on channels 20 to 25, and
    // the other templates never change for any model.
    for (int model = 0; model <= 7; ++model) {
        const AlarmLayout in = AlarmLayoutFor(InAlarmTemplate(), model);
        if (model == MODEL_VELKOR) {
            ASSERT_EQ(in.rows.size(), 6u);
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(in.rows[i], (RowAdjustment{20 + i, true, std::nullopt, 0}));
        } else {
            EXPECT_EQ(in, AlarmLayout{}) << model;
        }
        EXPECT_EQ(AlarmLayoutFor(SModelAdAlarmTemplate(), model), AlarmLayout{}) << model;
        EXPECT_EQ(AlarmLayoutFor(FullInAlarmTemplate(), model), AlarmLayout{}) << model;
    }
}

}  // namespace
