/*
 * Presents the phone-book rows to Qt views as a four-column table. SetRows swaps every row inside
 * a model reset. Sort reorders the rows in place and moves each persistent index to its row's new
 * position, which keeps view selections with their devices. data and headerData supply
 * left-aligned text, with password cells masked.
 */
#include "storage/phone_book/PhoneBookListModel.h"

#include <algorithm>
#include <numeric>

#include "link/Text.h"

namespace {

const char* const kCaptions[kPhoneBookColumns] = {"Connection No", "Phone Number",
                                                  "Enquiry Password", "Setup Password"};

bool IsPasswordColumn(int column) { return column == 2 || column == 3; }

}  // namespace

void CPhoneBookListModel::SetRows(std::vector<PhoneBookEntry> rows) {
    // Wrapping the swap in a reset makes views drop their selections and re-read the rows, without
    // a selectionChanged for each row.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void CPhoneBookListModel::Sort(PhoneBookSort sort) {
    // Persistent indexes must be remapped between this signal and layoutChanged; otherwise a view
    // would keep its selection on old row numbers.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order(m_rows.size());  // new row -> old row
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so rows that compare equal in the sorted column keep their previous
    // relative order.
    std::stable_sort(order.begin(), order.end(), [this, sort](int a, int b) {
        return ComparePhoneBookItems(Row(a), Row(b), sort) < 0;
    });
    std::vector<PhoneBookEntry> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRow(m_rows.size());  // old row -> new row
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(m_rows[static_cast<std::size_t>(order[i])]));
        // For IDs "3","1","2" ascending, order is [1,2,0] and newRow becomes [2,0,1]: an index on
        // old row 0 moves to row 2.
        newRow[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    }
    m_rows = std::move(sorted);

    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newRow[static_cast<std::size_t>(i.row())], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CPhoneBookListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CPhoneBookListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kPhoneBookColumns;
}

QVariant CPhoneBookListModel::data(const QModelIndex& index, int role) const {
    // isValid already excludes negative rows; the rowCount check guards a stale index after rows
    // shrink.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) {
        const std::string& text = PhoneBookColumnText(Row(index.row()), index.column());
        // Whoever stands behind the operator does not read the passwords.
        return ToQ(IsPasswordColumn(index.column()) ? Mask(text) : text);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant CPhoneBookListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections get no data.
    if (orientation != Qt::Horizontal || section < 0 || section >= kPhoneBookColumns) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kCaptions[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}
