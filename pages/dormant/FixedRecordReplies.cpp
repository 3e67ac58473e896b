/*
 * Turns pulse and meter record replies into rows of a RecordList. InitFixedRecordColumns sets the
 * columns for a page, and each column key is what BlockCells later fills. AddFixedRecordReply
 * splits a reply into blocks at each "STD:" or "#STD:" mark and appends one row per block.
 * ShowFixedLiveReply replaces the list with a single row read from a "#STA:" reply. Values are
 * read at fixed widths after their keys, and a missing key gives an empty cell.
 */
#include "pages/dormant/FixedRecordReplies.h"

#include <algorithm>
#include <vector>

#include "link/ReplyParse.h"
#include "link/Text.h"
#include "pages/setup/data_record/RecordReplies.h"

namespace {

constexpr int kInputColumns = 7;  // "D1" to "D7"
constexpr int kMeterGroups = 4;   // "B01" to "B04"

std::string Mid(const std::string& text, std::size_t start, std::size_t count) {
    // A start past the end gives an empty text, and substr shortens a count that runs past the
    // end.
    if (start >= text.size()) return {};
    return text.substr(start, count);
}

// The fixed-width value after the first key in a block, skip characters in;
// empty without the key.
std::string Fixed(const std::string& block, const std::string& key, std::size_t width,
                  std::size_t skip = 0) {
    const std::size_t pos = block.find(key);
    // Only the first occurrence of the key in the block is used.
    if (pos == std::string::npos) return {};
    return Mid(block, pos + key.size() + skip, width);
}

void Add(RecordList& list, const std::string& key, const std::string& caption, int width,
         ColumnAlign align = ColumnAlign::Left) {
    list.InsertColumn(list.GetColumnCount(), {key, caption, width, align});
}

bool TwoDigits(const std::string& s) {
    return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

struct DateTimeText {
    std::string date;
    std::string time;
};

// "yymmddhhmm" as "yy-mm-dd" and "hh:mm". The pulse page shows the digits as
// they come; the meter page shows only a time the device can have logged.
DateTimeText StampText(const std::string& tm, FixedRecordPage page) {
    const std::string yy = Mid(tm, 0, 2), mo = Mid(tm, 2, 2), dd = Mid(tm, 4, 2),
                      hh = Mid(tm, 6, 2), mi = Mid(tm, 8, 2);
    if (page == FixedRecordPage::Meter) {
        for (const std::string* part : {&yy, &mo, &dd, &hh, &mi})
            if (!TwoDigits(*part)) return {};
        const long month = AtoL(mo), day = AtoL(dd), hour = AtoL(hh), minute = AtoL(mi);
        // For example, "2403151230" passes and shows as "24-03-15" and "12:30", but "2413151230"
        // has month 13, so both cells stay empty.
        if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return {};
    } else if (tm.empty()) {
        // The pulse page shows any non-empty stamp, even a short one, whose missing parts come out
        // empty.
        return {};
    }
    return {yy + "-" + mo + "-" + dd, hh + ":" + mi};
}

// The cells of one block, in column order. mark: the block's mark as searched.
std::vector<std::string> BlockCells(const RecordList& list, const std::string& block,
                                    const std::string& mark, FixedRecordPage page, bool live) {
    std::vector<std::string> cells(static_cast<std::size_t>(list.GetColumnCount()));
    auto set = [&](const std::string& key, std::string text) {
        const int column = list.FindColumn(key);
        // Keys with no column, such as R01 on the meter page, are dropped.
        if (column >= 0) cells[static_cast<std::size_t>(column)] = std::move(text);
    };
    const std::size_t markPos = block.find(mark);
    if (markPos != std::string::npos) {
        // The three letters of the mark, without its "#".
        const std::size_t letters = mark[0] == '#' ? 1 : 0;
        set("Header", mark.substr(letters, 3));
        set("Station ID", Mid(block, markPos + mark.size(), 4));
    }
    const std::string tm = Fixed(block, "TM:", 10);
    const DateTimeText stamp = StampText(tm, page);
    set("Date", stamp.date);
    set("Time", stamp.time);
    set("Voltage", GetFieldValue(block, "V:"));
    if (page == FixedRecordPage::Pulse) {
        for (int n = 1; n <= 4; ++n) {
            set(CFormat("AD%d", n), Fixed(block, CFormat("A%02d:", n), 5));
            set(CFormat("PO%d", n), Fixed(block, CFormat("P%02d:", n), 8));
        }
        if (live) {
            const std::string relays = Fixed(block, "O:", 2);
            set("R01", Mid(relays, 0, 1));
            set("R02", Mid(relays, 1, 1));
        }
    } else {
        // Records number the meters from 0, live data from 1.
        const int first = live ? 1 : 0;
        for (int g = 0; g < kMeterGroups; ++g) {
            const std::string key = CFormat("B%02d:", first + g);
            const std::string group = CFormat("B%02d", g + 1);
            set(group, Fixed(block, key, 12, 1));
            set(group + " Sta", Fixed(block, key, 2, 14));
            set(group + " Num", Fixed(block, key, 8, 17));
        }
    }
    // "K:" is followed by one character per input, D1 to D7.
    const std::string inputs = Fixed(block, "K:", kInputColumns);
    for (int i = 0; i < kInputColumns; ++i)
        set(CFormat("D%d", i + 1), Mid(inputs, static_cast<std::size_t>(i), 1));
    return cells;
}

}  // namespace

void InitFixedRecordColumns(RecordList& list, FixedRecordPage page) {
    // Items are removed before columns so that no row keeps cells of a layout that is gone.
    list.DeleteAllItems();
    list.DeleteAllColumns();
    Add(list, "Header", "Header", 62, ColumnAlign::Centre);
    Add(list, "Station ID", "Station ID", 80);
    Add(list, "Date", "Date", 70);
    Add(list, "Time", "Time", 50);
    Add(list, "Voltage", "Voltage", 90);
    if (page == FixedRecordPage::Pulse) {
        for (int n = 1; n <= 4; ++n) Add(list, CFormat("AD%d", n), CFormat("AD%d", n), 52);
        for (int n = 1; n <= 4; ++n) Add(list, CFormat("PO%d", n), CFormat("PO%d", n), 80);
        for (int n = 1; n <= kInputColumns; ++n)
            Add(list, CFormat("D%d", n), CFormat("D%d", n), 40);
        Add(list, "R01", "R01", 45);
        Add(list, "R02", "R02", 45);
    } else {
        for (int g = 1; g <= kMeterGroups; ++g) {
            const std::string group = CFormat("B%02d", g);
            Add(list, group, group, 80);
            // The captions "Sta" and "Num" repeat across groups, but their keys carry the group,
            // so FindColumn still tells them apart.
            Add(list, group + " Sta", "Sta", 40);
            Add(list, group + " Num", "Num", 80);
        }
        for (int n = 1; n <= kInputColumns; ++n)
            Add(list, CFormat("D%d", n), CFormat("D%d", n), n <= 4 ? 40 : 45);
    }
}

void AddFixedRecordReply(RecordList& list, int& row, const std::string& reply,
                         FixedRecordPage page) {
    const std::string mark = page == FixedRecordPage::Pulse ? "STD:" : "#STD:";
    // The list holds no more cells than the Data Record list: later blocks are left out.
    const long room =
        kMaxRecordListCells / std::max(list.GetColumnCount(), 1) - list.GetItemCount();
    std::vector<std::vector<std::string>> rows;
    std::size_t begin = reply.find(mark);
    while (begin != std::string::npos && static_cast<long>(rows.size()) < room) {
        // A block runs from its mark up to the next mark, or to the end of the reply.
        const std::size_t next = reply.find(mark, begin + mark.size());
        const std::string block =
            reply.substr(begin, next == std::string::npos ? std::string::npos : next - begin);
        rows.push_back(BlockCells(list, block, mark, page, false));
        begin = next;
    }
    const int count = static_cast<int>(rows.size());
    if (count == 0) return;
    if (page == FixedRecordPage::Meter) {
        // Every block goes in at the same index: the last one ends on top.
        std::reverse(rows.begin(), rows.end());
        list.InsertItems(row, std::move(rows));
    } else {
        list.InsertItems(row, std::move(rows));
        // Only the pulse page moves the insert index on; the meter page keeps inserting at the
        // same index.
        row += count;
    }
}

void ShowFixedLiveReply(RecordList& list, int& row, const std::string& reply,
                        FixedRecordPage page) {
    // An empty reply leaves the list untouched.
    if (reply.empty()) return;
    row = 0;
    list.DeleteAllItems();
    // The whole reply is read as one block with live set, so relays are read on the pulse page and
    // meters are numbered from B01.
    list.InsertItems(row, {BlockCells(list, reply, "#STA:", page, true)});
    // On the pulse page, later records go below the live row; on the meter page, they go above it.
    if (page == FixedRecordPage::Pulse) row = 1;
}
