// The humidity auto calibration in the main window of model 6 and of model 7,
// while a later step waits for its pause: Disconnect or Clear end the chain,
// every other command waits as it does for a reply.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "controls/DialogPage.h"
#include "link/Com.h"
#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/Send.h"
#include "link/Text.h"
#include "support/MainWindowHarness.h"
#include "support/Wait.h"

namespace {

const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "654321"};
const std::string kStep1 = "654321#AD00:100.0,0.000,0.000,1,100.0,0.000#";
const std::string kStep2 = "111111#STATUS#%";
const std::string kStep3 = "654321#AD00:125.0,0.000,0.000,1,100.0,0.000#";

// The page of a role that the window of a model index created.
CDialogPage* CreatedPage(const MainWindowHarness& h, PageRole role) {
    for (CDialogPage* p : h.dlg->Pages().Of(role))
        if (p->IsWindowCreated()) return p;
    return nullptr;
}

CDialogPage* AnalogPage(const MainWindowHarness& h) { return CreatedPage(h, PageRole::Analog); }

TEST(CalibrationSession, DisconnectOrClearDuringAPauseDropsTheWaitingStep) {
    struct Case {
        const char* what;
        int model;
        int actual;  // the page's Actual Humidity edit
        int upper;   // its humidity Upper Limit edit
        bool secondPause;
        bool disconnect;  // else Clear
    };
    const Case cases[] = {
        {"model 6, first pause, Disconnect", MODEL_TQ740_S, 1238, 1184, false, true},
        {"model 6, second pause, Disconnect", MODEL_TQ740_S, 1238, 1184, true, true},
        {"model 6, first pause, Clear", MODEL_TQ740_S, 1238, 1184, false, false},
        {"model 6, second pause, Clear", MODEL_TQ740_S, 1238, 1184, true, false},
        {"model 7, first pause, Disconnect", MODEL_VELKOR, 1134, 1130, false, true},
        {"model 7, second pause, Disconnect", MODEL_VELKOR, 1134, 1130, true, true},
        {"model 7, first pause, Clear", MODEL_VELKOR, 1134, 1130, false, false},
        {"model 7, second pause, Clear", MODEL_VELKOR, 1134, 1130, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowHarness h(false, c.model);
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(h.Identify(kDevice, "#STA:000041,V1;A00:40;#"));
        CDialogPage* page = AnalogPage(h);
        ASSERT_NE(page, nullptr);
        h.fake.On(kStep1).Reply("Set success!");
        h.fake.On(kStep2).Reply("#STA:123456,V1;A00:40;");
        h.fake.On(kStep3).Reply("Set success!");

        page->Control<QLineEdit>(c.actual)->setText(QStringLiteral("50"));
        page->Control<QPushButton>(1109)->click();
        h.Pump();
        std::vector<std::string> line = {kStep1};
        ASSERT_TRUE(h.AwaitReply());
        if (c.secondPause) {
            h.Tick();
            line.push_back(kStep2);
            ASSERT_TRUE(h.AwaitReply());
        }
        h.Press(c.disconnect ? 1004 : 1011);
        const std::string written = GetCommandState().m_strLastCommand;
        const int code = GetCommandState().m_nCommandCode;
        h.timers.Advance(10);
        EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{});
        EXPECT_EQ(FromQ(page->Control<QLineEdit>(c.upper)->text()), c.disconnect ? "100.0" : "");
        EXPECT_EQ(GetCommandState().m_strLastCommand, written);
        EXPECT_EQ(GetCommandState().m_nCommandCode, code);
        EXPECT_EQ(g_CommandRecords.count(c.model == MODEL_TQ740_S ? 12102 : 12002), 0u);
        EXPECT_EQ(GetDeviceProfile().m_bHumidityCalibrated, !c.disconnect);

        // The Status button's query is the next thing on the line.
        h.Tick();
        if (c.disconnect) h.Connect();
        h.fake.On("111111#STATUS#").Reply("#STA:000041,V1;A00:40;#");
        h.Press(1010);
        ASSERT_TRUE(h.Finish());
        line.push_back("111111#STATUS#");
        EXPECT_EQ(h.fake.Requests(), line);
        EXPECT_EQ(h.ResultText(), "Command Success");
        EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{});
    }
}

