/*
 * Presents a RecordList as a flat Qt table model whose row count, column count, cell text and
 * header captions are read straight from the list and converted with ToQ. The list is only
 * reachable read-only through List(). Changes go through Update, which wraps them in a model reset
 * so attached views discard everything and read it anew.
 */
#include "pages/setup/data_record/RecordListModel.h"

#include "link/Text.h"

namespace {

// Only Centre maps to horizontal centring and any other alignment shows left; vertical centring is
// always added.
QVariant Alignment(const RecordColumn& column) {
    const Qt::Alignment h =
        column.m_align == ColumnAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    return QVariant::fromValue(h | Qt::AlignVCenter);
}

}  // namespace

void CRecordListModel::Update(const std::function<void(RecordList&)>& change) {
    beginResetModel();
    change(m_list);
    endResetModel();
}

int CRecordListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would mean a child of an item, and a flat table has none.
    return parent.isValid() ? 0 : m_list.GetItemCount();
}

int CRecordListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list.GetColumnCount();
}

QVariant CRecordListModel::data(const QModelIndex& index, int role) const {
    // Only the column is checked here, because GetColumn indexes without bounds checks, while
    // GetItemText already returns empty for rows out of range.
    if (!index.isValid() || index.column() >= m_list.GetColumnCount()) return {};
    if (role == Qt::DisplayRole) return ToQ(m_list.GetItemText(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole) return Alignment(m_list.GetColumn(index.column()));
    return {};
}

QVariant CRecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_list.GetColumnCount())
        return {};
    if (role == Qt::DisplayRole) return ToQ(m_list.GetColumn(section).m_strCaption);
    if (role == Qt::TextAlignmentRole) return Alignment(m_list.GetColumn(section));
    return {};
}
