// The alarm message pages in a page sheet: the rows each page shows for a
// model index, what Set and Read write, and what replies and Clear do.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "controls/BitmapButton.h"
#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/alarm/TQ740HSet5Dlg.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"

namespace {

// The selected device for every test on these pages. Set commands start with its fourth field and
// Read commands with its third, as the expected lines show. The modem wrap addresses the number in
// its second field.
const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "654321"};

// A fixture shared by every alarm page class. Its helpers find rows through the page's own
// template, so one test body can run against each page.
template <class Page>
class AlarmPageTest : public PageTest<Page> {
protected:
    // Each test starts from this device, so a test that edits `g_CurrentDevice` has to restore it
    // itself, as the Read password test does.
    AlarmPageTest() { g_CurrentDevice = kDevice; }

    // Opens the page the way the main window of its model does.
    Page& OpenForItsModel() {
        // `CTQ740HSet5Dlg3` opens under `MODEL_TQ740_S` and every other page under `MODEL_VELKOR`.
        if constexpr (std::is_same_v<Page, CTQ740HSet5Dlg3>) return this->Open(MODEL_TQ740_S);
        return this->Open(MODEL_VELKOR);
    }

    // Looks up the row by channel number, not by position, and records a failure naming the
    // channel when the template has none.
    const AlarmRow& Row(int channel) const {
        const AlarmRow* r = FindRow(this->m_page->Template(), channel);
        EXPECT_NE(r, nullptr) << channel;
        return *r;
    }
    QCheckBox* Box(int id) const { return this->m_page->template Control<QCheckBox>(id); }
    // The main window forwards a read reply while its code is pending.
    void Reply(int pending, const std::string& text) {
        // The pending code must be set before delivery, because the page picks the row to fill
        // from that code and not from the reply text.
        SetCommandCode(pending);
        this->Deliver(WM_ALARM_TEXT_REPLY, text);
    }

