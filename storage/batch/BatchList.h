#pragma once
// The content of the Batch Setup list: one row per remembered command, with
// its check box, status, full text, code and description, kept as plain text
// so the page's rules run without a widget.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "link/TableList.h"
#include "storage/batch/ConfigFile.h"

// Row statuses of a batch; the result texts follow "Command Sending".
inline constexpr const char* kStatusReady = "Ready";
inline constexpr const char* kStatusSending = "Command Sending";

// Columns of the list.
enum BatchColumn {
    BATCH_COL_NUMBER = 0,
    BATCH_COL_STATUS = 1,
    BATCH_COL_COMMAND = 2,  // hidden
    BATCH_COL_CODE = 3,     // hidden
    BATCH_COL_OBJECT = 4,
    BATCH_COL_PARAMETERS = 5,
    BATCH_COLUMN_COUNT = 6,
};

struct BatchRow {
    int m_nId = 0;  // names the row while it lives, whatever is deleted around it
    bool m_bChecked = false;
    std::string m_strNumber;      // "%02d", from 1 in list order
    std::string m_strStatus;      // empty, "Ready", "Command Sending" or a result text
    std::string m_strCommand;     // the text to send, password included
    std::string m_strCode;        // the command code, "%d"
    std::string m_strObject;      // what the command sets
    std::string m_strParameters;  // the values it sets

    const std::string& Cell(int column) const;
};

// The colour of a status text.
enum class StatusColour { Black, Green, Red, Blue };
StatusColour ColourOfStatus(const std::string& status);

class CBatchList : public TableList {
public:
    int RowCount() const override { return Count(); }
    int ColumnCount() const override { return BATCH_COLUMN_COUNT; }
    std::string CellText(int row, int column) const override;
    std::string ColumnCaption(int column) const override;
    // The status coloured by its result; the hidden text and code drawn in
    // the background colour.
    CellInk Ink(int row, int column) const override;
    int CheckColumn() const override { return BATCH_COL_NUMBER; }
    bool IsChecked(int row) const override;

    static constexpr int kStatusWidth = 200;
    static constexpr int kNarrowStatusWidth = 185;

    // Rebuilds the rows from the command memory in code order: empty texts
    // skipped, the band record only when showBandRecords; each command under
    // the given setup password and described for the model index. From the
    // 32nd row on "Status" narrows.
    void Fill(const std::map<int, std::string>& records, bool showBandRecords,
              const std::string& setupPassword, int model, bool checked);
    // Deletes every row; "Status" back to its width.
    void Clear();
    void SetAllChecked(bool checked);
    void SetChecked(int row, bool checked) override;
    // Removes exactly these rows (indexes); "Status" back to its width when
    // fewer than 30 rows are left.
    void DeleteRows(std::vector<int> rows);

    // Marks every ticked row "Ready" and returns the rows with their texts in
    // list order. With autoStationId, a station-ID row first gets the next ID.
    std::vector<std::pair<int, std::string>> QueueCheckedRows(bool autoStationId);
    // Sets the status of the row with that ID; false when it is gone.
    bool SetStatus(int id, const std::string& status);

    // The rows as a configuration file saves them.
    std::vector<ConfigFileRow> ConfigRows() const;

    int Count() const { return static_cast<int>(m_rows.size()); }
    const BatchRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // Index of the row with that ID, or -1.
    int IndexOf(int id) const;
    int StatusWidth() const { return m_nStatusWidth; }

private:
    std::vector<BatchRow> m_rows;
    int m_nNextId = 1;
    int m_nStatusWidth = kStatusWidth;
};
