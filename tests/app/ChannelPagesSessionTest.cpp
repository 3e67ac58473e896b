// The digital, relay and power-meter pages in the main window: what the
// status reply and the read buttons bring to them, on the Velkor and on the P.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <functional>

#include "app/StelvarDlg.h"
#include "controls/ListCtrlComboBox.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/FileIo.h"
#include "link/Send.h"
#include "pages/models/power_meter/PowerMeterDlg.h"
#include "pages/setup/device_setup/TQ740HSet1Dlg.h"
#include "pages/setup/digital/TQ740HSet3Dlg.h"
#include "pages/setup/relay/TQ740HSet4Dlg.h"
#include "storage/batch/BatchInitDlg.h"
#include "support/FileDialogAnswers.h"
#include "support/ListCells.h"
#include "support/MainWindowHarness.h"

namespace {

using Strings = std::vector<std::string>;

// The third field is the password the read commands go out under (111111#...), and the fourth is
// the one the recorded setup commands carry (654321#...).
const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "654321"};
// The identifying status reply that SetUp sends, and that the on-screen test sends again to answer
// a held Status. Its station 000041 matches kDevice.
const std::string kStatus = "#STA:000041;A00:12.5;K01:00000;O01:10;#";
// Block 1 as a device sends it, with the power meters' field.
const std::string kBlock1 =
    "#STC1:000041;TM:2612151030;PS:111111,654321;SA:5;RB:1111;OUT1:0005;OUT2:0010;#";

// Returns the first page registered for the role, cast to Page. It gives null when no page has
// that role or the first one is of another type, so callers assert on the result before use.
template <class Page>
Page* PageOf(const MainWindowHarness& h, PageRole role) {
    const std::vector<CDialogPage*> pages = h.dlg->Pages().Of(role);
    return pages.empty() ? nullptr : dynamic_cast<Page*>(pages.front());
}

// Each test starts with the device in the phone book, the port connected and the device identified
// by kStatus. The model passed in decides which pages the main window builds.
struct ChannelPages : ::testing::Test {
    // The false goes to the harness argument that ModemConversation sets to true, so these tests
    // talk without the modem.
    explicit ChannelPages(int model = MODEL_VELKOR) : h(false, model) {}
    void SetUp() override {
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(h.Identify(kDevice, kStatus));
    }
    // Titles keep the padding spaces the pages give them, so the expectations compare them with
    // those spaces.
    std::string CurrentTitle() const {
        return h.dlg->Sheet()->GetTitle(h.dlg->Sheet()->GetCurSel());
    }
    // Scripts the fake to answer block 1's read with kBlock1 and presses 1006. A failed ASSERT
    // here returns from this helper only, and the calling test goes on.
    void ReadBlock1() {
        h.fake.On("111111#CHEACK1#").Reply(kBlock1);
        h.Press(1006);
        ASSERT_TRUE(h.Finish());
        ASSERT_EQ(h.ResultText(), "Command Success");
    }
    MainWindowHarness h;
};

// The status reply from SetUp filled the digital input list, and clicking a mode cell opens the
// mode editor over it.
TEST_F(ChannelPages, TheStatusReplyFillsTheDigitalListAndAClickOpensTheModes) {
    auto* digital = PageOf<CTQ740HSet3Dlg>(h, PageRole::Digital);
    ASSERT_NE(digital, nullptr);
    h.dlg->Sheet()->SetCurSel(h.dlg->Sheet()->IndexOf(digital));
    EXPECT_EQ(CurrentTitle(), " Digital Channel ");
    QTableView* list = digital->InputList();
    ASSERT_EQ(list->model()->rowCount(), 9);
    EXPECT_EQ(CellOf(list, 0, 1), "Power Source");
    // After the click on row 2, column 2, the editor must be shown, bound to row 2, and lie over
    // that cell's on-screen rectangle.
    ClickCell(list, 2, 2);
    ASSERT_FALSE(digital->ModeEditor()->isHidden());
    EXPECT_EQ(digital->ModeEditor()->Row(), 2);
    EXPECT_TRUE(
        list->visualRect(list->model()->index(2, 2)).intersects(digital->ModeEditor()->geometry()));
}

