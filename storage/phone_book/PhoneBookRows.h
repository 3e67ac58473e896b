#pragma once
// The phone-book page's report list: one row per device in four columns. The
// passwords are shown as one asterisk per character; the rows keep them whole.

#include <vector>

#include "link/TableList.h"
#include "storage/phone_book/AddressBook.h"
#include "storage/phone_book/PhoneBookFields.h"

class PhoneBookRows : public TableList {
public:
    void Set(std::vector<PhoneBookEntry> rows) { m_rows = std::move(rows); }
    // Sorts the rows (stable); returns, for each new row, the row it was.
    std::vector<int> Sort(PhoneBookSort sort);

    const std::vector<PhoneBookEntry>& Rows() const { return m_rows; }
    const PhoneBookEntry& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }

    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const override { return kPhoneBookColumns; }
    std::string CellText(int row, int column) const override;
    std::string ColumnCaption(int column) const override;

private:
    std::vector<PhoneBookEntry> m_rows;
};