struct Model {
    int model;
    int actual;  // the page's Actual Humidity edit
    int upper;   // its humidity Upper Limit edit
    int finalCode;
};
const Model kModels[] = {{MODEL_TQ740_S, 1238, 1184, 12102}, {MODEL_VELKOR, 1134, 1130, 12002}};

// With an "L:" total, as the modem link needs it.
const std::string kStatusReply = "#STA:0000041;L:0010;A00:40;#";

// A window of its own with the device identified. The logger's replies are
// handed to the window as the receive thread does after the pause that ends
// a burst, so that no step waits on that pause.
struct PauseSession {
    PauseSession(const Model& model, bool modem) : m(model), modem(modem), h(modem, model.model) {
        h.fake.SetModemMode(false);  // the replies come from the test
        h.AddDevice(kDevice);
        h.Connect();
        h.SelectDevice(kDevice.m_strID);
        EXPECT_TRUE(h.fake.WaitForReceived(Framed("111111#STATUS#")));
        Receive(kStatusReply);
        h.Tick();
        h.fake.ClearReceived();
    }

    std::string Framed(const std::string& text) const {
        return modem ? WrapForModem(kDevice.m_strPhone, text) : text;
    }
    void Receive(const std::string& reply) { SendText(h.dlg.get(), WM_COM_RECEIVED, reply); }
    // Starts the calibration and answers its steps up to the first or the
    // second pause; line: what the logger got. False when a step did not go
    // out.
    bool ReachThePause(bool secondPause) {
        page = AnalogPage(h);
        page->Control<QLineEdit>(m.actual)->setText(QStringLiteral("50"));
        page->Control<QPushButton>(1109)->click();
        h.Pump();
        line = Framed(kStep1);
        if (!h.fake.WaitForReceived(line)) return false;
        Receive("Set success!");
        if (!secondPause) return true;
        h.timers.Advance(10);
        line += Framed(kStep2);
        if (!h.fake.WaitForReceived(line)) return false;
        h.Pump();
        Receive(kStatusReply);
        return true;
    }

    const Model& m;
    const bool modem;
    MainWindowHarness h;
    CDialogPage* page = nullptr;
    std::string line;
};

using Action = std::function<void(MainWindowHarness&)>;

// What the operator presses while a step waits, and the refusal it gets.
struct Command {
    const char* what;
    Action press;
    const char* refusal;
    bool modem = false;
    Action before = {};  // what the operator did before the calibration
};

// The command is pressed in the first or the second pause, then the chain
// runs to its end.
void PressDuringAPause(const Model& m, bool secondPause, const Command& c) {
    PauseSession s(m, c.modem);
    MainWindowHarness& h = s.h;
    if (c.before) c.before(h);
    h.boxes.Clear();
    ASSERT_TRUE(s.ReachThePause(secondPause)) << s.h.fake.Received();

    c.press(h);
    EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{c.refusal});
    h.boxes.Clear();
    h.timers.Advance(10);
    EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{});
    const std::string next = s.Framed(secondPause ? kStep3 : kStep2);
    ASSERT_TRUE(h.fake.WaitForReceived(next));
    EXPECT_EQ(h.fake.Received(), s.line + next);
    s.line += next;

    // The chain goes on to its end.
    h.Pump();
    if (!secondPause) {
        s.Receive(kStatusReply);
        h.timers.Advance(10);
        s.line += s.Framed(kStep3);
        ASSERT_TRUE(h.fake.WaitForReceived(s.line));
        h.Pump();
    }
    EXPECT_EQ(FromQ(s.page->Control<QLineEdit>(m.upper)->text()), "125.0");
    s.Receive("Set success!");
    h.Tick();
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(h.fake.Received(), s.line);
    EXPECT_EQ(g_CommandRecords.count(m.finalCode), 1u);
    EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{});
}

// While a later step waits for its pause, the step before it is still in
// progress: whatever the operator presses is refused as while a reply is
// awaited, and the step then goes out alone.
struct CalibrationPause : ::testing::TestWithParam<int> {};  // an index into kModels