TEST_F(ChannelPages, ReadingBlockThreeShowsTheRelayPage) {
    // COUT1 carries a bit string and COUT2 is empty. Both go into the command records shown below.
    h.fake.On("111111#CHEACK3#").Reply("#STC3:COUT1:10000000000000001000000000;COUT2:;#");
    h.Press(1008);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(CurrentTitle(), "  Relay Output  ");
    auto* relay = PageOf<CTQ740HSet4Dlg>(h, PageRole::Relay);
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(CellOf(relay->Overview(), 2, 2), "1");  // Humidity under Relay_1
    // The COUT1 bits come back unchanged as OC1 under setup password 654321, and the empty COUT2
    // gives "OC2:" with nothing after it.
    EXPECT_EQ(g_CommandRecords.at(14013), "654321#OC1:10000000000000001000000000#");
    EXPECT_EQ(g_CommandRecords.at(14023), "654321#OC2:#");
}

TEST_F(ChannelPages, TheVelkorNeverKeepsThePowerMeterCommand) {
    ReadBlock1();
    // kBlock1 still carries RB:1111, but on this model no CODE_POWER_METER record is made.
    // OUT1:0005 is recorded as OT1:0005 instead.
    EXPECT_EQ(g_CommandRecords.count(CODE_POWER_METER), 0u);
    EXPECT_EQ(g_CommandRecords.at(14012), "654321#OT1:0005#");  // the relay page read it

    auto* batch = PageOf<CBatchInitDlg>(h, PageRole::Batch);
    ASSERT_NE(batch, nullptr);
    h.Press(1009);
    ASSERT_GT(batch->List().Count(), 0);
    // No batch row may carry the RB command that was not recorded.
    for (int row = 0; row < batch->List().Count(); ++row)
        EXPECT_EQ(batch->List().Row(row).m_strCommand.find("#RB:"), std::string::npos);

    FileDialogAnswers dialogs;
    const std::string path = h.Folder() + "/session.cfg";
    // Queues the path that the next file dialog returns, so the save below writes there without
    // asking.
    dialogs.AnswerNext(path);
    batch->OnSaveConfigFile();
    std::string saved;
    int err = 0;
    ASSERT_TRUE(ReadWholeFile(path, saved, err)) << err;
    // The saved file names each command by its record code in a COM attribute. Record 14012 from
    // the block read appears there, and 17001 does not.
    EXPECT_NE(saved.find("COM=\"14012\""), std::string::npos);
    EXPECT_EQ(saved.find("COM=\"17001\""), std::string::npos);
}

// The same fixture, built for the P model, whose window has the power meter page.
struct PowerMeterModel : ChannelPages {
    PowerMeterModel() : ChannelPages(MODEL_TQ740_P) {}
};

// On the P, block 1's RB field fills the meter list and is recorded. Return and Escape on the list
// must neither close the window nor undo the values.
TEST_F(PowerMeterModel, BlockOneFillsThePowerMetersAndKeysStayOnThePage) {
    auto* meter = PageOf<CPowerMeterDlg>(h, PageRole::PowerMeter);
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(meter->IsWindowCreated());
    ReadBlock1();
    // RB:1111 has four 1s, and each gives one meter whose column 2 reads "Enable".
    EXPECT_EQ(ColumnOf(meter->MeterList(), 2), Strings(4, "Enable"));
    EXPECT_EQ(g_CommandRecords.at(CODE_POWER_METER), "654321#RB:1111#");

    // The window is shown so the visibility checks below can fail. A window that was never shown
    // always reports itself hidden.
    h.dlg->show();
    h.dlg->Sheet()->SetCurSel(h.dlg->Sheet()->IndexOf(meter));
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(meter->MeterList(), &press);
    }
    EXPECT_TRUE(h.dlg->isVisible());
    EXPECT_TRUE(meter->isVisible());
    EXPECT_EQ(ColumnOf(meter->MeterList(), 2), Strings(4, "Enable"));
}

