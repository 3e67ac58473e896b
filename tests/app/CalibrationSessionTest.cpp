// The humidity auto calibration in the main window of model 6 and of model 7:
// Disconnect or Clear while a later step waits for its pause.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "controls/DialogPage.h"
#include "link/CommandState.h"
#include "link/Text.h"
#include "support/MainWindowHarness.h"

namespace {

const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "654321"};
const std::string kStep1 = "654321#AD00:100.0,0.000,0.000,1,100.0,0.000#";
const std::string kStep2 = "111111#STATUS#%";
const std::string kStep3 = "654321#AD00:125.0,0.000,0.000,1,100.0,0.000#";

// The analog page the window of a model index created.
CDialogPage* AnalogPage(const MainWindowHarness& h) {
    for (CDialogPage* p : h.dlg->Pages().Of(PageRole::Analog))
        if (p->IsWindowCreated()) return p;
    return nullptr;
}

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
        h.timers.Advance(10);
        EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{});
        EXPECT_EQ(FromQ(page->Control<QLineEdit>(c.upper)->text()), c.disconnect ? "100.0" : "");
        EXPECT_EQ(GetCommandState().m_strLastCommand, written);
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

}  // namespace