    // The labels of the rows shown, top to bottom; a row shows all five of its
    // controls or none.
    std::vector<std::string> ShownRows() const {
        // Each entry pairs a row's y position with its label, so sorting gives top-to-bottom order
        // whatever the template's row order is.
        std::vector<std::pair<int, std::string>> rows;
        for (const AlarmRow& r : this->m_page->Template().rows) {
            QWidget* set = this->m_page->Control(r.setId);
            QLabel* label = this->m_page->RowLabel(r.channel);
            // The Set button decides whether a row counts as shown. Its box, edit, Read button and
            // label must then agree with it, or the test fails for that row.
            const bool shown = !set->isHidden();
            for (QWidget* w : {set, this->m_page->Control(r.boxId), this->m_page->Control(r.editId),
                               this->m_page->Control(r.readId), static_cast<QWidget*>(label)})
                EXPECT_EQ(!w->isHidden(), shown) << r.label;
            // Hidden rows are left out, so the result lists only what the user sees.
            if (shown) rows.emplace_back(set->y(), FromQ(label->text()));
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> labels;
        for (const auto& [y, text] : rows) labels.push_back(text);
        return labels;
    }
};

class AdAlarmPage : public AlarmPageTest<CTQ740HSet5Dlg> {
protected:
    CTQ740HSet5Dlg& OpenAd(int model) { return Open(model, model); }
};
// The IN page, whose rows on `MODEL_VELKOR` are the power source and four inputs.
class InAlarmPage : public AlarmPageTest<CTQ740HSet5Dlg2> {};
// The full IN page, which opens with seventeen rows and is the only page here with a scroll bar.
class FullInAlarmPage : public AlarmPageTest<CTQ740HSet5Dlg1> {};

// The labels under `MODEL_VELKOR` from top to bottom. Temperature_1 and Temperature_2 (AD13, AD14)
// come last, below Temperature_3 to Temperature_8.
const std::vector<std::string> kAdRows7 = {
    "Humidity: (AD00)",       "Analog Channel: (AD01)", "Analog Channel: (AD02)",
    "Analog Channel: (AD03)", "Analog Channel: (AD04)", "Analog Channel: (AD05)",
    "Analog Channel: (AD06)", "Temperature_3: (AD07)",  "Temperature_4: (AD08)",
    "Temperature_5: (AD09)",  "Temperature_6: (AD10)",  "Temperature_7: (AD11)",
    "Temperature_8: (AD12)",  "Temperature_1: (AD13)",  "Temperature_2: (AD14)"};

// Controls of AD03 and of Temperature_1 on template 159.
constexpr int kAd03Set = 1028, kAd03Box = 1043, kAd03Edit = 1029, kAd03Read = 1030;
constexpr int kT1Set = 1010, kT1Box = 1038, kT1Edit = 1011;

// ---- Rows by model index ---------------------------------------------------

TEST_F(AdAlarmPage, OnModel7ItShowsFifteenRowsOfTheTemplate) {
    CTQ740HSet5Dlg& page = OpenAd(MODEL_VELKOR);
    EXPECT_EQ(m_sheet->GetTitle(0), " AD Alarm Message ");
    EXPECT_EQ(ShownRows(), kAdRows7);
    EXPECT_EQ(page.Control<QGroupBox>(1269)->title(), QStringLiteral("Alarm Message Setup"));
    for (const AlarmRow& r : page.Template().rows) {
        // Check boxes carry no text of their own; the label beside them names the row.
        EXPECT_TRUE(Box(r.boxId)->text().isEmpty());
        for (int id : {r.setId, r.readId}) {
            auto* b = page.Control<CBitmapButton>(id);
            EXPECT_TRUE(b->text().isEmpty());
            // Set and Read buttons show a bitmap and no text.
            EXPECT_FALSE(b->icon().isNull()) << "send bitmaps";
        }
    }
    // The edit takes more than the device keeps, so Set can say so.
    QTest::keyClicks(Edit(kAd03Edit), "ABCDEFGHIJKLMNOPQRST");
    // Twenty characters stay in the edit, more than the 14 a Set accepts. The length is therefore
    // checked when Set is pressed, not while typing.
    EXPECT_EQ(Text(kAd03Edit), "ABCDEFGHIJKLMNOPQRST");
    // `QLineEdit` cuts text at its default maximum length of 32767. Keeping 40000 characters shows
    // the page lifts that limit.
    const std::string longText(40000, 'x');
    SetText(kAd03Edit, longText);
    EXPECT_EQ(Text(kAd03Edit), longText);
}

TEST_F(AdAlarmPage, ItAdjustsItsRowsToTheModelItIsHanded) {
    std::vector<std::string> model3 = kAdRows7;
    // `MODEL_TQ740_HX` relabels positions 7 to 12 as analog channels. For example, i = 7 gives
    // "Analog Channel: (AD07)".
    for (int i = 7; i <= 12; ++i) model3[i] = CFormat("Analog Channel: (AD%02d)", i);
    // `MODEL_TQ740_S` drops the last two rows and shows one row labelled "Temperature 2:( AD14)",
    // spelled as the template has it. That is fourteen rows in all.
    std::vector<std::string> model6(kAdRows7.begin(), kAdRows7.end() - 2);
    model6.push_back("Temperature 2:( AD14)");
    // `MODEL_TQ740_H` keeps humidity, AD01 to AD06 and the two temperature rows, nine rows in all.
    std::vector<std::string> model0(kAdRows7.begin(), kAdRows7.begin() + 7);
    model0.push_back("Temperature_1: (AD13)");
    model0.push_back("Temperature_2: (AD14)");
    const std::pair<int, std::vector<std::string>> cases[] = {
        {MODEL_TQ740_HX, model3}, {MODEL_TQ740_S, model6}, {MODEL_TQ740_H, model0}};
    for (const auto& [model, rows] : cases) {
        SCOPED_TRACE(model);
        OpenAd(model);
        EXPECT_EQ(ShownRows(), rows);
    }
    // Handed in, not read from the profile.
    g_DeviceProfile.m_nModel = MODEL_VELKOR;
    m_page = std::make_unique<CTQ740HSet5Dlg>(MODEL_TQ740_S);
    ASSERT_TRUE(m_page->Create(nullptr));
    EXPECT_TRUE(m_page->Control(1013)->isHidden());
}

TEST_F(AdAlarmPage, Model0ClosesUpTheNineRowsInTheSmallerBoxesInPixels) {
    // The same page under `MODEL_VELKOR` gives the reference positions that each shift below is
    // measured against.
    CTQ740HSet5Dlg reference(MODEL_VELKOR);
    ASSERT_TRUE(reference.Create(nullptr));
    CTQ740HSet5Dlg& page = OpenAd(MODEL_TQ740_H);
    auto dy = [&](int id) { return page.Control(id)->y() - reference.Control(id)->y(); };
    auto dh = [&](int id) { return page.Control(id)->height() - reference.Control(id)->height(); };
    // Set buttons of humidity, AD01 to AD06, temperatures 1 and 2.
    const int sets[] = {1004, 1006, 1024, 1028, 1032, 1045, 1050, 1010, 1013};
    // The nth shown row moves down 10 pixels times n; for example, AD03 is fourth and moves 40.
    // The two temperature rows move up 85 and 75 to close the gap.
    const int moves[] = {10, 20, 30, 40, 50, 60, 70, -85, -75};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dy(sets[i]), moves[i]) << sets[i];
    // The whole row moves: label, box, edit and Read of AD03 too.
    for (int id : {1085, kAd03Box, kAd03Edit, kAd03Read}) EXPECT_EQ(dy(id), 40) << id;
    // Box 1266 keeps its top and loses 65 pixels of height. Box 1267 rises 55 at the same height,
    // 1268 rises 45, and box 1269 loses 45 pixels.
    EXPECT_EQ(dy(1266), 0);
    EXPECT_EQ(dh(1266), -65);
    EXPECT_EQ(dy(1267), -55);
    EXPECT_EQ(dy(1268), -45);
    EXPECT_EQ(dh(1267), 0);
    EXPECT_EQ(dh(1269), -45);
    // Temperature 2 still ends inside the raised inner box.
    EXPECT_LE(page.Control(1013)->geometry().bottom(), page.Control(1266)->geometry().bottom());
}

