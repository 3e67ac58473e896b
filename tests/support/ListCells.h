#pragma once
// What the operator does with a report list whose cells are edited in place:
// read a cell, click one, choose in the drop-down that opens over it.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "controls/ListCtrlComboBox.h"
#include "link/Text.h"
#include "support/Wait.h"

inline std::string CellOf(const QTableView* list, int row, int column) {
    return FromQ(list->model()->index(row, column).data().toString());
}

inline std::vector<std::string> ColumnOf(const QTableView* list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts.push_back(CellOf(list, row, column));
    return texts;
}

inline void ClickCell(QTableView* list, int row, int column) {
    const QRect cell = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

inline std::vector<std::string> EntriesOf(const QComboBox* combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i) entries.push_back(FromQ(combo->itemText(i)));
    return entries;
}

// Clicks the cell and chooses text in the editor that opened over it; false
// when no editor opened or it has no such choice.
inline bool ChooseInCell(QTableView* list, CListCtrlComboBox* editor, int row, int column,
                         const std::string& text) {
    ClickCell(list, row, column);
    if (editor->isHidden() || editor->Row() != row) return false;
    const int index = editor->findText(ToQ(text));
    if (index < 0) return false;
    editor->setCurrentIndex(index);
    emit editor->activated(index);
    return true;
}

// A drop-down's list behaves as on a desktop only on a real display
// (xvfb-run -a with QT_QPA_PLATFORM=xcb): the tests that open one skip
// elsewhere. Their suites end in "OnScreen", which ctest runs under Xvfb.
inline bool PopupsShow() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Shows the window and waits until it is active: only then does the focus
// move.
inline bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Clicks the editor shown over a cell, as the operator does to open its
// list; true when the list is open and the editor still shown.
inline bool OpenEditorList(CListCtrlComboBox* editor) {
    QTest::mouseClick(editor, Qt::LeftButton);
    if (!WaitUntil([&] { return editor->view()->isVisible(); }, 1000)) return false;
    ProcessPendingEvents();
    return editor->view()->isVisible() && !editor->isHidden();
}

// A key where the operator's keys go: to the widget with the focus.
inline void TypeKey(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
}
