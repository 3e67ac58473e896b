// The humidity auto calibration's decisions: what each reply leads to and
// the Upper Limit it derives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/PhoneBookEntry.h"
#include "link/Send.h"
#include "pages/setup/analog/HumidityCalibration.h"
#include "support/ManualTimer.h"
#include "support/MessageBoxRecorder.h"
#include "support/SharedStateGuard.h"

namespace {

// The expected Uppers fit actual × 100 ÷ reading: 50/100 gives 50.00, 100/170 gives 58.82, 85/50
// gives 170.0 and 1/170 gives 0.588, each printed in five characters. There is no result when
// either text fails to parse, the reading is not above 0 or is above 170, the actual is not above
// 0, or the Upper would pass 170 (50/25 gives 200).
TEST(HumidityCalibration, UpperLimitFromActualHumidityAndReading) {
    struct Case {
        const char* actual;
        const char* reading;
        std::optional<std::string> upper;
    };
    const Case cases[] = {
        {"50", "100", "50.00"},
        {"50.00", "100", "50.00"},
        {"100", "170", "58.82"},
        {"85", "50", "170.0"},       // at the bound
        {"50", "25", std::nullopt},  // 200 is above 170
        {"50", "0", std::nullopt},   // reading not above 0
        {"50", "-3", std::nullopt},
        {"50", "", std::nullopt},
        {"50", "171", std::nullopt},  // reading above 170
        {"50", "x", std::nullopt},
        {"0", "100", std::nullopt},  // an Upper of 0 calibrates nothing
        {"", "100", std::nullopt},
        {"-5", "100", std::nullopt},
        {"1", "170", "0.588"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalibratedUpper(c.actual, c.reading), c.upper) << c.actual << " / " << c.reading;
}

TEST(HumidityCalibration, EachReplyLeadsToTheNextStep) {
    using A = CalibrationAction;
    // kAnalogCalibrationCodes is compared against sModel's {12100, 12101, 12102}; the tests treat
    // the first code as the set command, the second as the status query and the third as the final
    // row.
    const CalibrationCodes codes = kAnalogCalibrationCodes;
    const CalibrationCodes sModel{12100, 12101, 12102};
    struct Case {
        const char* what;
        CalibrationCodes codes;
        int pending;
        std::string reply;
        int model;
        std::string actual;
        CalibrationStep step;
        bool calibrated = true;  // the chain still runs
    };
    // Under the set code, any reply containing "success" moves to the status query, and anything
    // else stops. Under the status code, model 1 reads A02 and other models read A00. A missing
    // key abandons the chain. A reading that gives no Upper, has no closing ';', or comes with an
    // emptied actual value fails. A matching reading sends the final row with the Upper, for
    // example 50 × 100 ÷ 40 = 125.0. Codes that are not the chain's own, and any chain whose
    // calibrated flag is false, lead to no step.
    const Case cases[] = {
        {"set success", codes, 12000, "Set success!", 7, "50", {A::SendStatusQuery, ""}},
        {"success anywhere", codes, 12000, "xx success", 7, "50", {A::SendStatusQuery, ""}},
        {"set fail", codes, 12000, "SET fail!", 7, "50", {A::None, ""}},
        {"empty reply", codes, 12000, "", 7, "50", {A::None, ""}},
        {"status", codes, 12001, "#STA:123456,V1;A00:100;", 7, "50", {A::SendFinalRow, "50.00"}},
        {"model 1 reads A02",
         codes,
         12001,
         "#STA:1;A00:1;A02:100;",
         1,
         "50",
         {A::SendFinalRow, "50.00"}},
        {"no reading key", codes, 12001, "#STA:123456,V1;A01:100;", 7, "50", {A::Abandon, ""}},
        {"model 1 without A02", codes, 12001, "#STA:1;A00:100;", 1, "50", {A::Abandon, ""}},
        {"reading 25", codes, 12001, "#STA:1;A00:25;", 7, "50", {A::Fail, ""}},
        {"no ; after the reading", codes, 12001, "#STA:1;A00:100", 7, "50", {A::Fail, ""}},
        {"actual emptied", codes, 12001, "#STA:1;A00:100;", 7, "", {A::Fail, ""}},
        {"other code", codes, 12002, "Set success!", 7, "50", {A::None, ""}},
        {"own codes", sModel, 12100, "Set success!", 6, "50", {A::SendStatusQuery, ""}},
        {"own codes ignore others", sModel, 12000, "Set success!", 6, "50", {A::None, ""}},
        {"own codes status", sModel, 12101, "#STA:1;A00:40;", 6, "50", {A::SendFinalRow, "125.0"}},
        // A chain that has ended takes no further step.
        {"ended, set success", codes, 12000, "Set success!", 7, "50", {A::None, ""}, false},
        {"ended, status", codes, 12001, "#STA:1;A00:100;", 7, "50", {A::None, ""}, false},
        {"ended, bad reading", sModel, 12101, "#STA:1;A00:0;", 6, "50", {A::None, ""}, false},
        {"ended, no reading", sModel, 12101, "#STA:1;A01:9;", 6, "50", {A::None, ""}, false},
    };
    // The case's label is streamed into each failure so that a failing case can be found.
    for (const Case& c : cases)
        EXPECT_EQ(NextCalibrationStep(c.codes, c.pending, c.reply, c.model, c.actual, c.calibrated),
                  c.step)
            << c.what;
}

TEST(HumidityCalibration, CommandsAndRows) {
    // The status query is the password followed directly by "#STATUS#%".
    EXPECT_EQ(CalibrationStatusQuery("111111"), "111111#STATUS#%");
    // The default row turns the mode on and sets 100.0 as the Upper. The calibrated row leaves the
    // mode text empty and puts the derived Upper where the default has 100.0.
    EXPECT_EQ(DefaultCalibrationRow(),
              (HumidityRow{"Capture Enable", "100.0", "0.000", "0.000", "100.0", "0.000"}));
    EXPECT_EQ(CalibratedRow("50.00"),
              (HumidityRow{"", "50.00", "0.000", "0.000", "100.0", "0.000"}));
    EXPECT_EQ(kAnalogCalibrationCodes.finalRow, 12002);
    EXPECT_EQ(CalibrationTexts{}.failure,
              "Calibration Actual Humidity error.\nPlease check the Humidity hardware is connected "
              "correctly.");
}

// One page's chain, with the page's part recorded.
struct HumidityCalibrationChain : ::testing::Test {
    // The chain only takes steps while this flag is set, so each test starts as if a calibration
    // were under way.
    HumidityCalibrationChain() {
        g_DeviceProfile.m_bHumidityCalibrated = true;
    }  // a calibration started

    SharedStateGuard m_guard;  // the profile and the command state come back
    // Timers fire only when a test calls Advance, so a test decides exactly when each pause ends.
    ManualTimers timers;
    MessageBoxRecorder boxes;
    // The chain is given this text as the saved actual humidity, and a failure empties it before
    // the error box shows.
    std::string saved = "50";
    std::vector<HumidityRow> written;
    int humiditySends = 0;
    // The first callback records each row the chain writes, and the second counts each humidity
    // send.
    CalibrationChain chain{
        kAnalogCalibrationCodes,
        saved,
        {[this](const HumidityRow& r) { written.push_back(r); }, [this] { ++humiditySends; }}};
};

// A good status reply schedules the calibrated row behind a pause of 10 timer units. Nothing
// happens at 9, the row and a single send happen at 10, and the step never repeats.
TEST_F(HumidityCalibrationChain, TheCalibratedRowShowsAndGoesOutOnceThePauseHasPassed) {
    chain.OnReply(12001, "#STA:1;A00:100;", MODEL_VELKOR, "50");
    timers.Advance(9);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(humiditySends, 0);
    timers.Advance(1);
    EXPECT_EQ(written, std::vector<HumidityRow>{CalibratedRow("50.00")});
    EXPECT_EQ(humiditySends, 1);
    timers.Advance(1000);
    EXPECT_EQ(humiditySends, 1);
    EXPECT_TRUE(boxes.calls.empty());
}

// A step still waiting for its pause belongs to a chain that may end first:
// Clear cancels it; Disconnect and Init clear the calibrated flag.
TEST_F(HumidityCalibrationChain, AStepWaitingForItsPauseIsDroppedWhenTheChainEnds) {
    struct Case {
        const char* what;
        int pending;
        const char* reply;
        bool cancel;  // else the flag is cleared
    };
    const Case cases[] = {
        {"status query, cancelled", 12000, "Set success!", true},
        {"status query, flag cleared", 12000, "Set success!", false},
        {"calibrated row, cancelled", 12001, "#STA:1;A00:100;", true},
        {"calibrated row, flag cleared", 12001, "#STA:1;A00:100;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is set again for each case because the previous case may have cleared it.
        g_DeviceProfile.m_bHumidityCalibrated = true;
        // A pending command is recorded so the test can show that a dropped step never replaced
        // it.
        SetPendingCommand("step before", c.pending, Framing::Device);
        chain.OnReply(c.pending, c.reply, MODEL_VELKOR, "50");
        if (c.cancel)
            chain.Cancel();
        else
            g_DeviceProfile.m_bHumidityCalibrated = false;
        // The timers are advanced well past the 10-unit pause so that a step that was not dropped
        // would have fired.
        timers.Advance(1000);
        EXPECT_EQ(GetCommandState().m_strLastCommand, "step before");
        EXPECT_EQ(GetCommandState().m_nCommandCode, c.pending);
        EXPECT_TRUE(written.empty());
        EXPECT_EQ(humiditySends, 0);
    }
    // The chain of a later calibration runs as before.
    g_DeviceProfile.m_bHumidityCalibrated = true;
    // The chain is reused after the dropped steps, and a new status reply still sends after the
    // usual pause.
    chain.OnReply(12001, "#STA:1;A00:100;", MODEL_VELKOR, "50");
    timers.Advance(10);
    EXPECT_EQ(humiditySends, 1);
    EXPECT_TRUE(boxes.calls.empty());
}

// While a step waits for its pause, the command it continues is still in
// progress: no other command may start until the step goes out or the chain
// ends. The step itself is not held back by its own wait.
TEST_F(HumidityCalibrationChain, AWaitingStepHoldsEveryOtherCommandBack) {
    // A current device is set so that, once no step is waiting, CheckCommandPreconditions has
    // nothing else to refuse.
    g_CurrentDevice = {"000041", "13800138000", "111111", "654321"};
    const std::vector<std::string> refused = {"Command is Progress , Don't Disconnect!"};
    // This records the precondition result at the moment the humidity send fires. Only the
    // calibrated row case whose pause passes reaches the send, which gives the single true.
    std::vector<bool> readyAtTheSend;
    CalibrationChain own{kAnalogCalibrationCodes,
                         saved,
                         {[](const HumidityRow&) {},
                          [&] { readyAtTheSend.push_back(CheckCommandPreconditions()); }}};
    struct Case {
        const char* what;
        int pending;
        const char* reply;
        bool cancel;  // Clear during the pause, else the pause passes
    };
    const Case cases[] = {
        {"status query", 12000, "Set success!", false},
        {"calibrated row", 12001, "#STA:1;A00:100;", false},
        {"status query, cancelled", 12000, "Set success!", true},
        {"calibrated row, cancelled", 12001, "#STA:1;A00:100;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case expects exactly one refusal box, so the recorder is emptied first.
        boxes.Clear();
        own.OnReply(c.pending, c.reply, MODEL_VELKOR, "50");
        timers.Advance(9);
        // One unit before the pause ends, a new command is refused with the in-progress box.
        EXPECT_FALSE(CheckCommandPreconditions());
        EXPECT_EQ(boxes.Texts(), refused);
        if (c.cancel)
            own.Cancel();
        else
            timers.Advance(1);
        EXPECT_TRUE(CheckCommandPreconditions());
        // Once the step has gone out or been cancelled, commands are allowed again and no second
        // box appears.
        EXPECT_EQ(boxes.Texts(), refused);
    }
    EXPECT_EQ(readyAtTheSend, std::vector<bool>{true});
    {
        // A page that goes away takes its waiting step with it.
        CalibrationChain gone{kAnalogCalibrationCodes, saved, {[](const HumidityRow&) {}, [] {}}};
        // This chain is destroyed while its status query still waits, and that must not leave
        // commands blocked.
        gone.OnReply(12000, "Set success!", MODEL_VELKOR, "50");
    }
    EXPECT_TRUE(CheckCommandPreconditions());
}

TEST_F(HumidityCalibrationChain, AFailureIsOverBeforeItsBoxShows) {
    bool calibratedAtTheBox = true;
    std::string savedAtTheBox = "?";
    // The hook runs while the error box is open. It captures the flag and the saved text at that
    // moment, then feeds in another status reply and advances the timers, to show that the ended
    // chain ignores them.
    SetMessageBoxHook([&](const MessageBoxCall& call) {
        boxes.calls.push_back(call);
        calibratedAtTheBox = GetDeviceProfile().m_bHumidityCalibrated;
        savedAtTheBox = saved;
        // Another status reply while the box is open leads nowhere.
        chain.OnReply(12001, "#STA:1;A00:100;", MODEL_VELKOR, "50");
        timers.Advance(100);
        return MbResult::Ok;
    });
    // A reading of 0 gives no Upper, so the chain fails. Before its box shows it has already
    // cleared the flag and emptied the saved text.
    chain.OnReply(12001, "#STA:1;A00:0;", MODEL_VELKOR, "50");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].caption, "Error");
    EXPECT_FALSE(calibratedAtTheBox);
    EXPECT_EQ(savedAtTheBox, "");
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(humiditySends, 0);
}

}  // namespace