TEST_F(InAlarmPage, OnModel7ItShowsThePowerSourceAndFourInputs) {
    Open(MODEL_VELKOR);
    EXPECT_EQ(m_sheet->GetTitle(0), " IN Alarm Message ");
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{
                               "Power Source: (Power Alert)", "Digital Input Channel: (IN01)",
                               "Digital Input Channel: (IN02)", "Digital Input Channel: (IN03)",
                               "Digital Input Channel: (IN04)"}));
    // `MODEL_TQ740_H` shows eleven rows on this page, the last being IN10.
    Open(MODEL_TQ740_H);
    const std::vector<std::string> all = ShownRows();
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all.back(), "Digital Input Channel: (IN10)");
    // IN09 sits below the notes, outside both boxes.
    const QRect in09 = m_page->Control(1065)->geometry();
    for (const QGroupBox* g : m_page->findChildren<QGroupBox*>())
        EXPECT_GT(in09.top(), g->geometry().bottom());
}

TEST_F(FullInAlarmPage, ItOpensWithSeventeenRowsAndNamesNoInputInItsMessages) {
    MessageBoxRecorder boxes;
    Open();
    Connect();
    const std::vector<std::string> rows = ShownRows();
    ASSERT_EQ(rows.size(), 17u);
    // This label has no colon, unlike the others, and is compared exactly as the page spells it.
    EXPECT_EQ(rows[1], "Digital Input Channel (IN01)");
    EXPECT_EQ(rows.back(), "Digital Input Channel: (IN16)");

    // Channel 31 is IN16 and channel 15 the power source. A checked row with an empty text is
    // refused as empty, and fifteen characters as too long. The messages name the kind of channel
    // but not which input.
    const AlarmRow& in16 = Row(31);
    Box(in16.boxId)->setChecked(true);
    Press(in16.setId);
    SetText(in16.editId, "ABCDEFGHIJKLMNO");
    Press(in16.setId);
    Box(Row(15).boxId)->setChecked(true);
    Press(Row(15).setId);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Input Channel Content is empty!",
                                                       "Input Channel Content is too Long!",
                                                       "Power Channel Content is empty!"}));
    // What does go out is the power row's read, alone.
    Press(Row(15).readId);
    ExpectOnTheLine("111111#SMS:15#", 19115);
    EXPECT_TRUE(g_CommandRecords.empty());
}

