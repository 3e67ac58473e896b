// The in-place drop-down editor over column 2 of a report list: keys, choices,
// focus, the registry and the hit test.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "controls/ListCtrlComboBox.h"
#include "link/Text.h"
#include "support/ListCells.h"
#include "support/Wait.h"

namespace {

// A three-row list whose column 2 is edited with "Disable" / "Enable".
class CellEditor : public ::testing::Test {
protected:
    void SetUp() override {
        model.setColumnCount(3);
        for (int row = 0; row < 3; ++row)
            model.appendRow({new QStandardItem(), new QStandardItem(QString("Meter %1").arg(row)),
                             new QStandardItem()});
        ResetTexts();
        list.setModel(&model);
        list.resize(400, 200);
        list.horizontalHeader()->setMinimumSectionSize(0);
        list.setColumnWidth(0, 0);
        list.setColumnWidth(1, 120);
        list.setColumnWidth(2, 150);
        ASSERT_TRUE(ShowActive(&list));
        ASSERT_TRUE(editor.CreateInList(&list));
        editor.addItems({"Disable", "Enable"});
        CListCtrlMap::RegisterEditor(&editor, &list);
    }

    void ResetTexts() {
        const char* const modes[] = {"Enable", "", "Disable"};
        for (int row = 0; row < 3; ++row) model.item(row, 2)->setText(modes[row]);
    }
    std::string Cell(int row) const { return FromQ(model.item(row, 2)->text()); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&editor, static_cast<Qt::Key>(key), mods);
    }
    // Every edit posted before this point has begun once it returns.
    void RunPosted() {
        bool sentinel = false;
        QTimer::singleShot(0, &list, [&] { sentinel = true; });
        ASSERT_TRUE(WaitUntil([&] { return sentinel; }));
    }
    // The row the editor is shown at, -1 when hidden.
    int EditedRow() const { return editor.isHidden() ? -1 : editor.Row(); }

    QStandardItemModel model;
    QTableView list;
    CListCtrlComboBox editor;
};

TEST_F(CellEditor, KeysCommitOrDiscardAndMoveOn) {
    struct Case {
        int row;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
        std::string cell;  // the row's text afterwards
        int next;          // the row edited once the posted moves ran, -1 none
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Case cases[] = {
        {2, {{Qt::Key_Up, none}, {Qt::Key_Tab, none}}, "Disable", -1},  // last row: stays
        {2, {{Qt::Key_Return, Qt::ControlModifier}}, "Disable", 0},     // wraps to row 0
        {2, {{Qt::Key_Tab, Qt::ControlModifier}}, "Disable", 0},        // Ctrl before Tab
        {0, {{Qt::Key_Tab, Qt::ShiftModifier}}, "Enable", -1},          // first row: stays
        {1, {{Qt::Key_Backtab, Qt::ShiftModifier}}, "Disable", 0},
        {1, {{Qt::Key_Down, none}, {Qt::Key_Tab, none}}, "Enable", 2},
        {0, {{Qt::Key_Up, none}, {Qt::Key_Escape, none}}, "Enable", -1},
        {2, {{Qt::Key_Down, none}, {Qt::Key_Return, none}}, "Enable", -1},
        {1, {{Qt::Key_Enter, Qt::KeypadModifier}}, "Disable", 2},
    };
    for (const Case& c : cases) {
        ResetTexts();
        editor.BeginEdit(c.row, 2);
        ASSERT_EQ(EditedRow(), c.row);
        for (const auto& [key, mods] : c.keys) Key(key, mods);
        EXPECT_EQ(Cell(c.row), c.cell) << "row " << c.row << " key " << c.keys.back().first;
        RunPosted();
        EXPECT_EQ(EditedRow(), c.next) << "row " << c.row << " key " << c.keys.back().first;
        editor.hide();
    }
}

TEST_F(CellEditor, UpAndDownMoveOnlyTheHighlight) {
    editor.BeginEdit(2, 2);
    EXPECT_EQ(FromQ(editor.currentText()), "Disable");
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);  // already the last choice
    EXPECT_EQ(FromQ(editor.currentText()), "Enable");
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(FromQ(editor.currentText()), "Disable");
    Key(Qt::Key_Down);
    EXPECT_EQ(Cell(2), "Disable");  // nothing written yet
    EXPECT_FALSE(editor.isHidden());
}

