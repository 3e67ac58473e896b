// The Batch Setup page on its own: the list, its buttons and menus, and the
// configuration files through the file dialog. Sending is in
// tests/app/BatchSessionTest.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/TableModel.h"
#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/Send.h"
#include "storage/batch/BatchInitDlg.h"
#include "storage/phone_book/AddressBook.h"
#include "support/FileDialogAnswers.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"
#include "support/StorageTestSupport.h"

namespace {

// Unlike the list tests, holds no empty text and includes the band record 11008, so Rebuild(1)
// lists four rows and Rebuild() lists three.
const std::map<int, std::string> kRecords = {
    {11002, "654321#ST:000041#"},
    {11005, "654321#SA:3#"},
    {11008, "654321#PL:2#"},
    {14003, "654321#OC1:00000000000000000000000000#"},
};

// The popup menu that opens next: records its item ids and picks one (none: closes it).
struct PopupChoice {
    // One entry per action as "objectName text", with "-" for a separator.
    std::vector<std::string> items;
    bool shown = false;
    // The zero-delay timer runs once the event loop turns, which is inside the popup's own loop,
    // so the PopupChoice must be built before the call that opens the menu and must outlive it,
    // since the lambda captures this.
    explicit PopupChoice(std::string pick) {
        QTimer::singleShot(0, [this, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            shown = true;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                items.push_back(a->isSeparator() ? "-"
                                                 : a->objectName().toStdString() + " " +
                                                       a->text().toStdString());
                if (!pick.empty() && a->objectName().toStdString() == pick) chosen = a;
            }
            // With no pick or no matching id the menu is closed, so the call that opened it
            // returns and the test can go on.
            if (!chosen) {
                menu->close();
                return;
            }
            // Making the action active and pressing Return triggers it the way a user's choice
            // would.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }
};

class BatchPage : public ::testing::Test {
protected:
    // Every test starts with an empty command memory and a connected device profile. The expected
    // commands carry the device's last value, "222222", as their password.
    void SetUp() override {
        ClearCommandRecords();
        g_CurrentDevice = {"000001", "13800138000", "111111", "222222"};
        g_DeviceProfile.m_nModel = MODEL_VELKOR;
        ASSERT_TRUE(m_page.Create(&m_parent));
        // This fixed size sets the view width that the Parameters column fills.
        m_parent.resize(1004, 613);
        m_parent.show();
        m_page.show();
    }
    // wParam 1 asks the page to rebuild from the command memory, and an lParam of 1 includes the
    // band record (see RebuildListsEveryRowTicked...).
    void Rebuild(LPARAM flag = 0) {
        for (const auto& [code, text] : kRecords) RememberCommand(code, text);
        SendMessage(&m_page, WM_BATCH_CONTROL, 1, flag);
    }
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> out;
        for (int i = 0; i < m_page.List().Count(); ++i)
            out.push_back(m_page.List().Row(i).Cell(column));
        return out;
    }
    std::vector<bool> Ticks() const {
        std::vector<bool> out;
        for (int i = 0; i < m_page.List().Count(); ++i)
            out.push_back(m_page.List().Row(i).m_bChecked);
        return out;
    }
    QPushButton* Button(int id) const { return m_page.Control<QPushButton>(id); }
    int Width(int column) const {
        return m_page.ListView()->horizontalHeader()->sectionSize(column);
    }
    // Selects whole rows through the view's selection model, as a click would. An empty list only
    // clears the selection.
    void Select(std::initializer_list<int> rows) {
        QItemSelectionModel* s = m_page.ListView()->selectionModel();
        s->clearSelection();
        for (int r : rows)
            s->select(m_page.ListView()->model()->index(r, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Members are destroyed in reverse order, so m_page goes before the recorders, the dialog
    // answers and the guard that restores shared state.
    SharedStateGuard m_guard;  // the memory, the profile and the device come back
    MessageBoxRecorder m_boxes;
    FileDialogAnswers m_dialogs;
    TempDir m_dir;
    QWidget m_parent;
    CBatchInitDlg m_page;
};

// Ids 1005 to 1009 are the buttons and 1036 is the Auto Station ID box. All start enabled, and the
// box starts unticked.
TEST_F(BatchPage, ControlsAndColumns) {
    const std::vector<std::pair<int, const char*>> buttons = {{1007, "File"},
                                                              {1005, "Select All"},
                                                              {1006, "Deselect All"},
                                                              {1009, "Buffer Clear"},
                                                              {1008, "Batch Setup"}};
    for (const auto& [id, text] : buttons) {
        ASSERT_NE(Button(id), nullptr) << id;
        EXPECT_EQ(Button(id)->text().toStdString(), text);
        EXPECT_TRUE(Button(id)->isEnabled()) << id;
    }
    ASSERT_NE(m_page.Control<QCheckBox>(1036), nullptr);
    EXPECT_EQ(m_page.Control<QCheckBox>(1036)->text(), "Auto Station ID");
    EXPECT_FALSE(m_page.Control<QCheckBox>(1036)->isChecked());

    QAbstractItemModel* model = m_page.ListView()->model();
    std::vector<std::string> titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
    // Columns 2 and 3 have no title and zero width: they hold the hidden command and code.
    EXPECT_EQ(titles, (std::vector<std::string>{"No.", "Status", "", "", "Object", "Parameters"}));
    EXPECT_EQ(Width(0), 100);
    EXPECT_EQ(Width(1), 200);
    EXPECT_EQ(Width(2), 0);
    EXPECT_EQ(Width(3), 0);
    EXPECT_EQ(Width(4), 240);
    // Parameters takes the rest of the view, less 545, which is the 540 of the other columns plus
    // 5.
    EXPECT_EQ(Width(5), m_page.ListView()->contentsRect().width() - 545);
}

TEST_F(BatchPage, RebuildListsEveryRowTickedUnderTheCurrentPassword) {
    Rebuild();
    EXPECT_EQ(Column(BATCH_COL_CODE), (std::vector<std::string>{"11002", "11005", "14003"}));
    EXPECT_EQ(Column(BATCH_COL_COMMAND),
              (std::vector<std::string>{"222222#ST:000041#", "222222#SA:3#",
                                        "222222#OC1:00000000000000000000000000#"}));
    EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));
    // The list is a view: the memory keeps the texts as remembered.
    EXPECT_EQ(g_CommandRecords.at(11002), "654321#ST:000041#");

    // The band record from (1, 1) on, for good.
    SendMessage(&m_page, WM_BATCH_CONTROL, 1, 1);
    EXPECT_EQ(Column(BATCH_COL_CODE),
              (std::vector<std::string>{"11002", "11005", "11008", "14003"}));
    const std::string empty;
    SendMessage(&m_page, WM_BATCH_CONTROL, 1, TextParam(empty));
    EXPECT_EQ(m_page.List().Count(), 4);
    EXPECT_TRUE(m_page.ShowsBandRecords());

    // Without a device the old password is dropped.
    g_CurrentDevice = {};
    // With no current device, the rebuilt commands keep no password, yet the object name still
    // resolves.
    SendMessage(&m_page, WM_BATCH_CONTROL, 1, 0);
    EXPECT_EQ(m_page.List().Row(0).m_strCommand, "#ST:000041#");
    EXPECT_EQ(m_page.List().Row(0).m_strObject, "Station ID");
}

TEST_F(BatchPage, TheModemLinkEmptiesTheListAndDisablesTheBatchButtons) {
    Rebuild();
    // wParam 0 with lParam 0 empties the list and disables File, Select All, Deselect All and
    // Batch Setup, while Buffer Clear stays usable.
    SendMessage(&m_page, WM_BATCH_CONTROL, 0, 0);
    EXPECT_EQ(m_page.List().Count(), 0);
    for (int id : {1008, 1007, 1005, 1006}) EXPECT_FALSE(Button(id)->isEnabled()) << id;
    EXPECT_TRUE(Button(1009)->isEnabled());

    SendMessage(&m_page, WM_BATCH_CONTROL, 1, 0);
    // wParam 0 with lParam 1 re-enables all five buttons and, as the count of 3 shows, leaves the
    // rebuilt list in place.
    SendMessage(&m_page, WM_BATCH_CONTROL, 0, 1);
    for (int id : {1008, 1007, 1005, 1006, 1009}) EXPECT_TRUE(Button(id)->isEnabled()) << id;
    EXPECT_EQ(m_page.List().Count(), 3);
}

TEST_F(BatchPage, SelectDeselectAndBufferClear) {
    // Forty rows narrow the status column to 185, as in the list tests.
    for (int i = 0; i < 40; ++i) RememberCommand(20000 + i, "222222#MO:1#");
    SendMessage(&m_page, WM_BATCH_CONTROL, 1, 0);
    EXPECT_EQ(Width(1), 185);
    Button(1006)->click();
    EXPECT_EQ(Ticks(), std::vector<bool>(40, false));
    Button(1005)->click();
    EXPECT_EQ(Ticks(), std::vector<bool>(40, true));
    // A tick of its own, through the view.
    QAbstractItemModel* model = m_page.ListView()->model();
    // A check state set through the model reaches the row's m_bChecked and reads back the same
    // way.
    EXPECT_TRUE(model->setData(model->index(3, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(m_page.List().Row(3).m_bChecked);
    EXPECT_EQ(model->data(model->index(3, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // Buffer Clear empties the list and widens the status column again, but every remembered
    // command stays in memory.
    Button(1009)->click();
    EXPECT_EQ(m_page.List().Count(), 0);
    EXPECT_EQ(Width(1), 200);
    EXPECT_EQ(g_CommandRecords.size(), 40u);
}

TEST_F(BatchPage, DeleteRemovesTheSelectedRowsFromTheRightClickMenu) {
    Rebuild(1);
    Select({1, 2});
    // A right click on row 1's Object cell, with rows 1 and 2 selected, offers only Delete (id
    // 13). Choosing it removes 11005 and 11008 from the list, not from memory.
    const QRect row = m_page.ListView()->visualRect(m_page.ListView()->model()->index(1, 4));
    PopupChoice choice("13");
    m_page.OnNMRClickList(row.center());
    ASSERT_TRUE(choice.shown);
    EXPECT_EQ(choice.items, std::vector<std::string>{"13 Delete"});
    EXPECT_EQ(Column(BATCH_COL_CODE), (std::vector<std::string>{"11002", "14003"}));
    EXPECT_EQ(g_CommandRecords.size(), 4u);

    // Below the last row there is no menu.
    PopupChoice none("");
    // A point near the bottom of the viewport lies below the last of the two rows. processEvents
    // lets the zero timer run, so shown tells whether any menu opened.
    m_page.OnNMRClickList(QPoint(10, m_page.ListView()->viewport()->height() - 2));
    QApplication::processEvents();
    EXPECT_FALSE(none.shown);
    // Nothing selected: nothing deleted.
    Select({});
    m_page.OnDeleteRows();
    EXPECT_EQ(m_page.List().Count(), 2);
}

TEST_F(BatchPage, ColoursOfTheList) {
    CBatchList list;
    // A bare list and model, apart from the page. Fill runs inside Update, so the model sees the
    // three rows before colours are read.
    CTableModel model(list, CTableModel::Rows::Zebra);
    model.Update([&] {
        list.Fill({{1, "222222#A#"}, {2, "222222#B#"}, {3, "222222#C#"}}, false, "222222", 7, true);
    });
    list.SetStatus(list.Row(0).m_nId, "Command Success");
    list.SetStatus(list.Row(1).m_nId, "Command Time Out");
    list.SetStatus(list.Row(2).m_nId, "Command Fail ");
    auto colour = [&](int row, int column, int role) {
        return model.data(model.index(row, column), role).value<QBrush>().color();
    };
    // Status column: success green (0,128,0), time-out blue, failure red. Other columns stay
    // black.
    EXPECT_EQ(colour(0, 1, Qt::ForegroundRole), QColor(0, 128, 0));
    EXPECT_EQ(colour(1, 1, Qt::ForegroundRole), QColor(0, 0, 255));
    EXPECT_EQ(colour(2, 1, Qt::ForegroundRole), QColor(255, 0, 0));
    EXPECT_EQ(colour(0, 4, Qt::ForegroundRole), QColor(Qt::black));
    EXPECT_EQ(colour(0, 1, Qt::BackgroundRole), QColor(Qt::white));
    // Zebra rows alternate white and (230,235,235).
    EXPECT_EQ(colour(1, 1, Qt::BackgroundRole), QColor(230, 235, 235));
    // The hidden text and code are drawn in the background colour.
    for (int row : {0, 1})
        for (int column : {2, 3})
            EXPECT_EQ(colour(row, column, Qt::ForegroundRole),
                      colour(row, column, Qt::BackgroundRole));
}

TEST_F(BatchPage, SaveFromTheFileMenuAddsTheSuffixAndWritesTheRowsLastFirst) {
    Rebuild();
    // Unticking row 1 through the view makes it an empty "<Records />" in the saved file.
    m_page.ListView()->model()->setData(m_page.ListView()->model()->index(1, 0), Qt::Unchecked,
                                        Qt::CheckStateRole);
    // The answer has no suffix, and the page writes "site.cfg". The dialog suggests "Stelvar.cfg"
    // with a cfg filter.
    m_dialogs.AnswerNext(m_dir.Path("site"));
    PopupChoice choice("12");
    Button(1007)->click();
    ASSERT_TRUE(choice.shown);
    EXPECT_EQ(choice.items,
              (std::vector<std::string>{"11 Open Configure File", "-", "12 Save Configure File"}));
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_TRUE(m_dialogs.calls[0].save);
    EXPECT_EQ(m_dialogs.calls[0].fileName, "Stelvar.cfg");
    EXPECT_EQ(m_dialogs.calls[0].filter, "cfg Files(*.cfg)");

    // The file has an XML head with CRLF line ends, a date stamp, and then the rows from last to
    // first: 03, the empty unticked 02, then 01.
    const std::string bytes = ReadBytes(m_dir.Path("site.cfg"));
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<STELVAR>\r\n"
        "<DateTime DateTime=\"";
    ASSERT_EQ(bytes.substr(0, head.size()), head) << Visible(bytes);
    const std::string tail =
        "\" />\r\n"
        "<Records No.=\"03\" Command=\"222222#OC1:00000000000000000000000000#\" COM=\"14003\" "
        "/>\r\n"
        "<Records />\r\n"
        "<Records No.=\"01\" Command=\"222222#ST:000041#\" COM=\"11002\" />\r\n"
        "</STELVAR>\r\n";
    // The date string only fixes the length of the stamp, 19 characters, between head and tail.
    ASSERT_GT(bytes.size(), head.size() + tail.size());
    EXPECT_EQ(Visible(bytes.substr(bytes.size() - tail.size())), Visible(tail));
    // "%m/%d/%Y %H:%M:%S" between them.
    EXPECT_EQ(bytes.size() - head.size() - tail.size(), std::string("12/31/2024 23:59:58").size());
    EXPECT_TRUE(m_boxes.calls.empty());
}

TEST_F(BatchPage, TheOverwriteQuestionNamesTheFileReallyWritten) {
    Rebuild();
    // An existing "site.cfg" makes the question name the suffixed file. No leaves the old bytes
    // and Yes replaces them.
    WriteBytes(m_dir.Path("site.cfg"), "old");
    m_dialogs.AnswerNext(m_dir.Path("site"));
    m_boxes.AnswerNext(MbResult::No);
    m_page.OnSaveConfigFile();
    ASSERT_EQ(m_boxes.calls.size(), 1u);
    EXPECT_EQ(m_boxes.calls[0].text, "site.cfg already exists.\nDo you want to replace it?");
    EXPECT_EQ(m_boxes.calls[0].buttons, MbButtons::YesNo);
    EXPECT_EQ(ReadBytes(m_dir.Path("site.cfg")), "old");

    m_dialogs.AnswerNext(m_dir.Path("site"));
    m_boxes.AnswerNext(MbResult::Yes);
    m_page.OnSaveConfigFile();
    EXPECT_EQ(ReadBytes(m_dir.Path("site.cfg")).substr(0, 5), "<?xml");
    // A new name asks nothing.
    m_boxes.Clear();
    // A name that already ends in ".cfg" gets no second suffix and, as a new file, no question.
    m_dialogs.AnswerNext(m_dir.Path("other.cfg"));
    m_page.OnSaveConfigFile();
    EXPECT_TRUE(m_boxes.calls.empty());
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"other.cfg", "site.cfg"}));
}

TEST_F(BatchPage, AFailedSaveSaysSoAndCancelWritesNothing) {
    Rebuild();
    // A path inside a missing directory makes the write fail. The message starts with the quoted
    // path and "could not be saved: ", followed by a reason.
    m_dialogs.AnswerNext(m_dir.Path("missing/site.cfg"));
    m_page.OnSaveConfigFile();
    ASSERT_EQ(m_boxes.calls.size(), 1u);
    EXPECT_EQ(
        m_boxes.calls[0].text.rfind("The configuration file \"" + m_dir.Path("missing/site.cfg") +
                                        "\" could not be saved: ",
                                    0),
        0u)
        << m_boxes.calls[0].text;

    m_boxes.Clear();
    m_page.OnSaveConfigFile();  // cancelled
    EXPECT_TRUE(m_boxes.calls.empty());
    EXPECT_TRUE(m_dir.Names().empty());

    // Nothing to save: no dialog at all.
    m_dialogs.calls.clear();
    // After Buffer Clear the list is empty, so saving opens no dialog at all.
    Button(1009)->click();
    m_page.OnSaveConfigFile();
    EXPECT_TRUE(m_dialogs.calls.empty());
}

TEST_F(BatchPage, OpenReplacesTheMemoryAndListsItUnticked) {
    // Opening replaces the whole memory, so this record is gone. Five records load while four rows
    // are listed, all unticked and under the current password.
    RememberCommand(11003, "222222#PS:111111,222222#");
    m_dialogs.AnswerNext(Fixture("config_original.cfg"));
    PopupChoice choice("11");
    Button(1007)->click();
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_FALSE(m_dialogs.calls[0].save);
    EXPECT_EQ(m_dialogs.calls[0].filter, "cfg Files(*.cfg)");

    EXPECT_EQ(g_CommandRecords.count(11003), 0u);
    EXPECT_EQ(g_CommandRecords.size(), 5u);
    EXPECT_EQ(g_CommandRecords.at(11005), "654321#SA:1#");
    EXPECT_EQ(Column(BATCH_COL_NUMBER), (std::vector<std::string>{"01", "02", "03", "04"}));
    EXPECT_EQ(Column(BATCH_COL_CODE),
              (std::vector<std::string>{"11005", "11009", "14003", "19001"}));
    EXPECT_EQ(Column(BATCH_COL_COMMAND),
              (std::vector<std::string>{"222222#SA:1#", "222222#AP1:+86&1!#",
                                        "222222#OC1:00000000000000000000000000#",
                                        "222222#SMSSET01:Temp\xe9rature!#"}));
    EXPECT_EQ(Ticks(), std::vector<bool>(4, false));
    EXPECT_TRUE(m_boxes.calls.empty());
}

TEST_F(BatchPage, OpenSaysOnceHowManyRowsWereLeftOut) {
    // The count of illegal rows comes in a single box. A following file with no such rows adds no
    // box and lists its four rows.
    m_dialogs.AnswerNext(Fixture("config_second_command.cfg"));
    m_page.OnOpenConfigFile();
    EXPECT_EQ(m_boxes.Texts(),
              std::vector<std::string>{"4 rows of \"config_second_command.cfg\" were left out: "
                                       "their commands are illegal!"});
    EXPECT_EQ(Column(BATCH_COL_COMMAND),
              (std::vector<std::string>{"222222#SA:3#", "222222#SMSSET02:1,03,A#B#",
                                        "222222#SMSSET04:1,13,#654321#RESET#"}));
    EXPECT_EQ(g_CommandRecords.size(), 4u);  // with the unticked row's empty text

    // A file without such rows says nothing.
    m_dialogs.AnswerNext(Fixture("config_original.cfg"));
    m_page.OnOpenConfigFile();
    EXPECT_EQ(m_boxes.calls.size(), 1u);
    EXPECT_EQ(m_page.List().Count(), 4);
}

TEST_F(BatchPage, AFileThatIsNoConfigurationChangesNothing) {
    Rebuild();
    // A damaged file, a file with another root and a missing file each leave both the memory and
    // the list unchanged and show no box.
    for (const char* name : {"config_damaged.cfg", "config_other_root.cfg", "missing.cfg"}) {
        m_dialogs.AnswerNext(Fixture(name));
        m_page.OnOpenConfigFile();
        EXPECT_EQ(g_CommandRecords.size(), 4u) << name;
        EXPECT_EQ(m_page.List().Count(), 3) << name;
    }
    m_page.OnOpenConfigFile();  // cancelled
    EXPECT_EQ(m_page.List().Count(), 3);
    EXPECT_TRUE(m_boxes.calls.empty());
}

// With every row unticked, the file holds three empty Records. Reopening it leaves a memory of one
// empty entry under code 0 and an empty list.
TEST_F(BatchPage, AllUntickedSavedAndOpenedLeavesAnEmptyList) {
    Rebuild();
    Button(1006)->click();
    m_dialogs.AnswerNext(m_dir.Path("blank.cfg"));
    m_page.OnSaveConfigFile();
    const std::string bytes = ReadBytes(m_dir.Path("blank.cfg"));
    EXPECT_EQ(bytes.find("Command="), std::string::npos);
    EXPECT_NE(bytes.find("<Records />\r\n<Records />\r\n<Records />\r\n</STELVAR>\r\n"),
              std::string::npos);

    m_dialogs.AnswerNext(m_dir.Path("blank.cfg"));
    m_page.OnOpenConfigFile();
    EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{0, ""}}));
    EXPECT_EQ(m_page.List().Count(), 0);
}

TEST_F(BatchPage, BatchSetupNeedsAConnectedPort) {
    Rebuild();
    // With no connected port, Batch Setup only warns: statuses stay empty and no batch runs, on
    // the page or globally.
    Button(1008)->click();
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Before Batch Setup ,please Connect!"});
    EXPECT_EQ(m_boxes.calls[0].icon, MbIcon::Warning);
    EXPECT_EQ(Column(BATCH_COL_STATUS), std::vector<std::string>(3, ""));
    EXPECT_FALSE(m_page.BatchRunning());
    EXPECT_FALSE(IsBatchRunning());
}

}  // namespace
