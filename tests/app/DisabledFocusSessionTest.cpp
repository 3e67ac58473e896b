// A widget the program disables while it holds the focus, on a real display:
// the focus goes to the page the widget lives in, never on as a Tab would
// (to the connection panel's port list, where Down picks another port, or to
// the next control of the page). Down, Down and Return then change nothing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "app/StelvarDlg.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/setup/analog/TQ740HSet2Dlg.h"
#include "storage/batch/BatchInitDlg.h"
#include "support/ListCells.h"
#include "support/MainWindowHarness.h"
#include "support/Wait.h"

namespace {

const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "654321"};
const std::string kStatus = "#STA:000041,V1;A00:40;#";
const std::string kStep1 = "654321#AD00:100.0,0.000,0.000,1,100.0,0.000#";
const std::string kStep2 = "111111#STATUS#%";
const std::string kStep3 = "654321#AD00:125.0,0.000,0.000,1,100.0,0.000#";

std::string FocusName() {
    const QWidget* f = QApplication::focusWidget();
    return f ? std::string(f->metaObject()->className()) + " " + FromQ(f->objectName())
             : std::string("none");
}

struct DisabledFocusOnScreen : ::testing::Test {
    explicit DisabledFocusOnScreen(int model = MODEL_VELKOR) : h(false, model) {}
    void SetUp() override {
        if (!PopupsShow()) GTEST_SKIP() << "the focus moves on a real display only";
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(h.Identify(kDevice, kStatus));
        ASSERT_TRUE(ShowActive(h.dlg.get()));
    }
    // The analog page the window of the model index created.
    CDialogPage* AnalogPage() const {
        for (CDialogPage* p : h.dlg->Pages().Of(PageRole::Analog))
            if (p->IsWindowCreated()) return p;
        return nullptr;
    }
    CDialogPage* Show(CDialogPage* page) {
        h.dlg->Sheet()->SetCurSel(h.dlg->Sheet()->IndexOf(page));
        return page;
    }
    // The focus is on the page itself, and the keys that follow stay there:
    // the port list keeps COM1 and Return writes nothing.
    void ExpectFocusOnPageAndKeysIdle(CDialogPage* page, const std::string& where) {
        EXPECT_EQ(QApplication::focusWidget(), page) << where << ": " << FocusName();
        const std::string written = GetCommandState().m_strLastCommand;
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) TypeKey(key);
        EXPECT_EQ(FromQ(h.dlg->Control<QComboBox>(1003)->currentText()), "COM1") << where;
        EXPECT_EQ(GetCommandState().m_strLastCommand, written) << where;
    }
    MainWindowHarness h;
};

// The operator ticks the rows and clicks "Batch Setup": the page disables
// the button under the mouse for the batch.
TEST_F(DisabledFocusOnScreen, TheBatchButtonClickedWithTheMouseLeavesTheFocusOnItsPage) {
    auto* page = dynamic_cast<CBatchInitDlg*>(h.dlg->Pages().First(PageRole::Batch));
    ASSERT_NE(page, nullptr);
    RememberCommand(11005, "654321#SA:3#");
    h.Press(1009);
    ASSERT_EQ(h.dlg->Sheet()->GetCurSel(), h.dlg->Sheet()->IndexOf(page));
    QTest::mouseClick(page->Control<QPushButton>(CBatchInitDlg::IDC_BATCH_SELECT_ALL),
                      Qt::LeftButton);
    h.fake.On("654321#SA:3#").Reply("Set success!");
    auto* batchSetup = page->Control<QPushButton>(CBatchInitDlg::IDC_BATCH_SETUP);
    QTest::mouseClick(batchSetup, Qt::LeftButton);
    ASSERT_FALSE(batchSetup->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), page) << FocusName();

    ASSERT_TRUE(WaitUntil([&] { return !h.fake.Requests().empty() && h.Timer1()->IsActive(); }));
    ASSERT_TRUE(h.AwaitReply());
    for (int t = 0; t < 20 && page->List().Row(0).m_strStatus == kStatusSending; ++t) h.Tick();
    ASSERT_EQ(page->List().Row(0).m_strStatus, "Command Success");
    ASSERT_TRUE(batchSetup->isEnabled());
    ExpectFocusOnPageAndKeysIdle(page, "after the batch");
    EXPECT_EQ(h.fake.Requests(), std::vector<std::string>{"654321#SA:3#"});
}

