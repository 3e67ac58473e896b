/*
 * Keeps the channel list's rows as plain data behind the TableList interface. Rebuild lays down
 * one named row per channel from ChannelNumbers, Fill writes the read-back values into rows by
 * index, and CellText serves them column by column. SelectChannel reads a channel's row back into
 * a ChannelSelection when the user picks a channel by name.
 */
#include "pages/setup/analog/ChannelList.h"

#include "link/Text.h"

namespace {

// This column order matches the captions array and the switch in CellText.
enum Column { kName, kMode, kUpper, kLower, kStartZero, kAlertHigh, kAlertLow };

}  // namespace

std::string ChannelList::ColumnCaption(int column) const {
    static const char* const captions[kColumns] = {
        "Analog Channel", "Operation Mode", "Upper Limit", "Lower Limit",
        "Start Zero",     "Alert High",     "Alert Low"};
    return column >= 0 && column < kColumns ? captions[column] : "";
}

// The name column is 125, the mode column 170, and every other column 130, including column
// numbers outside the list.
int ChannelList::ColumnWidth(int column) {
    if (column == kName) return 125;
    if (column == kMode) return 170;
    return 130;
}

void ChannelList::Rebuild(const AnalogVariant& v, int analogCount) {
    m_rows.clear();
    for (int n : ChannelNumbers(v, analogCount)) m_rows.push_back({ChannelName(n), {}, {}});
}

void ChannelList::Fill(const std::vector<ListRowValues>& rows) {
    for (const ListRowValues& r : rows) {
        // Row indices come from ListRowOfChannel, and one outside the current rows is dropped
        // without notice.
        if (r.row < 0 || r.row >= RowCount()) continue;
        m_rows[r.row].mode = r.mode;
        m_rows[r.row].limits = r.limits;
    }
}

void ChannelList::ClearValues() {
    for (Row& r : m_rows) {
        r.mode.clear();
        r.limits = {};
    }
}

std::string ChannelList::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount()) return {};
    const Row& r = m_rows[row];
    switch (column) {
        case kName:
            return r.name;
        case kMode:
            return r.mode;
        case kUpper:
            return r.limits.upper;
        case kLower:
            return r.limits.lower;
        case kStartZero:
            return r.limits.startZero;
        case kAlertHigh:
            return r.limits.alertHigh;
        case kAlertLow:
            return r.limits.alertLow;
        default:
            return {};
    }
}

std::vector<std::string> ChannelList::Names() const {
    std::vector<std::string> names;
    for (const Row& r : m_rows) names.push_back(r.name);
    return names;
}

std::optional<ChannelSelection> SelectChannel(const ChannelList& list, const AnalogVariant& v,
                                              const std::string& name) {
    if (name.empty()) return std::nullopt;
    // The channel number is taken from the name's last two characters, so "Analog_07" gives "07"
    // and then 7; a one-character name is parsed whole. If the row found lies outside the list,
    // CellText returns empty texts for every limit.
    const int n = static_cast<int>(AtoL(name.size() >= 2 ? name.substr(name.size() - 2) : name));
    const int row = ListRowOfChannel(v, n);
    return ChannelSelection{
        ModeIndexOf(list.CellText(row, kMode)),
        {list.CellText(row, kUpper), list.CellText(row, kLower), list.CellText(row, kStartZero),
         list.CellText(row, kAlertHigh), list.CellText(row, kAlertLow)}};
}
