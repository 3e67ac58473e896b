#pragma once
// In-place editing of one column of a report list: an editor window moved
// over the cell, a registry of the editor of each list column, the keyboard
// moves between cells and the hit test of a click.
//
// The editor is a real control laid over the cell, not the view's item
// delegate: a choice commits at once, Enter and Tab commit and move on,
// Escape and a focus loss discard. A focus loss is told by where the focus
// went, never by the event's reason: Qt's first drop-down of a combo box
// moves the focus to its list with another reason than a pop-up's.

#include <QComboBox>
#include <QLineEdit>
#include <QPoint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/Messages.h"

class QTableView;
class CListCtrlEditBase;

// The registry: for each list, the editor of each column 0 to 255.
class CListCtrlMap {
public:
    static constexpr unsigned kColumns = 256;
    // The editable column of every list (the only one a page edits).
    static constexpr int kEditColumn = 2;

    // Makes editor the editor of column 2 of list.
    static void RegisterEditor(CListCtrlEditBase* editor, QTableView* list);
    // Null for a column above 255, a null list or a list without an entry.
    static CListCtrlEditBase* GetEditor(const QTableView* list, unsigned column);
    static bool FindList(const QTableView* list);
    // Drops the list's entry; the other lists keep theirs.
    static void RemoveList(const QTableView* list);
};

// The row and column under a point of the list's viewport; false when no cell
// lies there or a pointer is null.
bool HitTestCell(const QPoint& point, const QTableView* list, int* row, int* col);

// Calls onClick with the cell under every left click of the list.
void OnCellClick(QTableView* list, std::function<void(int row, int col)> onClick);

class CListCtrlEditBase : public MessageTarget {
public:
    virtual ~CListCtrlEditBase();

    // Writes the editor's text into the cell.
    virtual void EndEdit();
    // Places and shows the editor over the cell.
    virtual void BeginEdit(int row, int col);
    // Key handling before the editor's own; true when the key was consumed.
    virtual bool PreTranslate(QEvent* e);
    // Ends an open edit without writing the cell (the page empties its list).
    void CancelEdit();

    // WM_LISTCTRL_BEGINEDIT (row, column) begins an edit there.
    LRESULT WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    QObject* MessageContext() override { return m_pEditWnd; }

    int Row() const { return m_nRow; }
    int Col() const { return m_nCol; }
    QTableView* List() const { return m_pListCtrl; }
    QWidget* EditWindow() const { return m_pEditWnd; }

protected:
    // The cell's text, and writing one (through the list's model).
    std::string CellText(int row, int col) const;
    void SetCellText(int row, int col, const std::string& text);
    // Whether (row, col) is a cell of the list wider than 4 pixels.
    bool IsEditableCell(int row, int col) const;
    // The cell's rectangle in the viewport, scrolled into view first.
    QRect CellRect(int row, int col);
    // After Enter or Tab: Ctrl moves down the column (wrapping), else the
    // next (Shift: previous) cell with an editor; the edit begins there once
    // the current key has been handled.
    void MoveDownInColumn();
    void MoveToNextCell(bool backward);
    void MoveAfterKey(Qt::KeyboardModifiers modifiers, bool backtab);
    void HideEditor();
    // Makes editor, hidden, the editor of list's cells. From then on the
    // focus going from the editor's own widgets to another one (or to none:
    // another application) leaves the edit, and the shown editor keeps to
    // its cell when the columns are dragged or resized.
    void AttachTo(QTableView* list, QWidget* editor);
    // The editor and the widgets it is made of.
    virtual bool IsOwnWidget(const QWidget* w) const;
    // The editor's rectangle over a cell's (both in the viewport).
    virtual QRect EditorRect(QRect cell) const;

    int m_nRow = -1;
    int m_nCol = -1;
    bool m_bCommit = false;  // a focus loss writes the text
    QTableView* m_pListCtrl = nullptr;
    QWidget* m_pEditWnd = nullptr;

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
    void FollowCell();
    bool m_bHiding = false;  // the focus goes to the list before the editor hides
    QMetaObject::Connection m_focusWatch;
};

// The choices of a row's cell; nullopt for a row that is not edited.
using CellChoices = std::function<std::optional<std::vector<std::string>>(int row)>;

// The drop-down editor.
class CListCtrlComboBox : public QComboBox, public CListCtrlEditBase {
    Q_OBJECT
public:
    CListCtrlComboBox() = default;
    ~CListCtrlComboBox() override;

    // Creates the editor, hidden, as a child of the list.
    bool CreateInList(QTableView* list);
    // Asked by every edit that begins, by a click or by a key, before the
    // editor is placed: the rows of one list need not offer the same set.
    void SetCellChoices(CellChoices choices) { m_choices = std::move(choices); }

    void EndEdit() override;
    void BeginEdit(int row, int col) override;
    bool PreTranslate(QEvent* e) override;
    void hidePopup() override;

protected:
    bool event(QEvent* e) override;
    // Also its list and the list's pop-up window.
    bool IsOwnWidget(const QWidget* w) const override;
    // Two pixels above the cell, high enough for its text.
    QRect EditorRect(QRect cell) const override;

private:
    // A choice in the drop-down commits at once.
    void OnSelChange();
    // The drop-down closed without a choice.
    void OnSelEndCancel();
    bool m_bChosen = false;
    unsigned m_nEdit = 0;  // counts the edits begun
    CellChoices m_choices;
};

// A drop-down editor over column 2 of list, registered for it, that offers
// each row the choices given for it (or the same ones for every row);
// onClick gets every left click on a cell of the list.
CListCtrlComboBox* CreateCellEditor(QTableView* list, CellChoices choices,
                                    std::function<void(int row, int col)> onClick);
CListCtrlComboBox* CreateCellEditor(QTableView* list, const std::vector<std::string>& choices,
                                    std::function<void(int row, int col)> onClick);

// The edit-box editor.
class CListCtrlEdit : public QLineEdit, public CListCtrlEditBase {
    Q_OBJECT
public:
    CListCtrlEdit() = default;
    ~CListCtrlEdit() override;

    bool CreateInList(QTableView* list);
    // Whether leaving the editor writes its text (off: a focus loss discards).
    void SetCommitOnFocusLoss(bool commit) { m_bCommit = commit; }

protected:
    bool event(QEvent* e) override;
};
