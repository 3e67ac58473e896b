// The Analog Channel page in the main window, against the fake logger: "#2"
// fills it, and the humidity auto calibration runs three commands, each
// started from the reply to the one before.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "controls/DialogPage.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/setup/analog/HumidityCalibration.h"
#include "support/MainWindowHarness.h"

namespace {

// Drives the Analog Channel page through the main window harness and a fake logger that answers
// only the commands registered with On. SetUp connects, identifies the device and keeps the analog
// page whose window was created. Start types the actual humidity and clicks calibrate, which sends
// step 1. Each later step goes out only after Next lets the previous reply be handled and ticks
// timer 1, so a test decides when a reply is read. The tests check what reached the logger, the
// profile's calibrated flag, the saved actual humidity, g_CommandRecords and any message boxes.
const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "654321"};
// Step 1 writes AD00 with first field 100.0; step 3 repeats this command with only that first
// field changed.
const std::string kStep1 = "654321#AD00:100.0,0.000,0.000,1,100.0,0.000#";
// The trailing % is part of the calibration's status query, unlike the Status button's
// "111111#STATUS#" used below.
const std::string kStep2 = "111111#STATUS#%";
// The box text expected whenever the status reply carries an unusable reading, under the caption
// Error.
const char kFailure[] =
    "Calibration Actual Humidity error.\nPlease check the Humidity hardware is connected "
    "correctly.";

class AnalogSession : public ::testing::Test {
protected:
    void SetUp() override {
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(h.Identify(kDevice, "#STA:000041;A00:1;#"));
        // Of the two analog pages the window holds, model 7's is the one created.
        for (CDialogPage* p : h.dlg->Pages().Of(PageRole::Analog))
            if (p->IsWindowCreated()) page = p;
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->TemplateId(), 165u);
        // Every test starts uncalibrated, so a set flag afterwards comes from the test's own
        // steps.
        ASSERT_FALSE(GetDeviceProfile().m_bHumidityCalibrated);
    }

    QLineEdit* Edit(int id) const { return page->Control<QLineEdit>(id); }
    std::string Text(int id) const { return FromQ(Edit(id)->text()); }
    // Actual humidity typed, then the calibration button.
    void Start(const char* actual) {
        Edit(1134)->setText(QString::fromLatin1(actual));
        page->Control<QPushButton>(1109)->click();
        // Pump lets the click's handler run before the test checks its effects.
        h.Pump();
    }
    // The logger's answers to the three steps.
    void AnswerTheChain(const std::string& status, const std::string& step3) {
        // Step 3 depends on the actual humidity, so each test passes its own expected command.
        h.fake.On(kStep1).Reply("Set success!");
        h.fake.On(kStep2).Reply(status);
        h.fake.On(step3).Reply("Set success!");
    }
    // The next command's reply is handled and timer 1 starts its transaction.
    void Next() {
        // Fails the test if no reply is handled, before the tick would start the next command.
        ASSERT_TRUE(h.AwaitReply());
        h.Tick();
    }

    MainWindowHarness h;
    CDialogPage* page = nullptr;
};

TEST_F(AnalogSession, HashTwoShowsThePageAndFillsIt) {
    h.dlg->Sheet()->SetCurSel(0);  // Device Setup in front
    h.fake.On("111111#CHEACK2#")
        .Reply(
            "#STC2:AD00:100.0,0.000,0.000,1,80.00,20.00;AD01:10.00,0.000,0.000,2,9.000,1.000;"
            "AD13:1,30.00,-5.00;#");
    // Button 1007 sends "111111#CHEACK2#" and brings the Analog Channel tab forward before the
    // reply is handled.
    h.Press(1007);
    EXPECT_EQ(h.dlg->Sheet()->GetCurSel(), 1);
    EXPECT_EQ(h.dlg->Sheet()->GetTitle(1), "   Analog Channel   ");
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    // 1130 shows humidity's first field from AD00, and 1135 the first temperature's alert high
    // from AD13.
    EXPECT_EQ(Text(1130), "100.0");
    EXPECT_EQ(Text(1135), "30.00");
    const auto* list = page->Control<QTableView>(1127);
    ASSERT_EQ(list->model()->rowCount(), 6);
    EXPECT_EQ(list->model()->index(0, 1).data().toString(),
              QStringLiteral("Capture & Alert Enable"));
    // The page remembers the same command under 12006 that the reply test expects from ReadBlock2.
    EXPECT_EQ(g_CommandRecords.at(12006), "654321#AD01:10.00,0.000,0.000,2,9.000,1.000#");
}

TEST_F(AnalogSession, ThreeStepsSetTheUpperLimit) {
    const std::string step3 = "654321#AD00:50.00,0.000,0.000,1,100.0,0.000#";
    AnswerTheChain("#STA:123456,V1;A00:100;", step3);
    Start("50");
    // The flag is set when the chain starts, before any reply, and the typed value is saved in
    // g_strActualHumidityHSet2_1.
    EXPECT_TRUE(GetDeviceProfile().m_bHumidityCalibrated);
    EXPECT_EQ(g_strActualHumidityHSet2_1, "50");
    EXPECT_TRUE(h.fake.WaitForReceived(kStep1));
    // Step 1 is sent but not remembered under 12000.
    EXPECT_EQ(g_CommandRecords.count(12000), 0u);

    Next();
    EXPECT_TRUE(h.fake.WaitForReceived(kStep1 + kStep2));
    Next();
    // With the status reply "A00:100" and 50 typed, step 3 carries 50.00 as AD00's first field, in
    // the five-character form.
    EXPECT_TRUE(h.fake.WaitForReceived(kStep1 + kStep2 + step3));
    EXPECT_EQ(Text(1130), "50.00");
    EXPECT_EQ(g_CommandRecords.at(12002), step3);
    // Only step 3 is remembered, under 12002; nothing goes under 12001.
    EXPECT_EQ(g_CommandRecords.count(12001), 0u);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_TRUE(GetDeviceProfile().m_bHumidityCalibrated);
    // No box at all: every step of the chain succeeded.
    EXPECT_TRUE(h.boxes.calls.empty());
}

