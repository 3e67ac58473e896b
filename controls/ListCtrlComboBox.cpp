/*
 * Lets cells of a QTableView be edited in place by a combo box or a line edit laid over the cell.
 * A global singly linked registry keeps one editor slot per column for each list, so key moves can
 * post a begin-edit message to whichever editor serves the target cell. The base class holds the
 * list, the editor widget and the current row and column; it ends or cancels the edit when the
 * focus leaves the editor, and it follows header moves. The combo box adds per-row choices and a
 * delayed cancel check when its drop-down closes. CreateCellEditor builds an editor, registers it
 * and hooks left-button cell clicks.
 */
#include "controls/ListCtrlComboBox.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <array>
#include <memory>

#include "link/Text.h"

// ---- Registry ---------------------------------------------------------------

namespace {

// One node per list; editors are indexed by column, and slots never set stay null.
struct ListCtrlMapEntry {
    const QTableView* list = nullptr;
    std::array<CListCtrlEditBase*, CListCtrlMap::kColumns> editors{};
    std::unique_ptr<ListCtrlMapEntry> next;
};

// New entries go to the head.
std::unique_ptr<ListCtrlMapEntry> g_pListCtrlMapHead;

// A linear walk from the head; the first node for the list wins.
ListCtrlMapEntry* Find(const QTableView* list) {
    for (ListCtrlMapEntry* e = g_pListCtrlMapHead.get(); e; e = e->next.get())
        if (e->list == list) return e;
    return nullptr;
}

}  // namespace

void CListCtrlMap::RegisterEditor(CListCtrlEditBase* editor, QTableView* list) {
    ListCtrlMapEntry* entry = Find(list);
    // A list seen for the first time gets a new node at the head of the chain.
    if (!entry) {
        auto fresh = std::make_unique<ListCtrlMapEntry>();
        fresh->list = list;
        fresh->next = std::move(g_pListCtrlMapHead);
        g_pListCtrlMapHead = std::move(fresh);
        entry = g_pListCtrlMapHead.get();
    }
    // Every editor lands in slot kEditColumn, so a second registration for the same list replaces
    // the first.
    entry->editors[kEditColumn] = editor;
}

CListCtrlEditBase* CListCtrlMap::GetEditor(const QTableView* list, unsigned column) {
    // A null list or a column at or past kColumns gives null without a search.
    if (column >= kColumns || !list) return nullptr;
    const ListCtrlMapEntry* entry = Find(list);
    return entry ? entry->editors[column] : nullptr;
}

bool CListCtrlMap::FindList(const QTableView* list) { return Find(list) != nullptr; }

// The first node for the list is replaced by its successor and freed; the rest of the chain stays
// linked. An unknown list changes nothing.
void CListCtrlMap::RemoveList(const QTableView* list) {
    std::unique_ptr<ListCtrlMapEntry>* link = &g_pListCtrlMapHead;
    while (*link) {
        if ((*link)->list == list) {
            *link = std::move((*link)->next);
            return;
        }
        link = &(*link)->next;
    }
}

// ---- Hit test ---------------------------------------------------------------

bool HitTestCell(const QPoint& point, const QTableView* list, int* row, int* col) {
    // A null list or a null out-parameter gives false.
    if (!list || !row || !col) return false;
    const QModelIndex cell = list->indexAt(point);
    // A point over no cell, such as the empty area below the rows, gives false and leaves row and
    // col untouched.
    if (!cell.isValid()) return false;
    *row = cell.row();
    *col = cell.column();
    return true;
}

namespace {

// Parented to the list, so the filter is freed with it.
class CellClickFilter : public QObject {
public:
    CellClickFilter(QTableView* list, std::function<void(int, int)> onClick)
        : QObject(list), m_list(list), m_onClick(std::move(onClick)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            int row = -1, col = -1;
            // Only a left-button release over a cell calls back; press, double click and other
            // buttons do not.
            if (me->button() == Qt::LeftButton &&
                HitTestCell(me->position().toPoint(), m_list, &row, &col))
                m_onClick(row, col);
        }
        // Returns false, so the view still handles the release itself.
        return false;
    }

private:
    QTableView* m_list;
    std::function<void(int, int)> m_onClick;
};

}  // namespace

