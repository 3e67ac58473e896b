/*
 * Adapts a CBatchList to Qt's flat table model. Rows come from m_list, columns from
 * BATCH_COLUMN_COUNT, and data() chooses text, check state, colours and alignment by role. Changes
 * to the list reach views in three ways of different weight. Update resets the whole model.
 * Refresh marks every cell changed but keeps the row count and selection. SetStatus marks just one
 * status cell. Only the number column carries a check box, and setData accepts nothing but that
 * box's state.
 */
#include "storage/batch/BatchListModel.h"

#include <QBrush>
#include <QColor>

#include "controls/PageBehaviours.h"
#include "link/Text.h"

namespace {

// One title per column, indexed by the BATCH_COL_* values; two columns have an empty title.
const char* const kTitles[BATCH_COLUMN_COUNT] = {"No.", "Status", "", "", "Object", "Parameters"};

// The command and code columns take the zebra colour of their row, which is also the background
// data() gives, so their text does not show. Status text is coloured by ColourOfStatus, and every
// other column is black.
QColor TextColour(int row, int column, const std::string& status) {
    if (column == BATCH_COL_COMMAND || column == BATCH_COL_CODE) return ZebraRowColour(row);
    if (column != BATCH_COL_STATUS) return Qt::black;
    switch (ColourOfStatus(status)) {
        case StatusColour::Green: return QColor(0, 128, 0);
        case StatusColour::Red: return QColor(255, 0, 0);
        case StatusColour::Blue: return QColor(0, 0, 255);
        // Black leaves the switch and takes the black returned below.
        case StatusColour::Black: break;
    }
    return Qt::black;
}

}  // namespace

// The reset makes views drop their selection and read every row anew, which any change that adds,
// removes or reorders rows needs.
void CBatchListModel::Update(const std::function<void(CBatchList&)>& change) {
    beginResetModel();
    change(m_list);
    endResetModel();
}

// The row count is read after the change, so the change must not alter it. For example, 5 rows
// mark cells (0,0) to (4, BATCH_COLUMN_COUNT-1). With no rows, index(-1, …) would be invalid,
// hence the guard.
void CBatchListModel::Refresh(const std::function<void(CBatchList&)>& change) {
    change(m_list);
    if (m_list.Count() > 0)
        emit dataChanged(index(0, 0), index(m_list.Count() - 1, BATCH_COLUMN_COUNT - 1));
}

void CBatchListModel::SetStatus(int id, const std::string& status) {
    // When the list reports no change, no signal goes out. The row is found by ID after the
    // change.
    if (!m_list.SetStatus(id, status)) return;
    const QModelIndex cell = index(m_list.IndexOf(id), BATCH_COL_STATUS);
    emit dataChanged(cell, cell);
}

int CBatchListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : m_list.Count();
}

int CBatchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : BATCH_COLUMN_COUNT;
}

QVariant CBatchListModel::data(const QModelIndex& index, int role) const {
    // Rows past the end get an empty value instead of reaching Row().
    if (!index.isValid() || index.row() >= m_list.Count()) return {};
    const BatchRow& row = m_list.Row(index.row());
    switch (role) {
        case Qt::DisplayRole: return ToQ(row.Cell(index.column()));
        case Qt::CheckStateRole:
            // An empty value in other columns means the view draws no check box there.
            if (index.column() != BATCH_COL_NUMBER) return {};
            return row.m_bChecked ? Qt::Checked : Qt::Unchecked;
        case Qt::BackgroundRole: return QBrush(ZebraRowColour(index.row()));
        case Qt::ForegroundRole:
            return QBrush(TextColour(index.row(), index.column(), row.m_strStatus));
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default: return {};
    }
}

bool CBatchListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != BATCH_COL_NUMBER || role != Qt::CheckStateRole)
        return false;
    // Only Qt::Checked ticks the row; Unchecked or any other value unticks it.
    m_list.SetChecked(index.row(), value.toInt() == Qt::Checked);
    // Naming just the check-state role lets views repaint only the box.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags CBatchListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // No flag makes cells editable, so the check box is the only thing a user can change.
    if (index.column() == BATCH_COL_NUMBER) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant CBatchListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the title table get no data.
    if (orientation != Qt::Horizontal || section < 0 || section >= BATCH_COLUMN_COUNT) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kTitles[section]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
