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
#include "storage/batch/BatchInitDlg.h"
#include "support/ListCells.h"
#include "support/MainWindowHarness.h"
#include "support/Wait.h"

namespace {

const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "654321"};
const std::string kStatus = "#STA:000041,V1;A00:40;#";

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

}  // namespace