void OnCellClick(QTableView* list, std::function<void(int row, int col)> onClick) {
    // Installed on the viewport, where mouse events arrive in the coordinates that indexAt
    // expects.
    list->viewport()->installEventFilter(new CellClickFilter(list, std::move(onClick)));
}

// ---- Base -------------------------------------------------------------------

// Before the widget part goes: its destructor may still move the focus.
CListCtrlEditBase::~CListCtrlEditBase() { QObject::disconnect(m_focusWatch); }

std::string CListCtrlEditBase::CellText(int row, int col) const {
    const QAbstractItemModel* model = m_pListCtrl ? m_pListCtrl->model() : nullptr;
    // A missing list or model gives an empty string.
    if (!model) return {};
    return FromQ(model->index(row, col).data(Qt::DisplayRole).toString());
}

void CListCtrlEditBase::SetCellText(int row, int col, const std::string& text) {
    QAbstractItemModel* model = m_pListCtrl ? m_pListCtrl->model() : nullptr;
    if (model) model->setData(model->index(row, col), ToQ(text), Qt::EditRole);
}

bool CListCtrlEditBase::IsEditableCell(int row, int col) const {
    // Negative positions, or a list without a model, have no editable cell.
    if (row < 0 || col < 0 || !m_pListCtrl || !m_pListCtrl->model()) return false;
    // A row beyond the list has no cell to edit.
    if (row >= m_pListCtrl->model()->rowCount()) return false;
    const QHeaderView* header = m_pListCtrl->horizontalHeader();
    if (col >= header->count()) return false;
    // A column that exists in the header but is 4 pixels wide or less is not editable.
    return header->sectionSize(col) > 4;
}

QRect CListCtrlEditBase::CellRect(int row, int col) {
    const QModelIndex cell = m_pListCtrl->model()->index(row, col);
    const QRect visible = m_pListCtrl->viewport()->rect();
    QRect rect = m_pListCtrl->visualRect(cell);
    // A row out of sight (a key move past the last visible row) comes into
    // view; the list scrolls sideways only for a column whose left edge is
    // outside.
    const bool sideways = rect.left() < 0 || rect.left() > visible.width();
    const bool upOrDown = rect.top() < 0 || rect.bottom() > visible.bottom();
    if (sideways || upOrDown) {
        QScrollBar* bar = m_pListCtrl->horizontalScrollBar();
        const int x = bar->value();
        m_pListCtrl->scrollTo(cell);
        // When only vertical scrolling is needed, the horizontal position that scrollTo may have
        // changed is put back.
        if (!sideways) bar->setValue(x);
        // The rectangle is read again after scrolling, since the cell has moved.
        rect = m_pListCtrl->visualRect(cell);
    }
    return rect;
}

void CListCtrlEditBase::HideEditor() {
    if (!m_pEditWnd) return;
    // Hidden with the focus, the editor would pass it on as a Tab does, and
    // the list would make its next row current: the list takes it first.
    if (m_pListCtrl && IsOwnWidget(QApplication::focusWidget())) {
        // m_bHiding keeps OnFocusChanged from treating this focus move as the operator leaving the
        // editor.
        m_bHiding = true;
        m_pListCtrl->setFocus(Qt::OtherFocusReason);
        m_bHiding = false;
    }
    m_pEditWnd->hide();
}

void CListCtrlEditBase::CancelEdit() { HideEditor(); }

void CListCtrlEditBase::AttachTo(QTableView* list, QWidget* editor) {
    editor->setParent(list->viewport());
    editor->hide();
    // The editor takes the font of the list's parent rather than that of the viewport.
    if (list->parentWidget()) editor->setFont(list->parentWidget()->font());
    m_pListCtrl = list;
    m_pEditWnd = editor;
    // Told once the focus has moved, so the widget it went to is known.
    m_focusWatch =
        QObject::connect(qApp, &QApplication::focusChanged, editor,
                         [this](QWidget* old, QWidget* now) { OnFocusChanged(old, now); });
    // A column dragged or resized while the editor is shown takes it along.
    const QHeaderView* header = list->horizontalHeader();
    // The editor is the context object, so these connections end when the editor is destroyed.
    QObject::connect(header, &QHeaderView::sectionMoved, editor, [this] { FollowCell(); });
    QObject::connect(header, &QHeaderView::sectionResized, editor, [this] { FollowCell(); });
}

