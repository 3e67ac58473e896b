#pragma once
// The Analog Channel page's channel list, without widgets: one row per
// analog channel with its name, mode text and five limits, as the read-back
// leaves them; and what choosing a channel loads into the channel row.

#include <optional>
#include <string>
#include <vector>

#include "link/TableList.h"
#include "pages/setup/analog/AnalogReply.h"

class ChannelList : public TableList {
public:
    static constexpr int kColumns = 7;
    static int ColumnWidth(int column);  // pixels

    // One row per channel of the variant, in ascending order; the other
    // columns empty. Any earlier rows go.
    void Rebuild(const AnalogVariant& v, int analogCount);
    // The read-back's values; rows the list lacks are skipped.
    void Fill(const std::vector<ListRowValues>& rows);
    // Columns 1 to 6 emptied; the names stay.
    void ClearValues();

    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const override { return kColumns; }
    std::string CellText(int row, int column) const override;
    std::string ColumnCaption(int column) const override;
    std::vector<std::string> Names() const;

private:
    struct Row {
        std::string name;
        std::string mode;
        RowTexts limits;
    };
    std::vector<Row> m_rows;
};

// What choosing a channel writes into the channel row: the mode entry (-1:
// none) and the limits of the channel's list row.
struct ChannelSelection {
    int modeIndex = 0;
    RowTexts limits;

    bool operator==(const ChannelSelection&) const = default;
};
// nullopt for an empty name. A channel without a list row loads empty fields.
std::optional<ChannelSelection> SelectChannel(const ChannelList& list, const AnalogVariant& v,
                                              const std::string& name);