TEST_F(FullInAlarmPage, ItsScrollBarMovesTheRowsByTenPixelsALine) {
    Open();
    QScrollBar* bar = m_page->VerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    QWidget* in16 = m_page->Control(Row(31).setId);
    const int top = in16->y();
    // One line step moves the rows up 10 pixels and a page step 50 more. The bar value then counts
    // lines of 10 pixels: 1 + 5 = 6.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(in16->y(), top - 10);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(in16->y(), top - 60);
    EXPECT_EQ(bar->value(), 6);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(in16->y(), top);
    EXPECT_EQ(bar->value(), 0);
    // A line up at the top moves nothing; the bar itself stays at the edge of
    // the page as the sheet places it.
    m_sheet->show();
    EXPECT_EQ(bar->geometry().right(), m_page->rect().right());
    const QRect barPlace = bar->geometry();
    // At value 0 a line step up is a no-op: neither the rows nor the bar move.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(in16->y(), top);
    EXPECT_EQ(bar->geometry(), barPlace);
}

TEST_F(AdAlarmPage, OnlyTheTemplateWithABarHasOne) {
    OpenAd(MODEL_VELKOR);
    EXPECT_EQ(m_page->VerticalScrollBar(), nullptr);
    // There is no `QScrollBar` child at all, hidden or not.
    EXPECT_TRUE(m_page->findChildren<QScrollBar*>().isEmpty());
}

// ---- Set and Read ------------------------------------------------------------

TEST_F(AdAlarmPage, SetWritesTheFlagAndTextAndRemembersThem) {
    OpenAd(MODEL_VELKOR);
    Connect();
    Box(kAd03Box)->setChecked(true);
    SetText(kAd03Edit, "HIGH LEVEL");
    Press(kAd03Set);
    // The command is the flag, the length as two digits, then the text. "HIGH LEVEL" has 10
    // characters, giving "1,10,HIGH LEVEL", sent under code 19000 + 3.
    ExpectOnTheLine("654321#SMSSET03:1,10,HIGH LEVEL#", 19003);
    EXPECT_EQ(g_CommandRecords,
              (std::map<int, std::string>{{19003, "654321#SMSSET03:1,10,HIGH LEVEL#"}}));

    // Unchecked, the text stays at home; the memory keeps the last text only.
    Restart();
    // A record seeded before the unchecked Set is replaced by the new ":0#" text, so one code
    // holds one record.
    g_CommandRecords[19003] = "654321#SMSSET03:1,10,HIGH LEVEL#";
    Box(kAd03Box)->setChecked(false);
    Press(kAd03Set);
    ExpectOnTheLine("654321#SMSSET03:0#", 19003);
    EXPECT_EQ(g_CommandRecords.at(19003), "654321#SMSSET03:0#");
}

TEST_F(AdAlarmPage, ARefusedSetSaysWhyInTheErrorBoxAndWritesNothing) {
    struct Case {
        bool box;
        QString text;
        std::string message;
    };
    const QString fifteen = QStringLiteral("ABCDEFGHIJKLMNO");
    // Fifteen characters are refused as too long whether or not the box is checked. Illegal
    // characters are refused even when unchecked. An empty text is refused only when checked.
    const Case cases[] = {
        {false, fifteen, "Analog Channel AD03 Content over 14 byte!"},
        {true, fifteen, "Analog Channel AD03 Content over 14 byte!"},
        {true, QString(), "Analog Channel AD03 Content is empty!"},
        {true, QString::fromUtf8("\xE6\xB8\xA9\xE5\xBA\xA6"),  // two CJK characters
         "Analog Channel AD03 Content is Illegal characters!"},
        {false, QStringLiteral("A\nB"), "Analog Channel AD03 Content is Illegal characters!"},
    };
    OpenAd(MODEL_VELKOR);
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Restart();
        MessageBoxRecorder boxes;
        Box(kAd03Box)->setChecked(c.box);
        Edit(kAd03Edit)->setText(c.text);
        Press(kAd03Set);
        // Exactly one message appears, in the "Error" box with the error icon.
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text, c.message);
        EXPECT_EQ(boxes.calls[0].caption, "Error");
        EXPECT_EQ(boxes.calls[0].icon, MbIcon::Error);
        // The row is left as typed; the next command goes out alone.
        EXPECT_EQ(Edit(kAd03Edit)->text(), c.text);
        // The next Read goes out as the only command, and `g_CommandRecords` stays empty, so the
        // refused Set wrote nothing.
        Press(kAd03Read);
        ExpectOnTheLine("111111#SMS:03#", 19103);
        EXPECT_TRUE(g_CommandRecords.empty());
    }
}

