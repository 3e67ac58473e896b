/*
 * Holds the phone-book rows behind a TableList for the page's report view. Sort reorders the rows
 * and returns the new-to-old mapping so the caller can move selections. CellText and ColumnCaption
 * answer with empty strings outside the four columns or the row range, and password cells come
 * back masked.
 */
#include "storage/phone_book/PhoneBookRows.h"

#include <algorithm>
#include <numeric>

#include "link/Text.h"

namespace {

const char* const kCaptions[kPhoneBookColumns] = {"Connection No", "Phone Number",
                                                  "Enquiry Password", "Setup Password"};

bool IsPasswordColumn(int column) { return column == 2 || column == 3; }

}  // namespace

std::vector<int> PhoneBookRows::Sort(PhoneBookSort sort) {
    std::vector<int> order(m_rows.size());  // new row -> old row
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this, sort](int a, int b) {
        return ComparePhoneBookItems(Row(a), Row(b), sort) < 0;
    });
    std::vector<PhoneBookEntry> sorted;
    sorted.reserve(m_rows.size());
    // Each old row is moved exactly once, because order is a permutation of 0 to n-1.
    for (int old : order) sorted.push_back(std::move(m_rows[static_cast<std::size_t>(old)]));
    m_rows = std::move(sorted);
    // For IDs "3","1","2" ascending, this returns [1,2,0]: new row 0 was old row 1.
    return order;
}

std::string PhoneBookRows::CellText(int row, int column) const {
    // Out-of-range cells yield an empty string rather than indexing m_rows.
    if (row < 0 || row >= RowCount() || column < 0 || column >= kPhoneBookColumns) return {};
    const std::string& text = PhoneBookColumnText(Row(row), column);
    // Whoever stands behind the operator does not read the passwords.
    return IsPasswordColumn(column) ? Mask(text) : text;
}

std::string PhoneBookRows::ColumnCaption(int column) const {
    if (column < 0 || column >= kPhoneBookColumns) return {};
    return kCaptions[column];
}