TEST_F(AnalogSession, TheActualHumidityAsTheStatusReplyFindsItCounts) {
    const std::string step3 = "654321#AD00:60.00,0.000,0.000,1,100.0,0.000#";
    AnswerTheChain("#STA:123456,V1;A00:100;", step3);
    Start("50");
    Next();
    // Changed while the status query is out: the reply is handled only when
    // the test lets the events run again.
    Edit(1134)->setText(QStringLiteral("60"));
    Next();
    EXPECT_TRUE(h.fake.WaitForReceived(kStep1 + kStep2 + step3));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(g_CommandRecords.at(12002), step3);
    // Step 3 takes the field's text at the time the reply is handled, 60, while the saved actual
    // humidity keeps the 50 from the start.
    EXPECT_EQ(g_strActualHumidityHSet2_1, "50");
}

TEST_F(AnalogSession, AFailedReadingSendsNothingMore) {
    struct Case {
        const char* status;
        bool box;
    };
    const Case cases[] = {
        {"#STA:123456,V1;A00:25;", true},  // 200 is above 170
        {"#STA:123456,V1;A00:0;", true},
        {"#STA:123456,V1;A00:-3;", true},
        {"#STA:123456,V1;A00:;", true},
        {"#STA:123456,V1;A01:100;", false},  // no reading: the flag goes quietly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The harness is shared across the loop, so each case clears the received log and the
        // boxes first.
        h.fake.ClearReceived();
        h.boxes.Clear();
        h.fake.On(kStep1).Reply("Set success!");
        h.fake.On(kStep2).Reply(c.status);
        Start("50");
        Next();
        // Only steps 1 and 2 run. After a bad or missing reading the chain sends nothing more.
        ASSERT_TRUE(h.Finish());
        // The Status button's query comes next on the line: nothing went before it.
        h.fake.On("111111#STATUS#").Reply("#STA:123456,V1;A00:100;");
        // 1010 is the Status button. Its query arriving straight after step 2 shows no step 3 was
        // sent.
        h.Press(1010);
        ASSERT_TRUE(h.fake.WaitForReceived(kStep1 + kStep2 + "111111#STATUS#"));
        EXPECT_EQ(h.fake.Received(), kStep1 + kStep2 + "111111#STATUS#");
        ASSERT_TRUE(h.Finish());
        // Every case clears the flag that Start had set.
        EXPECT_FALSE(GetDeviceProfile().m_bHumidityCalibrated);
        if (c.box) {
            ASSERT_EQ(h.boxes.calls.size(), 1u);
            EXPECT_EQ(h.boxes.calls[0].text, kFailure);
            EXPECT_EQ(h.boxes.calls[0].caption, "Error");
            // A rejected reading also empties the saved actual humidity; without a reading it
            // stays "50".
            EXPECT_EQ(g_strActualHumidityHSet2_1, "");
        } else {
            EXPECT_TRUE(h.boxes.calls.empty());
            EXPECT_EQ(g_strActualHumidityHSet2_1, "50");
        }
        EXPECT_EQ(Text(1130), "100.0");  // the start's default row stays
    }
}

TEST_F(AnalogSession, AFailedFirstStepEndsTheChainWithTheFlagSet) {
    // A failed reply to step 1 ends the chain at once but leaves set the flag that Start set.
    h.fake.On(kStep1).Reply("SET fail!");
    Start("50");
    ASSERT_TRUE(h.Finish());
    h.fake.On("111111#STATUS#").Reply("#STA:123456,V1;A00:100;");
    h.Press(1010);
    ASSERT_TRUE(h.fake.WaitForReceived(kStep1 + "111111#STATUS#"));
    EXPECT_EQ(h.fake.Received(), kStep1 + "111111#STATUS#");
    EXPECT_TRUE(GetDeviceProfile().m_bHumidityCalibrated);
}

TEST_F(AnalogSession, AnEmptyActualHumidityStops) {
    g_strActualHumidityHSet2_1 = "40";
    // Stops before any command: a warning box, the saved value cleared, the flag unset and no
    // command code active.
    Start("");
    ASSERT_EQ(h.boxes.calls.size(), 1u);
    EXPECT_EQ(h.boxes.calls[0].text, "Actual Humidity is empty!");
    EXPECT_EQ(h.boxes.calls[0].caption, kProgramName);
    EXPECT_EQ(h.boxes.calls[0].icon, MbIcon::Warning);
    EXPECT_EQ(g_strActualHumidityHSet2_1, "");
    EXPECT_FALSE(GetDeviceProfile().m_bHumidityCalibrated);
    EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_NONE);
}

}  // namespace
