#pragma once
// The content of the Data Record page's report list: its columns and its rows
// of cells, kept as plain text so the replies can be read without a widget.

#include <string>
#include <vector>

#include "link/TableList.h"

using ColumnAlign = CellAlign;

struct RecordColumn {
    std::string m_strKey;  // what the column holds: "Count" ... "BM", "A07", "P05", "K00", "O01"
    std::string m_strCaption;  // header text
    int m_nWidth = 0;          // pixels; 0 keeps the column but hides it
    ColumnAlign m_align = ColumnAlign::Left;
    int m_nOrder = -1;  // place among the channel columns; -1 for a base column
};

class RecordList : public TableList {
public:
    int RowCount() const override { return GetItemCount(); }
    int ColumnCount() const override { return GetColumnCount(); }
    std::string CellText(int row, int column) const override { return GetItemText(row, column); }
    std::string ColumnCaption(int column) const override { return GetColumn(column).m_strCaption; }
    CellAlign Alignment(int column) const override { return GetColumn(column).m_align; }

    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const RecordColumn& GetColumn(int column) const { return m_columns[column]; }
    // Index of the column holding key, or -1.
    int FindColumn(const std::string& key) const;

    // Positions outside the list are clamped to its ends; return the index used.
    int InsertColumn(int position, RecordColumn column);
    int InsertItem(int position);

    void DeleteAllItems() { m_rows.clear(); }
    void DeleteAllColumns();
    // Deletes every column from index count on.
    void TruncateColumns(int count);

    // Cells outside the list are ignored on writing and read as empty.
    void SetItemText(int row, int column, std::string text);
    const std::string& GetItemText(int row, int column) const;

    // Room for rows about to be inserted.
    void Reserve(int rows) { m_rows.reserve(static_cast<std::size_t>(rows)); }
    // Inserts whole rows of cells at once (the position clamped, each row cut
    // or filled to the columns): many rows above the others without moving
    // the others once per row. Returns the index used.
    int InsertItems(int position, std::vector<std::vector<std::string>> rows);

private:
    std::vector<RecordColumn> m_columns;
    std::vector<std::vector<std::string>> m_rows;
};