TEST_P(CalibrationPause, NoOtherCommandGoesOut) {
    const Model& m = kModels[GetParam()];
    auto button = [](int id) { return [id](MainWindowHarness& h) { h.Press(id); }; };
    auto onPage = [](PageRole role, int id) {
        return [role, id](MainWindowHarness& h) {
            CreatedPage(h, role)->Control<QPushButton>(id)->click();
            h.Pump();
        };
    };
    const char* const kWindow = "Command is Progress , Don't Disconnect!";
    const char* const kPage = "Command is in progress...";
    const Command commands[] = {
        {"Status", button(1010), kWindow},
        {"#1", button(1006), kWindow},
        {"Batch", button(1009), kWindow},
        {"device selection", [](MainWindowHarness& h) { h.SelectDevice(kDevice.m_strID); },
         "Command is in progress"},
        {"the calibration again", onPage(PageRole::Analog, 1109), kPage},
        {"Device Setup's station ID", onPage(PageRole::DeviceSetup, 1005), kPage},
        {"the relay's on/off", onPage(PageRole::Relay, 1006), kPage},
        {"Batch Setup with a row ticked", onPage(PageRole::Batch, 1008), kPage, false,
         [](MainWindowHarness& h) {
             RememberCommand(11005, "654321#SA:3#");
             h.Press(1009);  // the batch page, every row ticked
         }},
        {"M test", button(1009), kPage, true},
    };
    for (bool secondPause : {false, true})
        for (const Command& c : commands) {
            SCOPED_TRACE(::testing::Message()
                         << "model " << m.model << (secondPause ? ", second" : ", first")
                         << " pause, " << c.what);
            PressDuringAPause(m, secondPause, c);
        }
}

INSTANTIATE_TEST_SUITE_P(BothModels, CalibrationPause, ::testing::Values(0, 1));

// Disconnect during a pause ends the chain at once: after Connect the next
// command goes out before the pause would have passed, and the step never.
TEST(CalibrationSession, DisconnectEndsTheWaitAtOnce) {
    for (const Model& m : kModels)
        for (bool secondPause : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "model " << m.model << (secondPause ? ", second" : ", first")
                         << " pause");
            PauseSession s(m, false);
            ASSERT_TRUE(s.ReachThePause(secondPause)) << s.h.fake.Received();
            s.h.Press(1004);
            s.h.Connect();
            s.h.Press(1010);
            EXPECT_EQ(s.h.boxes.Texts(), std::vector<std::string>{});
            s.h.timers.Advance(10);
            const std::string line = s.line + "111111#STATUS#";
            ASSERT_TRUE(s.h.fake.WaitForReceived(line));
            s.Receive(kStatusReply);
            s.h.Tick();
            EXPECT_EQ(s.h.ResultText(), "Command Success");
            EXPECT_EQ(s.h.fake.Received(), line);
        }
}

// The line hangs up during a pause: the page's chain ends its own wait. The
// Status button then passes its check (its write fails quietly) and the step
// never overwrites what it stored.
TEST(CalibrationSession, AHangUpEndsTheWait) {
    for (const Model& m : kModels)
        for (bool secondPause : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "model " << m.model << (secondPause ? ", second" : ", first")
                         << " pause");
            PauseSession s(m, false);
            ASSERT_TRUE(s.ReachThePause(secondPause)) << s.h.fake.Received();
            s.h.fake.CloseMaster();
            ASSERT_TRUE(WaitUntil([] { return g_pComPort == nullptr; }, 3000));
            EXPECT_FALSE(GetCommandState().InProgress());
            s.h.Press(1010);
            s.h.timers.Advance(10);
            EXPECT_EQ(s.h.boxes.Texts(), std::vector<std::string>{});
            EXPECT_EQ(GetCommandState().m_strLastCommand, "111111#STATUS#");
            EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_STATUS);
            EXPECT_EQ(s.h.fake.Received(), s.line);
            EXPECT_FALSE(GetDeviceProfile().m_bHumidityCalibrated);
        }
}

}  // namespace