// Leaving a field of an analog row disables its follower first and enables
// it again when the value is accepted. The Tab that left the field has
// already brought the focus to the follower: an accepted value leaves it
// there, a refused one hands it to the page.
TEST_F(DisabledFocusOnScreen, AFollowerDisabledByTheFieldJustLeftKeepsOrHandsOnTheFocus) {
    using P = CTQ740HSet2Dlg;
    CDialogPage* page = Show(AnalogPage());
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> typed;  // field, text, then Tab
        int follower;
        bool accepted;
    };
    const Case cases[] = {
        {"channel Lower accepted",
         {{P::IDC_ANALOG_UPPER, "10"}, {P::IDC_ANALOG_LOWER, "5"}},
         P::IDC_ANALOG_START_ZERO,
         true},
        {"channel Lower refused",
         {{P::IDC_ANALOG_UPPER, "10"}, {P::IDC_ANALOG_LOWER, "50"}},
         P::IDC_ANALOG_START_ZERO,
         false},
        {"temperature Alert High accepted",
         {{P::IDC_TEMPERATURE_1_ALERT_HIGH, "30"}},
         P::IDC_TEMPERATURE_1_ALERT_LOW,
         true},
        {"temperature Alert High refused",
         {{P::IDC_TEMPERATURE_1_ALERT_HIGH, "300"}},
         P::IDC_TEMPERATURE_1_ALERT_LOW,
         false},
    };
    for (const Case& c : cases) {
        h.boxes.Clear();
        for (const auto& [id, text] : c.typed) {
            auto* edit = page->Control<QLineEdit>(id);
            QTest::mouseClick(edit, Qt::LeftButton);
            ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); })) << c.what << FocusName();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        QWidget* follower = page->Control(c.follower);
        EXPECT_EQ(follower->isEnabled(), c.accepted) << c.what;
        EXPECT_EQ(h.boxes.calls.empty(), c.accepted) << c.what;
        if (c.accepted)
            EXPECT_EQ(QApplication::focusWidget(), follower) << c.what << ": " << FocusName();
        else
            ExpectFocusOnPageAndKeysIdle(page, c.what);
    }
}

// The humidity row of the analog pages is usable only while calibrated. The
// operator works in it when a calibration fails or the adapter is unplugged;
// the page's timer then disables the row under the focus.
struct HumidityRowOnScreen : DisabledFocusOnScreen, ::testing::WithParamInterface<int> {
    HumidityRowOnScreen() : DisabledFocusOnScreen(GetParam()) {}
    struct Ids {
        int actual, mode, alertHigh;
    };
    static Ids PageIds() {
        return GetParam() == MODEL_TQ740_S ? Ids{1238, 1237, 1191} : Ids{1134, 1128, 1132};
    }
    // Starts the calibration with the mouse; the second step waits for the
    // reading.
    void StartCalibration() {
        h.fake.ClearReceived();  // the steps of an earlier calibration are not this one's
        h.fake.On(kStep1).Reply("Set success!");
        h.fake.On(kStep2).NoReply();
        h.fake.On(kStep3).Reply("Set success!");
        page->Control<QLineEdit>(PageIds().actual)->setText(QStringLiteral("50"));
        QTest::mouseClick(page->Control<QPushButton>(1109), Qt::LeftButton);
        h.Pump();
        ASSERT_TRUE(h.AwaitReply());
        h.Tick();
        ASSERT_TRUE(h.fake.WaitForReceived(kStep2));
    }
    void Reading(const std::string& reading) {
        h.fake.Send("#STA:123456,V1;A00:" + reading + ";");
        ASSERT_TRUE(h.Finish());
    }
    void FocusOn(int id) {
        QWidget* w = page->Control(id);
        for (int t = 0; t < 10 && !w->isEnabled(); ++t) h.Tick();
        ASSERT_TRUE(w->isEnabled());
        QTest::mouseClick(w, Qt::LeftButton);
        // A click on a combo opens its list; Escape closes it.
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            ASSERT_TRUE(WaitUntil([&] { return combo->view()->isVisible(); }));
            QTest::keyClick(combo->view(), Qt::Key_Escape);
        }
        ASSERT_TRUE(WaitUntil([&] { return w->hasFocus(); })) << FocusName();
    }
    CDialogPage* page = nullptr;
};

TEST_P(HumidityRowOnScreen, TheRowDisabledUnderTheFocusHandsItToThePage) {
    page = Show(AnalogPage());
    ASSERT_NE(page, nullptr);
    // Alert High is enabled by the start, the mode by the timer.
    for (int id : {PageIds().alertHigh, PageIds().mode}) {
        const std::string where = "calibration failed in " + std::to_string(id);
        ASSERT_NO_FATAL_FAILURE(StartCalibration());
        ASSERT_NO_FATAL_FAILURE(FocusOn(id));
        ASSERT_NO_FATAL_FAILURE(Reading("0"));  // refused
        ASSERT_FALSE(GetDeviceProfile().m_bHumidityCalibrated) << where;
        h.Tick(5);
        ASSERT_FALSE(page->Control(id)->isEnabled()) << where;
        ExpectFocusOnPageAndKeysIdle(page, where);
    }
    ASSERT_NO_FATAL_FAILURE(StartCalibration());
    ASSERT_NO_FATAL_FAILURE(Reading("40"));
    ASSERT_TRUE(h.fake.WaitForReceived(kStep3));
    ASSERT_TRUE(h.Finish());
    ASSERT_TRUE(GetDeviceProfile().m_bHumidityCalibrated);
    ASSERT_NO_FATAL_FAILURE(FocusOn(PageIds().mode));
    h.fake.CloseMaster();
    ASSERT_TRUE(WaitUntil([] { return g_pComPort == nullptr; }, 3000));
    h.Tick(5);
    ASSERT_FALSE(page->Control(PageIds().mode)->isEnabled());
    ExpectFocusOnPageAndKeysIdle(page, "unplugged");
}

INSTANTIATE_TEST_SUITE_P(AnalogPages, HumidityRowOnScreen,
                         ::testing::Values(MODEL_VELKOR, MODEL_TQ740_S));

}  // namespace