TEST_F(AdAlarmPage, AnAccentedTextGoesOutOneByteACharacter) {
    OpenAd(MODEL_VELKOR);
    Connect();
    Box(kAd03Box)->setChecked(true);
    Edit(kAd03Edit)->setText(QString::fromUtf8("Temp\xC3\xA9rature"));
    Press(kAd03Set);
    // The accented letter goes out as a single byte, so "Temp\xC3\xA9rature" counts as 11
    // characters and gives the length field "11".
    ExpectOnTheLine("654321#SMSSET03:1,11,Temp\xE9rature#", 19003);
}

TEST_F(AdAlarmPage, TheModemLinkWrapsTheSetAndTheMemoryKeepsItUnwrapped) {
    OpenAd(MODEL_VELKOR);
    Connect();
    // Link mode 1 sends through the modem wrap. The wrap adds a prefix naming the device number
    // and ends the line with CR LF.
    SetLinkMode(1);
    Press(kAd03Set);
    ExpectOnTheLine("AT+BJSD=11,13800138000,654321#SMSSET03:0#\r\n", 19003);
    // `Written()` holds exactly the wrapped line.
    EXPECT_EQ(Written(), "AT+BJSD=11,13800138000,654321#SMSSET03:0#\r\n");
    // The memory keeps the unwrapped command.
    EXPECT_EQ(g_CommandRecords.at(19003), "654321#SMSSET03:0#");
}

TEST_F(AdAlarmPage, ReadAsksWithTheQueryPasswordAndLeavesTheRowAndTheMemory) {
    OpenAd(MODEL_VELKOR);
    Connect();
    Box(kAd03Box)->setChecked(true);
    SetText(kAd03Edit, "KEEP");
    Press(kAd03Read);
    // Read asks with the third device field under code 19100 + channel. It leaves the box, the
    // edit and the memory untouched.
    ExpectOnTheLine("111111#SMS:03#", 19103);
    EXPECT_TRUE(g_CommandRecords.empty());
    EXPECT_TRUE(Box(kAd03Box)->isChecked());
    EXPECT_EQ(Text(kAd03Edit), "KEEP");
}

TEST_F(AdAlarmPage, ReadTooNeedsTheSetupPassword) {
    OpenAd(MODEL_VELKOR);
    Connect();
    {
        MessageBoxRecorder boxes;
        // With the setup password empty, Read is stopped with the phone book message, even though
        // it sends the other password.
        g_CurrentDevice.m_strSetupPassword.clear();
        Press(kAd03Read);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                     "Device SetupPassword is empty ,please Edit Phone Book!"});
    }
    g_CurrentDevice = kDevice;
    Press(kAd03Read);
    ExpectOnTheLine("111111#SMS:03#", 19103);
}

TEST_F(AdAlarmPage, ALineBreakThatAReplyLeftIsRefusedAtSet) {
    OpenAd(MODEL_VELKOR);
    Connect();
    // A reply with a line break inside its text puts "AB\r\nC" in the edit as it is.
    Reply(19103, "1,AB\r\nC");
    // Clearing the pending code keeps later presses from being taken as the reply's row.
    SetCommandCode(CODE_NONE);
    {
        MessageBoxRecorder boxes;
        // Set then refuses the edit's content for its line break.
        Press(kAd03Set);
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{"Analog Channel AD03 Content is Illegal characters!"});
    }
    Press(kAd03Read);
    ExpectOnTheLine("111111#SMS:03#", 19103);
}

TEST_F(AdAlarmPage, ALineEndAfterTheTextIsNotContentAndTheNextSetGoesOut) {
    OpenAd(MODEL_VELKOR);
    Connect();
    // The trailing CR LF is trimmed from the reply, so the edit holds "HELLO" and Set sends length
    // "05", five padded to two digits.
    Reply(19103, "1,HELLO\r\n");
    SetCommandCode(CODE_NONE);
    EXPECT_TRUE(Box(kAd03Box)->isChecked());
    EXPECT_EQ(Text(kAd03Edit), "HELLO");
    Press(kAd03Set);
    ExpectOnTheLine("654321#SMSSET03:1,05,HELLO#", 19003);
}

// ---- Replies and Clear -------------------------------------------------------

