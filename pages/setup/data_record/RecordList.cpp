/*
 * Keeps a table of text cells as a vector of column descriptions and a vector of rows, and keeps
 * every row exactly as long as the column list. Inserting a column puts an empty cell into each
 * row at the same index, new rows are built at the column count, and truncating columns shrinks
 * every row with them. Insert positions are clamped rather than refused. Cell access outside the
 * table reads as a shared empty string, and writes there are dropped.
 */
#include "pages/setup/data_record/RecordList.h"

#include <algorithm>
#include <iterator>

int RecordList::FindColumn(const std::string& key) const {
    // A linear scan, so when two columns share a key the first one wins.
    for (int i = 0; i < GetColumnCount(); ++i)
        if (m_columns[i].m_strKey == key) return i;
    return -1;
}

int RecordList::InsertColumn(int position, RecordColumn column) {
    // With 3 columns, a position of 7 becomes 3 (an append) and -2 becomes 0; the row loop below
    // must use the same clamped index.
    position = std::clamp(position, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + position, std::move(column));
    for (auto& row : m_rows) row.insert(row.begin() + position, std::string());
    return position;
}

int RecordList::InsertItem(int position) {
    position = std::clamp(position, 0, GetItemCount());
    m_rows.insert(m_rows.begin() + position,
                  std::vector<std::string>(static_cast<std::size_t>(GetColumnCount())));
    return position;
}

int RecordList::InsertItems(int position, std::vector<std::vector<std::string>> rows) {
    position = std::clamp(position, 0, GetItemCount());
    // Long rows are cut and short ones are padded with empty strings, so inserted rows keep the
    // row-length invariant.
    for (auto& row : rows) row.resize(static_cast<std::size_t>(GetColumnCount()));
    m_rows.insert(m_rows.begin() + position, std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    return position;
}

void RecordList::DeleteAllColumns() {
    m_columns.clear();
    for (auto& row : m_rows) row.clear();
}

void RecordList::TruncateColumns(int count) {
    count = std::max(count, 0);
    // A negative count removes every column; a count at or above the current number leaves the
    // table unchanged.
    if (count >= GetColumnCount()) return;
    m_columns.resize(static_cast<std::size_t>(count));
    for (auto& row : m_rows) row.resize(static_cast<std::size_t>(count));
}

void RecordList::SetItemText(int row, int column, std::string text) {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return;
    m_rows[row][column] = std::move(text);
}

const std::string& RecordList::GetItemText(int row, int column) const {
    // Function-local static, so the returned reference stays valid after the call for out-of-range
    // cells.
    static const std::string empty;
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return empty;
    return m_rows[row][column];
}
