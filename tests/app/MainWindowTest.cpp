/*
 * Tests drive the main window CStelvarDlg and its About box through Qt, checking tab titles and
 * icons, which controls show on each tab, window size and scroll bars per screen, key handling,
 * the command time-out and the context menu. Most tests build and show a window, then find
 * controls by numeric id through Control and read shared state through GetDeviceProfile and
 * GetCommandState. The time-out test instead uses MainWindowHarness, whose fake link can leave a
 * command unanswered and whose Tick advances the window's clock. The key test records message
 * boxes with MessageBoxRecorder so no modal box blocks the run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "app/AboutDlg.h"
#include "app/StelvarDlg.h"
#include "controls/DialogPage.h"
#include "controls/MyTabCtrl.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "res/Resources.h"
#include "storage/phone_book/AddressBook.h"
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/SharedStateGuard.h"

namespace {

// Collects the titles in index order so a whole bar compares in one expectation; the trailing
// spaces in the titles are kept, so the match is exact.
std::vector<std::string> TabTitles(QTabBar* bar) {
    std::vector<std::string> t;
    for (int i = 0; i < bar->count(); ++i) t.push_back(bar->tabText(i).toStdString());
    return t;
}

TEST(MainWindow, StartsOnTheDevicePagesWithModelSeven) {
    CStelvarDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Velkor_Setup");
    EXPECT_EQ(TabTitles(dlg.MainTab()),
              (std::vector<std::string>{"Phone Book  ", "Velkor  ", "Data Logs   "}));
    // Index 1 is the second title, so the window opens on the device pages rather than the phone
    // book.
    EXPECT_EQ(dlg.MainTab()->currentIndex(), 1);
    EXPECT_EQ(dlg.m_nModel, 7);
    EXPECT_EQ(GetDeviceProfile().m_nModel, 7);
    // Version and command code both read -1 before any connection is made.
    EXPECT_EQ(GetDeviceProfile().m_nVersion, -1);
    EXPECT_EQ(GetCommandState().m_nCommandCode, -1);
    EXPECT_TRUE(dlg.Control<QRadioButton>(1001)->isChecked());

    auto* ports = dlg.Control<QComboBox>(1003);
    // The port list is checked at both ends: sixteen entries, COM1 first and COM16 last.
    ASSERT_EQ(ports->count(), 16);
    EXPECT_EQ(ports->itemText(0), "COM1");
    EXPECT_EQ(ports->itemText(15), "COM16");

    // Shown at start: the sheet; hidden: phone book, data log, Buffer Clear,
    // progress, Stop, "M ver".
    EXPECT_TRUE(dlg.Sheet()->isVisible());
    EXPECT_EQ(dlg.Sheet()->GetCurSel(), 0);
    EXPECT_FALSE(dlg.PhoneBookTab()->isVisible());
    // Streaming the id into each expectation names the failing control in the message.
    for (int id : {1165, 1164, 1026, 1087, 1016, 1063, 1068})
        EXPECT_FALSE(dlg.Control(id)->isVisible()) << id;
    for (int id : {1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1014, 1015})
        EXPECT_TRUE(dlg.Control(id)->isVisible()) << id;
    EXPECT_EQ(dlg.Control<QPushButton>(1009)->text(), "Batch");
    EXPECT_TRUE(dlg.Control<QPlainTextEdit>(1165)->toPlainText().startsWith("->["));
    EXPECT_TRUE(
        dlg.Control<QPlainTextEdit>(1165)->toPlainText().contains("]----------------Data logs---"));
}

// Image 1 marks the tab shown, from start-up on.
TEST(MainWindow, TheSelectedMainTabCarriesImageOne) {
    CStelvarDlg dlg;
    dlg.show();
    // Pending events run first, so any icon update posted during show is in place before the icons
    // are compared.
    QCoreApplication::processEvents();
    QTabBar* tabs = dlg.MainTab();
    // Icons are compared as 15 x 15 images, since both sides go through the same pixmap size and
    // QIcon itself cannot be compared.
    auto image = [](const QIcon& icon) { return icon.pixmap(15, 15).toImage(); };
    const QImage plain = image(LoadIcon(IDI_TAB));
    const QImage selected = image(LoadIcon(IDI_TAB_SELECTED));
    // If the two resources gave the same image, the checks below could not tell the marked tab
    // from the others.
    ASSERT_NE(plain, selected);
    auto marked = [&] {
        std::vector<bool> m;
        for (int i = 0; i < tabs->count(); ++i) {
            const QImage shown = image(tabs->tabIcon(i));
            // Every tab must show one of the two icons; anything else fails with its index.
            EXPECT_TRUE(shown == plain || shown == selected) << i;
            m.push_back(shown == selected);
        }
        return m;
    };
    EXPECT_EQ(marked(), (std::vector<bool>{false, true, false}));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false}));
    tabs->setCurrentIndex(2);
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, true}));
}

// A command the logger leaves unanswered times out after 40 s on the direct
// link and after 90 s through the GSM modem, on the window's clock.
TEST(MainWindow, ACommandTimesOutAfterFortySecondsDirectAndNinetyThroughTheModem) {
    const PhoneBookEntry device{"000001", "13800138000", "111111", "222222"};
    struct Case {
        bool modem;
        int seconds;
        const char* stop;  // the Stop button on the first tick
    };
    // Each case builds its own harness, so the modem flag and the fake link start fresh for each
    // run.
    for (const Case& c : {Case{false, 40, "Stop 40"}, Case{true, 90, "Stop 90"}}) {
        SCOPED_TRACE(c.stop);
        MainWindowHarness h(c.modem);
        h.AddDevice(device);
        h.Connect();
        // The status query gets no answer, so only the clock can end the command.
        h.fake.On("111111#STATUS#").NoReply();
        h.SelectDevice("000001");  // the automatic status query
        ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
        h.Tick();
        // The Stop button shows the full time-out in seconds once the first tick has run.
        EXPECT_EQ(h.dlg->Control<QPushButton>(1087)->text().toStdString(), c.stop);
        // Ten ticks make a second: 400 ticks direct, 900 through the modem; the command is still
        // running after them and times out on the next tick.
        h.Tick(c.seconds * 10);  // the whole time-out since the first tick
        EXPECT_EQ(h.ResultText(), "Command in progress");
        h.Tick();
        EXPECT_EQ(h.ResultText(), "Command Time Out");
    }
}

TEST(MainWindow, MainTabsSwitchTheirGroups) {
    CStelvarDlg dlg;
    dlg.show();
    QTabBar* tabs = dlg.MainTab();
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(dlg.PhoneBookTab()->isVisible());
    EXPECT_FALSE(dlg.Sheet()->isVisible());
    // The Data Logs tab hides both the phone book and the sheet and shows the two log controls.
    tabs->setCurrentIndex(2);
    EXPECT_FALSE(dlg.PhoneBookTab()->isVisible());
    EXPECT_FALSE(dlg.Sheet()->isVisible());
    EXPECT_TRUE(dlg.Control(1165)->isVisible());
    EXPECT_TRUE(dlg.Control(1164)->isVisible());
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(dlg.Sheet()->isVisible());
    EXPECT_FALSE(dlg.Control(1165)->isVisible());
    EXPECT_FALSE(dlg.Control(1063)->isVisible());
    EXPECT_FALSE(dlg.Control(1068)->isVisible());
}

TEST(MainWindow, EscapeIsSwallowedAndEnterPressesReadOne) {
    SharedStateGuard guard;
    SharedStateGuard::Start();
    MessageBoxRecorder boxes;
    CStelvarDlg dlg;
    dlg.show();
    // A key the focused control leaves alone reaches the window, which takes
    // Escape: nothing closes, nothing else sees it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once, so acceptance and visibility can be checked on the next line.
    QCoreApplication::sendEvent(&dlg, &escape);
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(boxes.calls.empty());
    // Enter is the default button "#1": its ready check answers.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The recorder captures the box's text, so the modal box never waits for a click.
    QCoreApplication::sendEvent(&dlg, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Before Setup Command ,please Select Device ID!"});
}

TEST(MainWindow, TheWindowFitsTheScreenItStartsOn) {
    struct Case {
        int w, h;
        QSize size;
        int vMax, hMax;  // the scroll bars' ranges; -1: no bar
    };
    // At 1280 x 720 the width is capped at 1024, the height fits the screen and only a vertical
    // bar of range 10 appears; at 800 x 600 both bars appear, with ranges 20 and 25.
    const Case cases[] = {
        {1920, 1080, {1024, 768}, -1, -1}, {1280, 720, {1024, 720}, 10, -1},
        {800, 600, {800, 600}, 20, 25},    {1280, 600, {1024, 600}, 20, -1},
        {1024, 640, {1018, 740}, -1, -1},  // any other screen: as the window was made
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        CStelvarDlg dlg;
        dlg.ApplyScreenLayout(c.w, c.h);
        dlg.show();
        EXPECT_EQ(dlg.size(), c.size);
        // Only the window's own bars are counted, so scroll bars inside child widgets such as the
        // text edits are left out.
        for (QScrollBar* bar : dlg.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
            const int max = bar->orientation() == Qt::Vertical ? c.vMax : c.hMax;
            EXPECT_EQ(bar->isVisible(), max >= 0) << bar->orientation();
            if (max >= 0) {
                EXPECT_EQ(bar->maximum(), max) << bar->orientation();
            }
        }
    }
}

TEST(MainWindow, ScrollingMovesTheContentByTenPixelsALineAndFiftyAPage) {
    CStelvarDlg dlg;
    dlg.ApplyScreenLayout(800, 600);
    dlg.show();
    QScrollBar* vertical = nullptr;
    for (QScrollBar* bar : dlg.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == Qt::Vertical) vertical = bar;
    ASSERT_NE(vertical, nullptr);
    // The main tab's top, in window coordinates, falls by however far the content has scrolled.
    auto top = [&] { return dlg.MainTab()->mapTo(&dlg, QPoint(0, 0)).y(); };
    const int start = top();
    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(top(), start - 10);
    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(top(), start - 60);
    vertical->triggerAction(QAbstractSlider::SliderToMaximum);
    // A range of 20 at 10 pixels a step puts the end at 200 pixels: one line (10) plus one page
    // (50) made 60 before it.
    EXPECT_EQ(top(), start - 200);
    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);  // past the end: nothing
    EXPECT_EQ(top(), start - 200);
}

// No window-manager menu on Linux: the About item is in the window's context menu.
TEST(AboutBox, OpensFromTheContextMenu) {
    CStelvarDlg dlg;
    dlg.show();
    std::string itemText, itemId, boxTitle;
    // The context menu runs its own event loop inside sendEvent, so this timer fires while the
    // menu is open and picks its first item; the nested timer then finds and closes the About box
    // opened from it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // An assertion here only leaves the lambda, so the empty strings make the checks after
        // sendEvent fail.
        ASSERT_NE(menu, nullptr);
        QAction* about = menu->actions().value(0);
        itemText = about->text().toStdString();
        itemId = about->objectName().toStdString();
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            boxTitle = box->windowTitle().toStdString();
            box->close();
        });
        menu->setActiveAction(about);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(500, 60),
                        dlg.mapToGlobal(QPoint(500, 60)));
    // Returns only after the menu and the About box have closed, so the strings are set by then.
    QCoreApplication::sendEvent(&dlg, &e);
    EXPECT_EQ(itemText, "About TQ740_Setup...");
    EXPECT_EQ(itemId, "16");
    EXPECT_EQ(boxTitle, "About Velkor_Setup");
    EXPECT_TRUE(dlg.isVisible());
}

TEST(AboutBox, NamesTheProgramAndClosesWithOk) {
    CAboutDlg about;
    about.show();
    EXPECT_EQ(about.windowTitle(), "About Velkor_Setup");
    auto* ok = about.findChild<QPushButton*>("1");
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

// Template 100 is 238 x 91 dialog units, sized like every other template.
TEST(AboutBox, HasTheTemplatesSizeInDialogUnits) {
    CAboutDlg about;
    about.show();
    // Dlu turns 238 x 91 dialog units into pixels, and the second check pins that to 476 x 159.
    EXPECT_EQ(about.size(), CDialogPage::Dlu(0, 0, 238, 91).size());
    EXPECT_EQ(about.size(), QSize(476, 159));
}

}  // namespace