TEST_F(AdAlarmPage, AReadReplyFillsTheRowOfThePendingCode) {
    OpenAd(MODEL_VELKOR);
    // Code 19103 is the read of channel 3, so AD03's row is filled: "1" checks the box and the
    // text after the comma fills the edit.
    Reply(19103, "1,HIGH LEVEL");
    EXPECT_TRUE(Box(kAd03Box)->isChecked());
    EXPECT_EQ(Text(kAd03Edit), "HIGH LEVEL");
    // "ALRM!" is spelled out as "ALARM!" in the edit.
    Reply(19103, "ALRM! T");  // no flag: the box stays
    EXPECT_TRUE(Box(kAd03Box)->isChecked());
    EXPECT_EQ(Text(kAd03Edit), "ALARM! T");
    // "0" alone unchecks the box and empties the edit.
    Reply(19103, "0");
    EXPECT_FALSE(Box(kAd03Box)->isChecked());
    EXPECT_EQ(Text(kAd03Edit), "");
    // Code 19113 fills channel 13, the Temperature_1 row, and the byte after "Temp" is kept.
    Reply(19113, "1,Temp\xE9rature");
    EXPECT_TRUE(Box(kT1Box)->isChecked());
    EXPECT_EQ(Text(kT1Edit), "Temp\xE9rature");
    // A code the page has no row for, or an empty reply, changes nothing; a
    // reply that is handled shows it.
    Reply(19115, "1,POWER");
    // The power channel (19115) has no row on this page, a Set code (19003) is no read, and an
    // empty reply is ignored.
    Reply(19003, "Set success!");
    Reply(19103, "");
    // The reply to 19101 then fills AD01's edit (1008), showing the page still handles replies
    // after the ignored ones.
    Reply(19101, "1,SENTINEL");
    EXPECT_EQ(Text(1008), "SENTINEL");
    for (const AlarmRow& r : m_page->Template().rows) {
        // Only channels 1 and 13 still hold content. Channel 3 was emptied by its "0" reply.
        if (r.channel == 1 || r.channel == 13) continue;
        EXPECT_FALSE(Box(r.boxId)->isChecked()) << r.label;
        EXPECT_EQ(Text(r.editId), "") << r.label;
    }
}

// Line ends alone say nothing: the row stays as it is until its answer comes.
TEST_F(AdAlarmPage, LineEndsAloneLeaveTheRow) {
    OpenAd(MODEL_VELKOR);
    Reply(19103, "1,KEEP");
    // Replies made only of line ends leave the row unchanged. The next real reply applies its flag
    // and trimmed text.
    for (const std::string nothing : {"\r\n", "\n", "\r\n\r\n"}) {
        Reply(19103, nothing);
        EXPECT_TRUE(Box(kAd03Box)->isChecked()) << testing::PrintToString(nothing);
        EXPECT_EQ(Text(kAd03Edit), "KEEP") << testing::PrintToString(nothing);
    }
    Reply(19103, "0,HELLO\r\n");
    EXPECT_FALSE(Box(kAd03Box)->isChecked());
    EXPECT_EQ(Text(kAd03Edit), "HELLO");
}

TEST_F(AdAlarmPage, OnModel6TheRelabelledRowStillReportsAsTemperature1) {
    MessageBoxRecorder boxes;
    OpenAd(MODEL_TQ740_S);
    Connect();
    // On `MODEL_TQ740_S` channel 13's row carries the AD14 label. Its message still names
    // Temperature 1, and it sends under 19013 with length "01".
    EXPECT_EQ(FromQ(m_page->RowLabel(13)->text()), "Temperature 2:( AD14)");
    Box(kT1Box)->setChecked(true);
    Press(kT1Set);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Temperature 1 Channel Content is empty!"});
    SetText(kT1Edit, "T");
    Press(kT1Set);
    ExpectOnTheLine("654321#SMSSET13:1,01,T#", 19013);
}