// The base editor covers the cell exactly; the combo box widens and shifts it.
QRect CListCtrlEditBase::EditorRect(QRect cell) const { return cell; }

void CListCtrlEditBase::FollowCell() {
    // Does nothing while the editor is hidden, so header changes between edits are ignored.
    if (!m_pEditWnd || m_pEditWnd->isHidden() || !m_pListCtrl->model()) return;
    const QModelIndex cell = m_pListCtrl->model()->index(m_nRow, m_nCol);
    m_pEditWnd->setGeometry(EditorRect(m_pListCtrl->visualRect(cell)));
}

bool CListCtrlEditBase::IsOwnWidget(const QWidget* w) const {
    return w && m_pEditWnd && (w == m_pEditWnd || m_pEditWnd->isAncestorOf(w));
}

void CListCtrlEditBase::OnFocusChanged(QWidget* old, QWidget* now) {
    if (m_bHiding || !m_pEditWnd || m_pEditWnd->isHidden()) return;
    // Acts only when the focus goes from the editor, or from inside it, to a widget outside.
    if (!IsOwnWidget(old) || IsOwnWidget(now)) return;
    // With m_bCommit cleared (by Escape) the editor hides without writing the cell.
    if (m_bCommit)
        EndEdit();
    else
        m_pEditWnd->hide();
}

void CListCtrlEditBase::EndEdit() {
    auto* edit = qobject_cast<QLineEdit*>(m_pEditWnd);
    if (!edit || !m_pListCtrl) return;
    SetCellText(m_nRow, m_nCol, FromQ(edit->text()));
    HideEditor();
}

void CListCtrlEditBase::BeginEdit(int row, int col) {
    auto* edit = qobject_cast<QLineEdit*>(m_pEditWnd);
    // Only a line edit starts here; an uneditable cell leaves the editor and the stored row and
    // column as they were.
    if (!edit || !IsEditableCell(row, col)) return;
    edit->setGeometry(EditorRect(CellRect(row, col)));
    edit->show();
    edit->setText(ToQ(CellText(row, col)));
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
    m_nRow = row;
    m_nCol = col;
}

// Returns true when the key is used up here, so the widget never sees it.
bool CListCtrlEditBase::PreTranslate(QEvent* e) {
    if (!m_pListCtrl || !m_pEditWnd || e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // With the editor hidden these keys keep their usual meaning.
            if (m_pEditWnd->isHidden()) return false;
            EndEdit();
            // Example: Ctrl+Enter commits and moves down the same column; Shift+Tab commits and
            // moves back a cell.
            MoveAfterKey(key->modifiers(), key->key() == Qt::Key_Backtab);
            m_pListCtrl->clearSelection();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // The neighbour row goes to the column's registered editor; from row 0, Up posts row
            // -1, which BeginEdit rejects. The key is used up even when no editor is found.
            if (CListCtrlEditBase* next = CListCtrlMap::GetEditor(m_pListCtrl, m_nCol))
                PostMessage(next, WM_LISTCTRL_BEGINEDIT,
                            static_cast<WPARAM>(m_nRow + (key->key() == Qt::Key_Up ? -1 : 1)),
                            m_nCol);
            return true;
        case Qt::Key_Escape:
            // Escape hides without writing, and also keeps later focus losses from writing.
            m_bCommit = false;
            HideEditor();
            return true;
        default:
            return false;
    }
}

// Only the begin-edit message is handled, answered with 1; any other message gets 0.
LRESULT CListCtrlEditBase::WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_LISTCTRL_BEGINEDIT) return 0;
    BeginEdit(static_cast<int>(wParam), static_cast<int>(lParam));
    return 1;
}

void CListCtrlEditBase::MoveAfterKey(Qt::KeyboardModifiers modifiers, bool backtab) {
    if (modifiers & Qt::ControlModifier)
        MoveDownInColumn();
    else
        MoveToNextCell(backtab || (modifiers & Qt::ShiftModifier));
}

void CListCtrlEditBase::MoveDownInColumn() {
    const int rows = m_pListCtrl->model() ? m_pListCtrl->model()->rowCount() : 0;
    if (rows <= 0 || m_nCol < 0) return;
    // Wraps to the top: with 5 rows, row 4 goes back to row 0.
    const int row = m_nRow + 1 >= rows ? 0 : m_nRow + 1;
    if (CListCtrlEditBase* next =
            CListCtrlMap::GetEditor(m_pListCtrl, static_cast<unsigned>(m_nCol)))
        PostMessage(next, WM_LISTCTRL_BEGINEDIT, static_cast<WPARAM>(row), m_nCol);
}

