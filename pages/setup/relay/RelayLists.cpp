/*
 * Backs the page's two report lists with plain data that the table models query through the
 * TableList overrides. The alarm list keeps a name and a control text per row. The overview keeps
 * row names and a grid of cells indexed [row][relay - 1]. Overview column 1 shows the row name and
 * column n + 1 shows relay n. Every overview cell access goes through At, which checks the bounds
 * and returns null outside the grid, so reads give empty text and writes do nothing.
 */
#include "pages/setup/relay/RelayLists.h"

#include <algorithm>

#include "link/Text.h"
#include "pages/setup/relay/RelayCommands.h"

// ---- Alarm list -------------------------------------------------------------

void RelayAlarmList::SetRows(const std::vector<std::string>& names) {
    m_rows.clear();
    // Each row starts with an empty control, so a new row set drops all earlier controls.
    for (const std::string& name : names) m_rows.push_back({name, {}});
}

std::vector<std::string> RelayAlarmList::Controls() const {
    std::vector<std::string> controls;
    for (const Row& r : m_rows) controls.push_back(r.control);
    return controls;
}

void RelayAlarmList::SetControls(const std::vector<std::string>& controls) {
    // Rows past the end of controls are cleared, and controls past the last row are ignored.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].control = i < controls.size() ? controls[i] : std::string();
}

void RelayAlarmList::ClearControls() {
    for (Row& r : m_rows) r.control.clear();
}

std::string RelayAlarmList::CellText(int row, int column) const {
    // Column 0 and any column other than 1 or kControlColumn give empty text.
    if (row < 0 || row >= RowCount()) return {};
    if (column == 1) return m_rows[row].name;
    if (column == kControlColumn) return m_rows[row].control;
    return {};
}

std::string RelayAlarmList::ColumnCaption(int column) const {
    if (column == 1) return "Channel List";
    if (column == kControlColumn) return "Relay Control";
    return {};
}

CellAlign RelayAlarmList::Alignment(int column) const {
    return column == kControlColumn ? CellAlign::Centre : CellAlign::Left;
}

CellInk RelayAlarmList::Ink(int row, int column) const {
    if (column != kControlColumn) return CellInk::Default;
    // The comparison with kRelayOn is exact, so "Off", empty and any typed text are all grey.
    return CellText(row, column) == kRelayOn ? CellInk::Red : CellInk::Grey;
}

bool RelayAlarmList::SetCellText(int row, int column, const std::string& text) {
    // Only the control column is editable; the alarm channel names never change here.
    if (row < 0 || row >= RowCount() || column != kControlColumn) return false;
    m_rows[row].control = text;
    return true;
}

// ---- Overview ---------------------------------------------------------------

void RelayOverview::SetRelayCount(int relays) {
    // The column count only grows and is capped at kMaxRelays. With 2 columns, SetRelayCount(1)
    // keeps 2 and SetRelayCount(150) gives 99.
    m_relayColumns = std::max(m_relayColumns, std::min(relays, kMaxRelays));
    // resize keeps existing cells and appends empty ones.
    for (auto& row : m_cells) row.resize(static_cast<std::size_t>(m_relayColumns));
}

void RelayOverview::SetRows(const std::vector<std::string>& alarmChannels) {
    m_names = {"Operation Mode", "Time Lapse"};
    m_names.insert(m_names.end(), alarmChannels.begin(), alarmChannels.end());
    // Every cell is discarded, so all rows start empty at the current relay width.
    m_cells.assign(m_names.size(),
                   std::vector<CellValue>(static_cast<std::size_t>(m_relayColumns)));
}

RelayOverview::CellValue* RelayOverview::At(int row, int relay) {
    // Relays are counted from 1, so relay 1 is index 0 and relay 0 is rejected.
    if (row < 0 || row >= RowCount() || relay < 1 || relay > m_relayColumns) return nullptr;
    return &m_cells[row][relay - 1];
}

const RelayOverview::CellValue* RelayOverview::At(int row, int relay) const {
    return const_cast<RelayOverview*>(this)->At(row, relay);
}

std::string RelayOverview::Cell(int row, int relay) const {
    const CellValue* c = At(row, relay);
    return c ? c->text : std::string();
}

void RelayOverview::SetCell(int row, int relay, const std::string& text) {
    if (CellValue* c = At(row, relay)) c->text = text;
}

void RelayOverview::SetFlag(int row, int relay, const std::optional<std::string>& flag) {
    CellValue* c = At(row, relay);
    // A nullopt flag, or a cell outside the grid, leaves the text and the icon as they were.
    if (!c || !flag) return;
    c->text = *flag;
    // Only "1" sets the icon, so "0" or any other flag text clears it.
    c->icon = *flag == "1";
}

bool RelayOverview::HasIcon(int row, int relay) const {
    const CellValue* c = At(row, relay);
    return c && c->icon;
}

void RelayOverview::ClearRelays() {
    // Text and icons are cleared, but the row names and the column count are kept.
    for (auto& row : m_cells) std::fill(row.begin(), row.end(), CellValue{});
}

std::string RelayOverview::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount()) return {};
    if (column == 1) return m_names[row];
    // Column 2 is relay 1. Column 0 asks for relay -1, which At rejects, so it is empty.
    return Cell(row, column - 1);
}

CellInk RelayOverview::Ink(int row, int column) const {
    return column >= 2 && CellText(row, column) == "0" ? CellInk::Grey : CellInk::Default;
}

int RelayOverview::Image(int row, int column) const {
    // The name column asks for relay 0, which At rejects, so only relay columns can show the icon.
    return HasIcon(row, column - 1) ? kRelayOnIcon : 0;
}

std::string RelayOverview::ColumnCaption(int column) const {
    if (column == 1) return "Channel List";
    // The last column, ColumnCount() - 1, is 1 + m_relayColumns, so its caption is
    // "Relay_<m_relayColumns>".
    if (column >= 2 && column < ColumnCount()) return CFormat("Relay_%d", column - 1);
    return {};
}