TEST_F(CellEditor, LeavingIsDecidedByWhereTheFocusGoes) {
    editor.BeginEdit(2, 2);
    ASSERT_TRUE(editor.hasFocus());
    Key(Qt::Key_Down);
    // A focus-out that leaves the focus here is not leaving, whatever its
    // reason (the first drop-down sends one with another reason).
    for (Qt::FocusReason reason :
         {Qt::PopupFocusReason, Qt::OtherFocusReason, Qt::MouseFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(&editor, &out);
        EXPECT_FALSE(editor.isHidden()) << reason;
    }
    // The focus going to another widget is, and discards the highlighted choice.
    list.setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(editor.isHidden());
    EXPECT_EQ(Cell(2), "Disable");
}

TEST_F(CellEditor, AChoiceCommitsAtOnceACancelDiscards) {
    // A text that is no choice opens with the first one.
    editor.BeginEdit(1, 2);
    EXPECT_EQ(editor.currentIndex(), 0);
    editor.setCurrentIndex(1);
    emit editor.activated(1);
    EXPECT_EQ(Cell(1), "Enable");
    EXPECT_TRUE(editor.isHidden());

    // The drop-down opened and closed without a choice; the pop-up's focus
    // change is not leaving the editor.
    editor.BeginEdit(0, 2);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(&editor, &popup);
    EXPECT_FALSE(editor.isHidden());
    editor.showPopup();
    editor.hidePopup();
    ASSERT_TRUE(WaitUntil([&] { return editor.isHidden(); }));
    EXPECT_EQ(Cell(0), "Enable");
}

// Hiding the focused editor is no Tab in the list: the row clicked stays
// current however the edit ends, also on the last row.
TEST_F(CellEditor, TheEditedRowStaysCurrentWhenTheEditEnds) {
    OnCellClick(&list, [&](int row, int col) { editor.BeginEdit(row, col); });
    struct Case {
        const char* how;
        int row;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"a choice", 1, [&] { emit editor.activated(1); }},
        {"a choice on the last row", 2, [&] { emit editor.activated(0); }},
        {"Escape", 2, [&] { Key(Qt::Key_Escape); }},
        {"Enter on the last row", 2, [&] { Key(Qt::Key_Return); }},
        {"the page ending it", 2, [&] { editor.CancelEdit(); }},
    };
    for (const Case& c : cases) {
        ClickCell(&list, c.row, 2);
        ASSERT_TRUE(editor.hasFocus()) << c.how;
        c.end();
        RunPosted();
        EXPECT_TRUE(editor.isHidden()) << c.how;
        EXPECT_EQ(list.currentIndex().row(), c.row) << c.how;
        EXPECT_TRUE(list.hasFocus()) << c.how;
    }
}

TEST_F(CellEditor, EveryEditAsksForItsRowsChoices) {
    std::vector<int> asked;
    editor.SetCellChoices([&](int row) -> std::optional<std::vector<std::string>> {
        asked.push_back(row);
        if (row == 1) return std::nullopt;  // not edited
        return row == 0 ? std::vector<std::string>{"Enable", "Disable", "Off"}
                        : std::vector<std::string>{"Off"};
    });
    editor.BeginEdit(0, 2);
    EXPECT_EQ(EntriesOf(&editor), (std::vector<std::string>{"Enable", "Disable", "Off"}));
    EXPECT_EQ(editor.currentIndex(), 0);  // the cell's text
    Key(Qt::Key_Return, Qt::ControlModifier);
    RunPosted();
    EXPECT_EQ(EditedRow(), -1);  // row 1 takes no edit
    editor.BeginEdit(2, 2);
    EXPECT_EQ(EntriesOf(&editor), std::vector<std::string>{"Off"});
    EXPECT_EQ(EditedRow(), 2);
    Key(Qt::Key_Return, Qt::ControlModifier);  // wraps to row 0
    RunPosted();
    EXPECT_EQ(EditedRow(), 0);
    EXPECT_EQ(EntriesOf(&editor).size(), 3u);
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(Cell(2), "Off");
}

TEST_F(CellEditor, NoEditOutsideTheListOrOnANarrowColumn) {
    for (auto [row, col] : {std::pair{3, 2}, {-1, 2}, {0, -1}, {0, 3}}) {
        editor.BeginEdit(row, col);
        EXPECT_TRUE(editor.isHidden()) << row << "," << col;
    }
    list.setColumnWidth(2, 4);
    editor.BeginEdit(0, 2);
    EXPECT_TRUE(editor.isHidden());
    list.setColumnWidth(2, 5);
    editor.BeginEdit(0, 2);
    EXPECT_FALSE(editor.isHidden());
    // The editor lies over the cell, inside the list.
    const QRect cell = list.visualRect(model.index(0, 2));
    EXPECT_EQ(editor.geometry().left(), cell.left() + 1);
    EXPECT_LE(editor.geometry().top(), cell.top());
}