// The focus moves as on a desktop only on a real display.
struct ChannelPagesOnScreen : ChannelPages {
    void SetUp() override {
        // Skipping before the base SetUp leaves the test without a connection as well as without a
        // body.
        if (!PopupsShow()) GTEST_SKIP() << "the focus moves on a real display only";
        ChannelPages::SetUp();
        // Focus follows clicks and keys only in the active window, so the run stops if the window
        // cannot be made active.
        ASSERT_TRUE(ShowActive(h.dlg.get()));
    }
};

// The operator presses Status and works on a page until the reply shows
// Data Record: the keys that follow stay on the pages, never reach the port
// list nor press "#1".
TEST_F(ChannelPagesOnScreen, ThePageAReplyShowsTakesTheFocusFromThePageItHides) {
    auto* digital = PageOf<CTQ740HSet3Dlg>(h, PageRole::Digital);
    auto* setup = PageOf<CTQ740HSet1Dlg>(h, PageRole::DeviceSetup);
    CDialogPage* record = h.dlg->Pages().First(PageRole::DataRecord);
    ASSERT_TRUE(digital && setup && record);
    // The where field labels failure messages, page is the tab selected before Status, and focus
    // puts the focus inside that page.
    struct Case {
        const char* where;
        CDialogPage* page;
        std::function<void()> focus;
    };
    const Case cases[] = {
        {"the mode editor", digital, [&] { ClickCell(digital->InputList(), 2, 2); }},
        {"the station ID", setup,
         [&] {
             QTest::mouseClick(setup->Control<QLineEdit>(CTQ740HSet1Dlg::IDC_STATION_ID),
                               Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        h.dlg->Sheet()->SetCurSel(h.dlg->Sheet()->IndexOf(c.page));
        // No reply keeps Status running while the focus is moved. The reply is sent by hand
        // further on.
        h.fake.On("111111#STATUS#").NoReply();
        h.Press(1010);
        // Waiting for the send makes sure the command is in flight before the focus moves.
        ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#")) << c.where;
        c.focus();
        ASSERT_TRUE(c.page->isAncestorOf(QApplication::focusWidget())) << c.where;
        h.fake.Send(kStatus);
        ASSERT_TRUE(h.Finish()) << c.where;
        ASSERT_EQ(CurrentTitle(), "  Data Record  ") << c.where;
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == record || record->isAncestorOf(focus))
            << c.where << ": " << (focus ? focus->metaObject()->className() : "none");
        EXPECT_TRUE(digital->ModeEditor()->isHidden()) << c.where;
        // Down, Down would move the port list off COM1 if the focus had landed there. Return on
        // the tab bar would press "#1" and send a new command, so the next two checks catch each
        // case.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) TypeKey(key);
        EXPECT_EQ(FromQ(h.dlg->Control<QComboBox>(1003)->currentText()), "COM1") << c.where;
        EXPECT_EQ(GetCommandState().m_strLastCommand, "111111#STATUS#") << c.where;
        // Cleared so the next case's wait sees only its own send.
        h.fake.ClearReceived();
    }
}

TEST_F(ChannelPagesOnScreen, AFocusOutsideThePageItHidesStaysWhereItIs) {
    h.fake.On("111111#STATUS#").Reply(kStatus);
    h.Press(1010);
    auto* status = h.dlg->Control<QPushButton>(1010);
    // Pressing Status leaves the focus on that button, which lies outside every page. That is the
    // starting point this test needs.
    ASSERT_TRUE(status->hasFocus());
    ASSERT_TRUE(h.Finish());
    ASSERT_EQ(CurrentTitle(), "  Data Record  ");
    EXPECT_TRUE(status->hasFocus());
}

TEST_F(ChannelPagesOnScreen, ATabClickedWithTheEditorOpenTakesTheFocusToItsPage) {
    auto* digital = PageOf<CTQ740HSet3Dlg>(h, PageRole::Digital);
    CDialogPage* setup = h.dlg->Pages().First(PageRole::DeviceSetup);
    h.dlg->Sheet()->SetCurSel(h.dlg->Sheet()->IndexOf(digital));
    ClickCell(digital->InputList(), 2, 2);
    ASSERT_FALSE(digital->ModeEditor()->isHidden());
    QTabBar* tabs = h.dlg->Sheet()->TabBar();
    // Tab 0 is Device Setup, clicked while the mode editor still holds the focus.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    ASSERT_EQ(CurrentTitle(), "    Device Setup   ");
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == setup || setup->isAncestorOf(focus))
        << (focus ? focus->metaObject()->className() : "none");
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) TypeKey(key);
    EXPECT_EQ(FromQ(h.dlg->Control<QComboBox>(1003)->currentText()), "COM1");
    EXPECT_EQ(GetCommandState().m_strLastCommand, "111111#STATUS#");
}