// Forward, the scan starts at the next column of the current row, then goes through each later row
// from column 0; the first column with an editor wins, and none means no move. Example: with an
// editor only in column 2, forward from (3,2) gives (4,2), and from the last row gives nothing.
void CListCtrlEditBase::MoveToNextCell(bool backward) {
    const int rows = m_pListCtrl->model() ? m_pListCtrl->model()->rowCount() : 0;
    const int cols = m_pListCtrl->horizontalHeader()->count();
    auto editorAt = [&](int col) {
        return CListCtrlMap::GetEditor(m_pListCtrl, static_cast<unsigned>(col));
    };
    auto post = [&](CListCtrlEditBase* editor, int row, int col) {
        PostMessage(editor, WM_LISTCTRL_BEGINEDIT, static_cast<WPARAM>(row), col);
    };
    if (!backward) {
        int col = m_nCol + 1;
        for (int row = m_nRow; row < rows; ++row, col = 0) {
            for (; col < cols; ++col)
                if (CListCtrlEditBase* editor = editorAt(col)) return post(editor, row, col);
        }
        return;
    }
    // Backward, earlier columns of the same row come first; otherwise the previous row is scanned
    // from column 0, so its first editor wins, not its last. Example: with an editor only in
    // column 2, backward from (3,2) gives (2,2).
    for (int col = m_nCol - 1; col >= 0; --col)
        if (CListCtrlEditBase* editor = editorAt(col)) return post(editor, m_nRow, col);
    if (m_nRow <= 0) return;
    for (int col = 0; col < cols; ++col)
        if (CListCtrlEditBase* editor = editorAt(col)) return post(editor, m_nRow - 1, col);
}

// ---- Drop-down editor -------------------------------------------------------

CListCtrlComboBox::~CListCtrlComboBox() {
    // Removes the whole entry for the list, together with every column's editor pointer.
    if (m_pListCtrl) CListCtrlMap::RemoveList(m_pListCtrl);
}

bool CListCtrlComboBox::CreateInList(QTableView* list) {
    if (!list) return false;
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(12);
    AttachTo(list, this);
    // activated fires on the operator's choice only, not on setCurrentIndex, so the highlight
    // moves made by the arrow keys write nothing.
    connect(this, &QComboBox::activated, this, [this] { OnSelChange(); });
    return true;
}

bool CListCtrlComboBox::IsOwnWidget(const QWidget* w) const {
    if (CListCtrlEditBase::IsOwnWidget(w)) return true;
    // The list lies in a pop-up window of its own, outside the editor's.
    const QWidget* popup = view() ? view()->window() : nullptr;
    // popup != window() leaves out the case where the list view shares the editor's own window.
    return w && popup && popup != window() && (w == popup || popup->isAncestorOf(w));
}

