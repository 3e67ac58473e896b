/*
 * Adapts a TableList to Qt's model/view interface. The data() method maps each display role to
 * what the list reports: a cell's text, its column's alignment, its ink, its image and its check
 * state. setData() writes edits and check states back to the list and signals the one cell that
 * changed. Update, Refresh and Reorder run a caller's change inside the reset, dataChanged or
 * layout signals a view needs, and Reorder moves persistent indexes so that selected rows follow
 * their data.
 */
#include "controls/TableModel.h"

#include <QBrush>
#include <QColor>

#include "controls/PageBehaviours.h"
#include "link/Text.h"
#include "res/Resources.h"

namespace {

// Text is always centred vertically; only Centre changes the horizontal alignment, and every other
// value is left-aligned.
QVariant Alignment(CellAlign align) {
    const Qt::Alignment h = align == CellAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    return QVariant::fromValue(h | Qt::AlignVCenter);
}

// Background ink uses the zebra colour of the row itself, so the text blends into its row; Default
// falls through to black.
QColor InkColour(CellInk ink, int row) {
    switch (ink) {
        case CellInk::Background:
            return ZebraRowColour(row);
        case CellInk::Green:
            return QColor(0, 128, 0);
        case CellInk::Red:
            return QColor(255, 0, 0);
        case CellInk::Grey:
            return QColor(0x80, 0x80, 0x80);
        case CellInk::Blue:
            return QColor(0, 0, 255);
        case CellInk::Default:
            break;
    }
    return Qt::black;
}

}  // namespace

// The change runs between begin and end reset, so views drop their cached rows and selection
// before the row count can change.
void CTableModel::Update(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
}

void CTableModel::Refresh(const std::function<void()>& change) {
    change();
    // One signal spans the whole grid; an empty list is skipped because index(-1, ...) would be
    // invalid.
    if (m_list.RowCount() > 0 && m_list.ColumnCount() > 0)
        emit dataChanged(index(0, 0), index(m_list.RowCount() - 1, m_list.ColumnCount() - 1));
}

void CTableModel::CellChanged(int row, int column) {
    const QModelIndex cell = index(row, column);
    if (cell.isValid()) emit dataChanged(cell, cell);
}

void CTableModel::Reorder(const std::function<std::vector<int>()>& reorder) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Example: order {2,0,1} means new row 0 was old row 2; the loop gives newRow {1,2,0}, so a
    // persistent index on old row 2 moves to row 0.
    const std::vector<int> order = reorder();  // new row -> old row
    std::vector<int> newRow(order.size());     // old row -> new row
    for (std::size_t i = 0; i < order.size(); ++i)
        newRow[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) {
        const auto old = static_cast<std::size_t>(i.row());
        // An old row past the end of newRow maps to an invalid index.
        to.append(old < newRow.size() ? index(newRow[old], i.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list.RowCount();
}

int CTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list.ColumnCount();
}

QVariant CTableModel::data(const QModelIndex& index, int role) const {
    // Views may still ask about cells after the list has shrunk; such cells answer with an empty
    // value.
    if (!index.isValid() || index.row() >= m_list.RowCount() ||
        index.column() >= m_list.ColumnCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return ToQ(m_list.CellText(row, column));
        case Qt::TextAlignmentRole:
            return Alignment(m_list.Alignment(column));
        case Qt::BackgroundRole:
            // Plain lists leave the background to the view's own palette.
            if (m_rows == Rows::Plain) return {};
            return QBrush(ZebraRowColour(row));
        case Qt::ForegroundRole:
            return QBrush(InkColour(m_list.Ink(row, column), row));
        case Qt::DecorationRole: {
            const int image = m_list.Image(row, column);
            // An image id of 0 means the cell has no icon.
            if (!image) return {};
            return LoadIcon(image);
        }
        case Qt::CheckStateRole:
            if (column != m_list.CheckColumn()) return {};
            return m_list.IsChecked(row) ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
    }
}

bool CTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    if (role == Qt::EditRole) {
        if (!m_list.SetCellText(index.row(), index.column(), FromQ(value.toString()))) return false;
        emit dataChanged(index, index, {Qt::DisplayRole});
        return true;
    }
    if (role != Qt::CheckStateRole || index.column() != m_list.CheckColumn()) return false;
    // Only Qt::Checked counts as checked; any other value, partial included, unchecks the row.
    m_list.SetChecked(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags CTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == m_list.CheckColumn()) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant CTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections have no data.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_list.ColumnCount()) return {};
    if (role == Qt::DisplayRole) return ToQ(m_list.ColumnCaption(section));
    if (role == Qt::TextAlignmentRole) return Alignment(m_list.Alignment(section));
    return {};
}
