/*
 * Builds and edits the rows of the Batch Setup list. Fill makes the rows from the command memory
 * and gives each one an ID from a counter that is never reset, so IDs stay unique across rebuilds
 * and deletions, and a running batch finds its row by ID even after rows move. The page reads the
 * rows through the TableList overrides, which turn statuses into colours and hide the command and
 * code columns. QueueCheckedRows starts a batch by marking the ticked rows Ready and returning ID
 * and text pairs, and SetStatus later writes each status by ID.
 */
#include "storage/batch/BatchList.h"

#include <algorithm>

#include "link/CommandCodes.h"
#include "link/FieldRules.h"
#include "link/Text.h"
#include "storage/batch/BatchCommands.h"

const std::string& BatchRow::Cell(int column) const {
    // An unknown column gets this static empty string, so a reference can always be returned.
    static const std::string none;
    switch (column) {
        case BATCH_COL_NUMBER:
            return m_strNumber;
        case BATCH_COL_STATUS:
            return m_strStatus;
        case BATCH_COL_COMMAND:
            return m_strCommand;
        case BATCH_COL_CODE:
            return m_strCode;
        case BATCH_COL_OBJECT:
            return m_strObject;
        case BATCH_COL_PARAMETERS:
            return m_strParameters;
        default:
            return none;
    }
}

StatusColour ColourOfStatus(const std::string& status) {
    auto holds = [&](const char* what) { return status.find(what) != std::string::npos; };
    // Later checks win: "Success, Time Out" is blue, and a text holding both "Success" and "Error"
    // is red.
    StatusColour colour = StatusColour::Black;
    if (holds("Success")) colour = StatusColour::Green;
    if (holds("Fail") || holds("Error")) colour = StatusColour::Red;
    if (holds("Time Out")) colour = StatusColour::Blue;
    return colour;
}

void CBatchList::Fill(const std::map<int, std::string>& records, bool showBandRecords,
                      const std::string& setupPassword, int model, bool checked) {
    // Old rows and their statuses are dropped, but m_nNextId keeps counting.
    m_rows.clear();
    for (const auto& [code, text] : records) {
        if (text.empty()) continue;
        if (code == CODE_BAND_RECORD && !showBandRecords) continue;
        // A text without "#" holds no command to put the password in front of.
        auto command = WithSetupPassword(text, setupPassword);
        if (!command) continue;
        BatchRow row;
        row.m_nId = m_nNextId++;
        row.m_bChecked = checked;
        // Numbered from the rows actually added, so skipped records leave no gaps: "01", "02", and
        // so on.
        row.m_strNumber = CFormat("%02d", Count() + 1);
        row.m_strCommand = std::move(*command);
        row.m_strCode = CFormat("%d", code);
        // Described from where the password ends.
        const CommandDescription d = DescribeCommand(
            code, row.m_strCommand.substr(PasswordEnd(row.m_strCommand).value_or(0)), model);
        row.m_strObject = d.m_strObject;
        row.m_strParameters = d.m_strParameters;
        m_rows.push_back(std::move(row));
        // The status column narrows once the 32nd row is added.
        if (Count() > 31) m_nStatusWidth = kNarrowStatusWidth;
    }
}

void CBatchList::Clear() {
    m_rows.clear();
    m_nStatusWidth = kStatusWidth;
}

void CBatchList::SetAllChecked(bool checked) {
    for (BatchRow& row : m_rows) row.m_bChecked = checked;
}

void CBatchList::SetChecked(int row, bool checked) {
    if (row >= 0 && row < Count()) m_rows[static_cast<std::size_t>(row)].m_bChecked = checked;
}

void CBatchList::DeleteRows(std::vector<int> rows) {
    // Sorted and made unique, then erased from the highest index so lower ones do not shift: {3,
    // 1, 3} becomes {1, 3}, and row 3 is erased before row 1. Indexes out of range are skipped.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0 && *it < Count()) m_rows.erase(m_rows.begin() + *it);
    // The width resets only below 30 rows, so a list left with 30 or 31 rows stays narrow.
    if (Count() < 30) m_nStatusWidth = kStatusWidth;
}

std::vector<std::pair<int, std::string>> CBatchList::QueueCheckedRows(bool autoStationId) {
    std::vector<std::pair<int, std::string>> queued;
    for (BatchRow& row : m_rows) {
        if (!row.m_bChecked) continue;
        if (autoStationId && AtoL(row.m_strCode) == CODE_STATION_ID) {
            // When no next ID can be made, the row is still queued unchanged; a row that got one
            // keeps it, so the next batch counts on from there.
            if (const auto next = NextStationId(row.m_strCommand)) {
                row.m_strCommand = next->m_strCommand;
                row.m_strParameters = next->m_strStationId;
            }
        }
        row.m_strStatus = kStatusReady;
        // The ID is returned, not the index, so deletions during the batch do not misdirect
        // statuses.
        queued.emplace_back(row.m_nId, row.m_strCommand);
    }
    return queued;
}

bool CBatchList::SetStatus(int id, const std::string& status) {
    const int row = IndexOf(id);
    // A row deleted since queueing has no index and is left alone.
    if (row < 0) return false;
    m_rows[static_cast<std::size_t>(row)].m_strStatus = status;
    return true;
}

std::vector<ConfigFileRow> CBatchList::ConfigRows() const {
    std::vector<ConfigFileRow> rows;
    for (const BatchRow& row : m_rows)
        rows.push_back({row.m_bChecked, row.m_strNumber, row.m_strCommand, row.m_strCode});
    return rows;
}

int CBatchList::IndexOf(int id) const {
    for (int i = 0; i < Count(); ++i)
        if (m_rows[static_cast<std::size_t>(i)].m_nId == id) return i;
    return -1;
}

std::string CBatchList::CellText(int row, int column) const {
    // Rows out of range read as empty.
    if (row < 0 || row >= Count()) return {};
    return Row(row).Cell(column);
}

std::string CBatchList::ColumnCaption(int column) const {
    static const char* const kTitles[BATCH_COLUMN_COUNT] = {"No.", "Status", "",
                                                            "",    "Object", "Parameters"};
    if (column < 0 || column >= BATCH_COLUMN_COUNT) return {};
    return kTitles[column];
}

CellInk CBatchList::Ink(int row, int column) const {
    // The hidden columns are drawn in the background colour; only the status cell is coloured by
    // its text.
    if (column == BATCH_COL_COMMAND || column == BATCH_COL_CODE) return CellInk::Background;
    if (column != BATCH_COL_STATUS || row < 0 || row >= Count()) return CellInk::Default;
    switch (ColourOfStatus(Row(row).m_strStatus)) {
        case StatusColour::Green:
            return CellInk::Green;
        case StatusColour::Red:
            return CellInk::Red;
        case StatusColour::Blue:
            return CellInk::Blue;
        case StatusColour::Black:
            break;
    }
    return CellInk::Default;
}

bool CBatchList::IsChecked(int row) const {
    return row >= 0 && row < Count() && Row(row).m_bChecked;
}