void CListCtrlComboBox::BeginEdit(int row, int col) {
    if (!IsEditableCell(row, col)) return;
    if (m_choices) {
        const std::optional<std::vector<std::string>> choices = m_choices(row);
        // A row whose choice callback gives nullopt is not edited; the editor stays as it was.
        if (!choices) return;
        clear();
        for (const std::string& choice : *choices) addItem(ToQ(choice));
    }
    setGeometry(EditorRect(CellRect(row, col)));
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    // A text that is no choice opens with the first one.
    const int found = findText(ToQ(CellText(row, col)), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Example: cell text "B" with choices A, B, C selects index 1; "Z" selects A; an empty list
    // selects nothing (-1).
    setCurrentIndex(found >= 0 ? found : (count() > 0 ? 0 : -1));
    m_nRow = row;
    m_nCol = col;
    // m_nEdit counts edits, so a cancel check still pending from an earlier edit is ignored.
    ++m_nEdit;
}

// Example: a cell at (10,20) sized 100x15 in a 200-pixel viewport becomes top 18, left 11, right
// 109 and height max(17,17)+2 = 19, since moving the top up two pixels has already made it 17
// high.
QRect CListCtrlComboBox::EditorRect(QRect cell) const {
    cell.setTop(std::max(0, cell.top() - 2));
    cell.setLeft(cell.left() + 1);
    cell.setRight(std::min(cell.right(), m_pListCtrl->viewport()->width() - 1));
    cell.setHeight(std::max(cell.height(), 17) + 2);
    return cell;
}

void CListCtrlComboBox::EndEdit() {
    // With no current entry nothing is written and the editor stays shown.
    if (!m_pListCtrl || currentIndex() < 0) return;
    SetCellText(m_nRow, m_nCol, FromQ(currentText()));
    HideEditor();
}

bool CListCtrlComboBox::PreTranslate(QEvent* e) {
    if (!m_pListCtrl || !m_pEditWnd || e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    switch (key->key()) {
        case Qt::Key_Up:
            // Only the highlight moves: a closed combo box would report a choice.
            if (currentIndex() > 0) setCurrentIndex(currentIndex() - 1);
            return true;
        case Qt::Key_Down:
            // Alt+Down opens the list, as F4 does.
            if (key->modifiers() & Qt::AltModifier) return false;
            if (currentIndex() + 1 < count()) setCurrentIndex(currentIndex() + 1);
            return true;
        default:
            return CListCtrlEditBase::PreTranslate(e);
    }
}

bool CListCtrlComboBox::event(QEvent* e) {
    // Keys go through PreTranslate before QComboBox sees them.
    if (e->type() == QEvent::KeyPress && PreTranslate(e)) return true;
    return QComboBox::event(e);
}

void CListCtrlComboBox::hidePopup() {
    // Also called when the editor hides with its list closed: nothing to cancel.
    const bool wasOpen = view()->isVisible();
    // Cleared before closing, so only an activation after this point counts as a choice.
    m_bChosen = false;
    QComboBox::hidePopup();
    if (!wasOpen) return;
    // A choice reports itself right after the drop-down closes; without one
    // the drop-down of this edit was cancelled.
    QPointer<CListCtrlComboBox> self(this);
    const unsigned edit = m_nEdit;
    // The zero timer runs after the activated signal that follows the close; the QPointer skips
    // the check if the editor is gone.
    QTimer::singleShot(0, this, [self, edit] {
        if (self && self->m_nEdit == edit && !self->m_bChosen) self->OnSelEndCancel();
    });
}

void CListCtrlComboBox::OnSelChange() {
    m_bChosen = true;
    EndEdit();
    // EndEdit already hides when it writes; this covers the case where it wrote nothing.
    HideEditor();
    if (m_pListCtrl) m_pListCtrl->setFocus(Qt::OtherFocusReason);
}

void CListCtrlComboBox::OnSelEndCancel() {
    // A cancel that arrives after the editor is hidden does nothing.
    if (isHidden()) return;
    HideEditor();
    if (m_pListCtrl) m_pListCtrl->setFocus(Qt::OtherFocusReason);
}

CListCtrlComboBox* CreateCellEditor(QTableView* list, CellChoices choices,
                                    std::function<void(int row, int col)> onClick) {
    auto* editor = new CListCtrlComboBox;
    // On failure the editor is deleted and null is returned; nothing is registered.
    if (!editor->CreateInList(list)) {
        delete editor;
        return nullptr;
    }
    editor->SetCellChoices(std::move(choices));
    CListCtrlMap::RegisterEditor(editor, list);
    OnCellClick(list, std::move(onClick));
    return editor;
}

CListCtrlComboBox* CreateCellEditor(QTableView* list, const std::vector<std::string>& choices,
                                    std::function<void(int row, int col)> onClick) {
    // Every row gets the same copied list of choices.
    return CreateCellEditor(
        list, [choices](int) { return std::optional(choices); }, std::move(onClick));
}

// ---- Edit-box editor --------------------------------------------------------

CListCtrlEdit::~CListCtrlEdit() {
    // Removes the list's whole entry, as the combo box's destructor does.
    if (m_pListCtrl) CListCtrlMap::RemoveList(m_pListCtrl);
}

bool CListCtrlEdit::CreateInList(QTableView* list) {
    if (!list) return false;
    AttachTo(list, this);
    return true;
}

bool CListCtrlEdit::event(QEvent* e) {
    // Keys go through the shared PreTranslate before QLineEdit sees them.
    if (e->type() == QEvent::KeyPress && PreTranslate(e)) return true;
    return QLineEdit::event(e);
}