// The widget that had the focus goes away under it: a main tab clicked with
// the editor open, the Stop button pressed with the mouse and then hidden by
// the command's end. The keys that follow stay off the connection panel
// ("COM3") and the tab bar (where Enter presses "#1").
TEST_F(ChannelPagesOnScreen, AWidgetHiddenWithTheFocusHandsItToTheShownTab) {
    auto* digital = PageOf<CTQ740HSet3Dlg>(h, PageRole::Digital);
    ASSERT_NE(digital, nullptr);
    QTabBar* mainTabs = h.dlg->Control<QTabBar>(1060);
    auto* stop = h.dlg->Control<QPushButton>(1087);
    auto* dataLog = h.dlg->Control<QWidget>(1165);
    // Builds the failure text from the focused widget's class and object name, or "none".
    auto focusName = [] {
        QWidget* f = QApplication::focusWidget();
        return f ? std::string(f->metaObject()->className()) + " " + FromQ(f->objectName())
                 : std::string("none");
    };

    // The "Data Logs   " tab clicked while the mode editor is open.
    h.dlg->Sheet()->SetCurSel(h.dlg->Sheet()->IndexOf(digital));
    ClickCell(digital->InputList(), 2, 2);
    ASSERT_FALSE(digital->ModeEditor()->isHidden());
    // Tab 2 is "Data Logs   ", and the harness widget 1165 must now be visible.
    QTest::mouseClick(mainTabs, Qt::LeftButton, {}, mainTabs->tabRect(2).center());
    ASSERT_TRUE(dataLog->isVisible());
    EXPECT_TRUE(QApplication::focusWidget() == dataLog ||
                dataLog->isAncestorOf(QApplication::focusWidget()))
        << focusName();
    // (Enter in the log presses the window's default button, as anywhere
    // outside a page.)
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down}) TypeKey(key);
    // Only Down is typed here: the check is that the port list kept COM1, so the focus did not
    // fall onto it.
    EXPECT_EQ(FromQ(h.dlg->Control<QComboBox>(1003)->currentText()), "COM1");

    // Back on the sheet, Stop clicked while a command waits for its reply.
    QTest::mouseClick(mainTabs, Qt::LeftButton, {}, mainTabs->tabRect(1).center());
    h.fake.On("111111#STATUS#").NoReply();
    h.Press(1010);
    ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
    // One tick before the click and another after it. The second must end the command as a
    // time-out, which hides Stop while Stop has the focus.
    h.Tick();
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_TRUE(stop->hasFocus());
    h.Tick();
    ASSERT_EQ(h.ResultText(), "Command Time Out");
    ASSERT_TRUE(stop->isHidden());
    // The page of the sheet's selected tab. The focus hidden with Stop must land in it.
    QWidget* shown = h.dlg->Sheet()->GetPage(h.dlg->Sheet()->GetCurSel());
    EXPECT_TRUE(QApplication::focusWidget() == shown ||
                shown->isAncestorOf(QApplication::focusWidget()))
        << focusName();
    h.fake.ClearReceived();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) TypeKey(key);
    EXPECT_EQ(FromQ(h.dlg->Control<QComboBox>(1003)->currentText()), "COM1");
    // The last command is still Status, so Return pressed no button that sends.
    EXPECT_EQ(GetCommandState().m_strLastCommand, "111111#STATUS#");
}

}  // namespace