TEST_F(InAlarmPage, ItTakesOnlyItsOwnChannelsAndSpellsOutTheAlarmOfThePowerSource) {
    Open(MODEL_VELKOR);
    // 19103 is channel 3, which this page has no row for, so edits 1025, 1029 and 1033 stay empty.
    Reply(19103, "1,HIGH LEVEL");
    // On the power source (channel 15) "ALM!" is spelled out to "ALARM!", and flag 0 unchecks box
    // 1036.
    Reply(19115, "0,ALM!");
    // On channel 16 "ALM!" is kept as sent.
    Reply(19116, "1,ALM!");
    Reply(19120, "1,IN05");  // hidden on model 7, still its row
    EXPECT_EQ(Text(1007), "ALARM!");
    EXPECT_FALSE(Box(1036)->isChecked());
    EXPECT_EQ(Text(1017), "ALM!");
    EXPECT_TRUE(Box(1037)->isChecked());
    EXPECT_EQ(Text(1046), "IN05");
    for (int id : {1025, 1029, 1033}) EXPECT_EQ(Text(id), "") << id;
}

// ---- Every page --------------------------------------------------------------

template <class Page>
class EveryAlarmPage : public AlarmPageTest<Page> {};
using AlarmPages =
    ::testing::Types<CTQ740HSet5Dlg, CTQ740HSet5Dlg1, CTQ740HSet5Dlg2, CTQ740HSet5Dlg3>;
// Each typed test below runs once for each of the four page classes.
TYPED_TEST_SUITE(EveryAlarmPage, AlarmPages);

// For every row, Set with nothing checked sends ":0#" under 19000 + channel and remembers it, and
// Read sends under 19100 + channel. For example, channel 31 gives "654321#SMSSET31:0#" under
// 19031.
TYPED_TEST(EveryAlarmPage, EveryRowSetsAndReadsItsOwnChannel) {
    this->OpenForItsModel();
    this->Connect();
    for (const AlarmRow& r : this->m_page->Template().rows) {
        SCOPED_TRACE(r.label);
        const std::string cc = CFormat("%02d", r.channel);
        // Restarting before each press keeps one row's command from mixing with the next.
        this->Restart();
        this->Press(r.setId);
        this->ExpectOnTheLine("654321#SMSSET" + cc + ":0#", 19000 + r.channel);
        EXPECT_EQ(g_CommandRecords.at(19000 + r.channel), "654321#SMSSET" + cc + ":0#");
        this->Restart();
        this->Press(r.readId);
        this->ExpectOnTheLine("111111#SMS:" + cc + "#", 19100 + r.channel);
    }
}

TYPED_TEST(EveryAlarmPage, ClearEmptiesEveryContentAndOnlyTheAdPageUnchecksItsOtherRows) {
    // Channels whose boxes Clear unchecks, by template.
    const std::map<unsigned, std::set<int>> unchecked = {
        {159, {0, 7, 8, 9, 10, 11, 12, 13, 14}}, {162, {}}, {163, {}}, {164, {}}};
    TypeParam& page = this->OpenForItsModel();
    for (const AlarmRow& r : page.Template().rows) {
        this->Box(r.boxId)->setChecked(true);
        this->SetText(r.editId, "TEXT");
    }
    // Clear empties every edit on the page.
    this->Deliver(WM_CLEAR_PAGE);
    for (const AlarmRow& r : page.Template().rows) {
        EXPECT_EQ(this->Text(r.editId), "") << r.label;
        EXPECT_EQ(this->Box(r.boxId)->isChecked(),
                  !unchecked.at(page.TemplateId()).count(r.channel))
            << r.label;
    }
}

TYPED_TEST(EveryAlarmPage, ItTakesNoMessageBeforeItsWindowIsCreated) {
    TypeParam page;
    const AlarmRow& first = page.Template().rows.front();
    // The pending code is the read code of the template's first row, so a reply would target that
    // row.
    SetCommandCode(19100 + first.channel);
    // Before `Create` both messages return 0 and do nothing.
    EXPECT_EQ(SendText(&page, WM_ALARM_TEXT_REPLY, "1,EARLY"), 0);
    EXPECT_EQ(SendText(&page, WM_CLEAR_PAGE, ""), 0);
    ASSERT_TRUE(page.Create(nullptr));
    // The "EARLY" reply never reaches the edit.
    EXPECT_EQ(page.template Control<QLineEdit>(first.editId)->text(), QString());
    // After `Create`, with the same pending code still set, the reply fills the row.
    SendText(&page, WM_ALARM_TEXT_REPLY, "1,LATE");
    EXPECT_EQ(page.template Control<QLineEdit>(first.editId)->text(), QStringLiteral("LATE"));
}

}  // namespace
