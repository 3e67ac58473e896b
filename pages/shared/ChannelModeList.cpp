/*
 * Holds one row per channel, each a name and a mode text, and serves them to the table as three
 * columns: column 1 is the name, column kModeColumn is the mode, and column 0 is always empty.
 * ApplyModes writes modes in bulk and SetCellText writes one cell; Modes reads them back in row
 * order.
 */
#include "pages/shared/ChannelModeList.h"

void ChannelModeList::SetRows(const std::vector<std::string>& names) {
    // Replacing the rows drops every mode that was set before.
    m_rows.clear();
    for (const std::string& name : names) m_rows.push_back({name, {}});
}

std::vector<std::string> ChannelModeList::Modes() const {
    std::vector<std::string> modes;
    for (const Row& r : m_rows) modes.push_back(r.mode);
    return modes;
}

// Rows and modes pair by index. For example, with three rows and modes {nullopt, "B"}, row 1
// becomes "B" and rows 0 and 2 keep their modes.
void ChannelModeList::ApplyModes(const std::vector<std::optional<std::string>>& modes) {
    for (std::size_t i = 0; i < modes.size() && i < m_rows.size(); ++i)
        if (modes[i]) m_rows[i].mode = *modes[i];
}

void ChannelModeList::ClearModes() {
    for (Row& r : m_rows) r.mode.clear();
}

std::string ChannelModeList::CellText(int row, int column) const {
    // A row outside the list gives an empty text rather than failing.
    if (row < 0 || row >= RowCount()) return {};
    if (column == 1) return m_rows[row].name;
    if (column == kModeColumn) return m_rows[row].mode;
    return {};
}

std::string ChannelModeList::ColumnCaption(int column) const {
    if (column == 1) return m_caption;
    if (column == kModeColumn) return "Operation Mode";
    return {};
}

bool ChannelModeList::SetCellText(int row, int column, const std::string& text) {
    if (row < 0 || row >= RowCount() || column != kModeColumn) return false;
    m_rows[row].mode = text;
    return true;
}
