#pragma once
// A report list of channels, each with an operation mode chosen in place:
// the rows of the Digital Channel and Power Meter Setup pages.

#include <optional>
#include <string>
#include <vector>

#include "link/TableList.h"

// Shown when a row has no mode the device takes.
inline constexpr const char* kModeIncomplete = "Operation Mode setup is incomplete,please check!";

class ChannelModeList : public TableList {
public:
    static constexpr int kModeColumn = 2;

    // channelCaption heads column 1; column 0 has no caption and no text.
    explicit ChannelModeList(std::string channelCaption) : m_caption(std::move(channelCaption)) {}

    // New rows with the given channel names and no modes.
    void SetRows(const std::vector<std::string>& names);
    std::vector<std::string> Modes() const;
    // A mode per row; nullopt keeps the row's mode, rows beyond the list are
    // skipped.
    void ApplyModes(const std::vector<std::optional<std::string>>& modes);
    void ClearModes();

    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const override { return 3; }
    std::string CellText(int row, int column) const override;
    std::string ColumnCaption(int column) const override;
    // Only the mode column takes a text.
    bool SetCellText(int row, int column, const std::string& text) override;

private:
    struct Row {
        std::string name;
        std::string mode;
    };
    std::string m_caption;
    std::vector<Row> m_rows;
};