TEST_F(CellEditor, EditBoxTakesTypedTextAndMovesUpAndDown) {
    CListCtrlEdit edit;
    ASSERT_TRUE(edit.CreateInList(&list));
    CListCtrlMap::RegisterEditor(&edit, &list);
    edit.BeginEdit(1, 2);
    edit.setText("Typed");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(Cell(1), "Typed");
    RunPosted();
    EXPECT_EQ(edit.Row(), 2);  // Enter moved on
    EXPECT_TRUE(edit.hasSelectedText());
    EXPECT_EQ(FromQ(edit.text()), "Disable");
    QTest::keyClick(&edit, Qt::Key_Up);
    RunPosted();
    EXPECT_EQ(edit.Row(), 1);
    edit.setText("Dropped");
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_TRUE(edit.isHidden());
    EXPECT_EQ(Cell(1), "Typed");
    // With commit on focus loss, leaving writes the text.
    edit.SetCommitOnFocusLoss(true);
    edit.BeginEdit(0, 2);
    edit.setText("Left");
    list.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Cell(0), "Left");
    EXPECT_TRUE(edit.isHidden());
    CListCtrlMap::RegisterEditor(&editor, &list);
}

TEST_F(CellEditor, RegistryKeepsOtherListsWhenAnEditorGoes) {
    QStandardItemModel otherModel(1, 3);
    QTableView other;
    other.setModel(&otherModel);
    auto otherEditor = std::make_unique<CListCtrlComboBox>();
    ASSERT_TRUE(otherEditor->CreateInList(&other));
    CListCtrlMap::RegisterEditor(otherEditor.get(), &other);  // now the head
    EXPECT_EQ(CListCtrlMap::GetEditor(&other, 2), otherEditor.get());
    otherEditor.reset();
    EXPECT_FALSE(CListCtrlMap::FindList(&other));
    EXPECT_EQ(CListCtrlMap::GetEditor(&list, 2), &editor);
    EXPECT_EQ(CListCtrlMap::GetEditor(&list, 1), nullptr);
    EXPECT_EQ(CListCtrlMap::GetEditor(&list, 256), nullptr);
    EXPECT_EQ(CListCtrlMap::GetEditor(nullptr, 2), nullptr);
}

TEST_F(CellEditor, AClickFindsItsCell) {
    int row = -1, col = -1;
    const QPoint inCell = list.visualRect(model.index(1, 2)).center();
    EXPECT_TRUE(HitTestCell(inCell, &list, &row, &col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    EXPECT_FALSE(HitTestCell(inCell, &list, nullptr, &col));
    EXPECT_FALSE(HitTestCell(QPoint(390, 190), &list, &row, &col));  // below the rows

    std::vector<std::pair<int, int>> clicks;
    OnCellClick(&list, [&](int r, int c) { clicks.emplace_back(r, c); });
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, inCell);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(model.index(2, 1)).center());
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}));
}

// The drop-down's own list, on a real display.
class CellEditorOnScreen : public CellEditor {
protected:
    void SetUp() override {
        if (!PopupsShow()) GTEST_SKIP() << "a drop-down opens on a real display only";
        CellEditor::SetUp();
    }
};

// Qt's first drop-down of a combo box moves the focus to its list with
// another reason than a pop-up's: the editor stays and its list takes the keys.
TEST_F(CellEditorOnScreen, TheFirstDropDownStaysOpenAndTakesTheKeys) {
    editor.BeginEdit(1, 2);
    ASSERT_TRUE(OpenEditorList(&editor));
    EXPECT_EQ(QApplication::focusWidget(), editor.view());
    TypeKey(Qt::Key_Down);
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(Cell(1), "Enable");
    EXPECT_TRUE(editor.isHidden());
    EXPECT_TRUE(list.hasFocus());
}

TEST_F(CellEditorOnScreen, AltDownAndF4OpenTheListEscapeDiscards) {
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Down, Qt::AltModifier},
                                                              {Qt::Key_F4, Qt::NoModifier}};
    for (const auto& [key, mods] : keys) {
        editor.BeginEdit(0, 2);
        Key(key, mods);
        ASSERT_TRUE(WaitUntil([&] { return editor.view()->isVisible(); }, 1000)) << key;
        EXPECT_FALSE(editor.isHidden()) << key;
        EXPECT_EQ(FromQ(editor.currentText()), "Enable") << key;  // the highlight stays
        TypeKey(Qt::Key_Down);
        TypeKey(Qt::Key_Escape);
        ASSERT_TRUE(WaitUntil([&] { return editor.isHidden(); })) << key;
        EXPECT_EQ(Cell(0), "Enable") << key;
    }
}

TEST_F(CellEditorOnScreen, ADropDownClosedWithoutAChoiceKeepsTheRowCurrent) {
    OnCellClick(&list, [&](int row, int col) { editor.BeginEdit(row, col); });
    ClickCell(&list, 2, 2);
    ASSERT_TRUE(OpenEditorList(&editor));
    TypeKey(Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return editor.isHidden(); }));
    EXPECT_EQ(list.currentIndex().row(), 2);
    EXPECT_TRUE(list.hasFocus());
}

}  // namespace
