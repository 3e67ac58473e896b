#pragma once
// The Relay Output page's two report lists: the alarm list (the selected
// relay's "On"/"Off" per alarm channel) and the overview (per relay: switch
// state, time lapse and the flag of each alarm channel).

#include <optional>
#include <string>
#include <vector>

#include "link/TableList.h"

class RelayAlarmList : public TableList {
public:
    static constexpr int kControlColumn = 2;

    void SetRows(const std::vector<std::string>& names);
    std::vector<std::string> Controls() const;
    void SetControls(const std::vector<std::string>& controls);
    void ClearControls();

    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const override { return 3; }
    std::string CellText(int row, int column) const override;
    std::string ColumnCaption(int column) const override;
    CellAlign Alignment(int column) const override;
    // "On" in red, anything else grey.
    CellInk Ink(int row, int column) const override;
    bool SetCellText(int row, int column, const std::string& text) override;

private:
    struct Row {
        std::string name;
        std::string control;
    };
    std::vector<Row> m_rows;
};

class RelayOverview : public TableList {
public:
    static constexpr int kRelayOnIcon = 177;  // IDI_RELAY_ON
    static constexpr int kStateRow = 0;
    static constexpr int kTimeLapseRow = 1;
    static constexpr int kFirstAlarmRow = 2;

    // At least two relay columns; more when the device has more relays.
    void SetRelayCount(int relays);
    int RelayColumns() const { return m_relayColumns; }
    // "Operation Mode", "Time Lapse", then the alarm channels; cells empty.
    void SetRows(const std::vector<std::string>& alarmChannels);

    // Relay numbers from 1; cells outside the list are left alone.
    std::string Cell(int row, int relay) const;
    void SetCell(int row, int relay, const std::string& text);
    // "1" shows with the relay-on icon, "0" without; nullopt leaves the cell.
    void SetFlag(int row, int relay, const std::optional<std::string>& flag);
    bool HasIcon(int row, int relay) const;
    void ClearRelays();

    int RowCount() const override { return static_cast<int>(m_names.size()); }
    int ColumnCount() const override { return 2 + m_relayColumns; }
    std::string CellText(int row, int column) const override;
    std::string ColumnCaption(int column) const override;
    // A relay's "0" is grey; a "1" carries the relay-on icon.
    CellInk Ink(int row, int column) const override;
    int Image(int row, int column) const override;

private:
    struct CellValue {
        std::string text;
        bool icon = false;
    };
    CellValue* At(int row, int relay);
    const CellValue* At(int row, int relay) const;

    int m_relayColumns = 2;
    std::vector<std::string> m_names;
    std::vector<std::vector<CellValue>> m_cells;  // [row][relay - 1]
};
