/*
 * Turns logger replies into the rows and columns of the Data Record list. AddRecordReply splits a
 * record reply at each "#STD:" and hands each block to AddRecord, which adds one row per sample
 * and dates the rows from the block's start stamp and interval on the logger's own calendar. It
 * then puts each "|"-separated value under its channel's column, which EnsureColumn inserts in
 * channel order. ShowLiveReply instead rebuilds the list as one row. m_nRow, m_nRecordRow and
 * m_bColumnsPending decide whether the next record continues the list or restarts it, and the size
 * caps report their cuts through a RecordReplyCut whose note waits for NoteToShow.
 */
#include "pages/setup/data_record/RecordReplies.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "link/Com.h"
#include "link/CommandState.h"
#include "link/ReplyParse.h"
#include "link/Text.h"

// A reply that fills the whole list, at up to 16 bytes a cell, reaches the
// page as one text.
static_assert(kLongestBurst >= static_cast<std::size_t>(kMaxRecordListCells) * 16);

// ---- Channel captions --------------------------------------------------------

std::string GetChannelCaption(int model, int channel, ChannelKind kind) {
    // L and LX name analog channels 2 to 4 only, WM has fixed names for both kinds, the other
    // listed models fall through to the numbered scheme below, and unknown models get no caption.
    const bool analog = kind == ChannelKind::Analog;
    switch (model) {
        case MODEL_TQ740_L:
        case MODEL_TQ740_LX:
            if (!analog) return {};
            if (channel == 2) return "Humidity";
            if (channel == 3) return "Temperature_1";
            if (channel == 4) return "Temperature_2";
            return {};
        case MODEL_TQ740_WM:
            if (analog) {
                if (channel == 3) return "Temperature";
                if (channel == 4) return "Instant Flow Rate";
                return {};
            }
            if (channel == 1) return "Pulse Channel 01";
            if (channel == 2) return "POS Total";
            if (channel == 3) return "NEG Total";
            if (channel == 4) return "Net Total";
            return {};
        case MODEL_TQ740_H:
        case MODEL_TQ740_P:
        case MODEL_TQ740_HX:
        case MODEL_TQ740_S:
        case MODEL_VELKOR:
            break;
        default:
            return {};
    }

    // From channel 20 on the two digits are the power meter (1 to 4) and its quantity.
    const int meter = channel / 10 - 1;
    // Channel 23 gives meter 1 and quantity 3, so the analog caption is "P1_I1"; channel 59 gives
    // meter 4 and quantity 9, so "P4_MDA".
    const int quantity = channel % 10;
    if (!analog) {
        // Pulse channels carry only quantities 1 and 2, e.g. 52 gives "P4_ER+", and any other
        // quantity has no caption.
        if (channel < 21 || channel > 52) return {};
        if (quantity == 1) return CFormat("P%d_EA+", meter);
        if (quantity == 2) return CFormat("P%d_ER+", meter);
        return {};
    }
    if (channel == 0) return "Humidity";
    // On the Velkor, channels 7 to 12 become Temperature_3 to Temperature_8; other models get an
    // empty caption here, so their columns fall back to the channel key.
    if (channel >= 7 && channel <= 12)
        return model == MODEL_VELKOR ? CFormat("Temperature_%d", channel - 4) : std::string();
    if (channel == 13) return "Temperature_1";
    if (channel == 14) return model == MODEL_TQ740_S ? "Temperature 2" : "Temperature_2";
    if (channel < 20 || channel > 59) return {};
    // Quantities 0 to 2 are the three voltages U1 to U3, 3 to 5 the currents, 6 to 8 the power
    // factors, and 9 the MDA value.
    if (quantity <= 2) return CFormat("P%d_U%d", meter, quantity + 1);
    if (quantity <= 5) return CFormat("P%d_I%d", meter, quantity - 2);
    if (quantity <= 8) return CFormat("P%d_FP%d", meter, quantity - 5);
    return CFormat("P%d_MDA", meter);
}

std::string GetChannelCaption(int channel, ChannelKind kind) {
    return GetChannelCaption(GetDeviceProfile().m_nModel, channel, kind);
}

// An unknown code gives 0 seconds, which gives every sample of a record the same start time.
int RecordIntervalSeconds(int code) {
    switch (code) {
        case 1:
            return 300;
        case 2:
            return 900;
        case 3:
            return 1800;
        case 4:
            return 3600;
        case 5:
            return 60;
        default:
            return 0;
    }
}

// ---- Base columns ------------------------------------------------------------

int BaseColumnCount(int model) { return model == MODEL_TQ740_WM ? 7 : 5; }

// Rows go first, then columns. The base columns keep the default order of -1, which marks them as
// the columns ClearRecordList keeps.
void InitRecordListColumns(RecordList& list, int model) {
    list.DeleteAllItems();
    list.DeleteAllColumns();
    list.InsertColumn(0, {"Count", "Count", 60, ColumnAlign::Centre});
    list.InsertColumn(1, {"Header", "Header", 65, ColumnAlign::Centre});
    list.InsertColumn(2, {"Station ID", "Station ID", 90});
    list.InsertColumn(3, {"Date", "Date", 100});
    list.InsertColumn(4, {"Time", "Time", 90});
    if (model == MODEL_TQ740_WM) {
        list.InsertColumn(5, {"SN", "SN", 90});
        list.InsertColumn(6, {"BM", "BM", 90});
    }
}

void ClearRecordList(RecordList& list) {
    list.DeleteAllItems();
    int base = 0;
    while (base < list.GetColumnCount() && list.GetColumn(base).m_nOrder < 0) ++base;
    list.TruncateColumns(base);
}

namespace {

// ---- Channel columns ---------------------------------------------------------

// Channel columns stand in this order: analog by number, pulse by number, the
// inputs, then the relays.
constexpr int kPulseOrder = 100;
// Analog orders are the channel numbers 0 to 59, which stay below pulse orders 101 to 160, which
// stay below input orders from 1000 on.
constexpr int kInputOrder = 1000;
// Relay orders start far above every input order, so relays always sort after the inputs.
constexpr int kRelayOrder = 1'000'000'000;

bool IgnoredAnalog(int model, int channel) {
    // On the H model, analog channels 7 to 12 get no column in either record or live replies.
    return model == MODEL_TQ740_H && channel >= 7 && channel <= 12;
}

RecordColumn AnalogColumn(int model, int channel) {
    std::string caption = GetChannelCaption(model, channel, ChannelKind::Analog);
    // A channel without a caption is headed by its key, e.g. "A05".
    if (caption.empty()) caption = CFormat("A%02d", channel);
    bool wide = false;
    for (const char* name : {"Humidity", "Temperature", "Instant Flow Rate"})
        if (caption.find(name) != std::string::npos) wide = true;
    // Uncaptioned Velkor channels 1 to 6 still get the wide 120-pixel column.
    if (model == MODEL_VELKOR && channel >= 1 && channel <= 6 &&
        caption == CFormat("A%02d", channel))
        wide = true;
    // The key is always "Axx", whatever the caption, so replies find the column again by channel;
    // the channel number is its order.
    return {CFormat("A%02d", channel), caption, wide ? 120 : 60, ColumnAlign::Left, channel};
}

RecordColumn PulseColumn(int model, int channel) {
    std::string caption = GetChannelCaption(model, channel, ChannelKind::Pulse);
    if (caption.empty()) caption = CFormat("P%02d", channel);
    // The Velkor keeps its pulse values in the list without showing them.
    return {CFormat("P%02d", channel), caption, model == MODEL_VELKOR ? 0 : 80, ColumnAlign::Left,
            kPulseOrder + channel};
}

// Positions count from 0, so position 0 is "K00", while relay position 0 below is "O01".
RecordColumn InputColumn(int position, int width) {
    const std::string name = CFormat("K%02d", position);
    return {name, name, width, ColumnAlign::Left, kInputOrder + position};
}

RecordColumn RelayColumn(int position) {
    const std::string name = CFormat("O%02d", position + 1);
    return {name, name, 50, ColumnAlign::Left, kRelayOrder + position};
}

// The column of the channel's key; a missing one is inserted in its place
// among the channel columns.
int EnsureColumn(RecordList& list, RecordColumn column) {
    // An existing column is reused wherever it stands. A new one goes before the first column of
    // higher order, or at the end: with A00, A05 and P01, A03 lands before A05. Base columns, at
    // -1, never rank higher, so channel columns follow them.
    const int found = list.FindColumn(column.m_strKey);
    if (found >= 0) return found;
    int position = list.GetColumnCount();
    for (int i = 0; i < list.GetColumnCount(); ++i) {
        if (list.GetColumn(i).m_nOrder > column.m_nOrder) {
            position = i;
            break;
        }
    }
    return list.InsertColumn(position, std::move(column));
}

// Calls part(k, text) for the first count "|"-separated parts of a value.
template <class Fn>
void ForEachPart(const std::string& value, long count, Fn part) {
    // Stops after count parts or at the last part: "1|2|3" with count 2 gives "1" and "2", and an
    // empty value still gives one empty part at k 0.
    std::size_t begin = 0;
    for (long k = 0; k < count; ++k) {
        const std::size_t bar = value.find('|', begin);
        part(k, value.substr(begin, bar == std::string::npos ? std::string::npos : bar - begin));
        if (bar == std::string::npos) return;
        begin = bar + 1;
    }
}

// ---- Time stamps -------------------------------------------------------------

std::string Mid(const std::string& s, std::size_t pos, std::size_t n = std::string::npos) {
    // Unlike substr, a start past the end gives an empty string instead of throwing, so short
    // stamps yield empty pieces.
    return pos < s.size() ? s.substr(pos, n) : std::string();
}

struct Stamp {
    std::string date;
    std::string time;
};

enum class StampForm { Slash, Twelve, Ten, None };

StampForm FormOf(const std::string& v) {
    // The slash form needs both a '/' and a comma; otherwise only the length decides, so a 12- or
    // 10-character text is read as digits unchecked.
    if (v.find('/') != std::string::npos && v.find(',') != std::string::npos)
        return StampForm::Slash;
    if (v.size() == 12) return StampForm::Twelve;
    if (v.size() == 10) return StampForm::Ten;
    return StampForm::None;
}

// Record form: "MM/DD/YYYY" and "HH:MM:SS".
Stamp RecordStamp(const std::string& v) {
    switch (FormOf(v)) {
        case StampForm::Slash: {
            const std::size_t comma = v.find(',');
            return {v.substr(0, comma), v.substr(comma + 1)};
        }
        case StampForm::Twelve:
            // "240309140510" becomes "03/09/2024" and "14:05:10"; the ten-character form below
            // lacks seconds and gets ":00".
            return {Mid(v, 2, 2) + "/" + Mid(v, 4, 2) + "/20" + Mid(v, 0, 2),
                    Mid(v, 6, 2) + ":" + Mid(v, 8, 2) + ":" + Mid(v, 10, 2)};
        case StampForm::Ten:
            return {Mid(v, 2, 2) + "/" + Mid(v, 4, 2) + "/20" + Mid(v, 0, 2),
                    Mid(v, 6, 2) + ":" + Mid(v, 8, 2) + ":00"};
        case StampForm::None:
            break;
    }
    return {};
}

// Live form: the digits as they came, "MM/DD/YY" and "HH:MM:SS" or "HH:MM".
Stamp LiveStamp(const std::string& v) {
    switch (FormOf(v)) {
        case StampForm::Slash:
            return RecordStamp(v);
        case StampForm::Twelve:
            // Keeps the two-digit year, so "240309140510" becomes "03/09/24".
            return {Mid(v, 2, 2) + "/" + Mid(v, 4, 2) + "/" + Mid(v, 0, 2),
                    Mid(v, 6, 2) + ":" + Mid(v, 8, 2) + ":" + Mid(v, 10, 2)};
        case StampForm::Ten:
            return {Mid(v, 2, 2) + "/" + Mid(v, 4, 2) + "/" + Mid(v, 0, 2),
                    Mid(v, 6, 2) + ":" + Mid(v, 8, 2)};
        case StampForm::None:
            break;
    }
    return {};
}

std::string BmText(const std::string& v) {
    // An unrecognised BM value shows as an empty cell rather than a lone space.
    if (FormOf(v) == StampForm::None) return {};
    const Stamp s = RecordStamp(v);
    return s.date + " " + s.time;
}

// The logger stamps its samples with its own wall clock, so the sample times
// are counted on that clock: plain calendar arithmetic, without the PC's time
// zone or daylight-saving changes.
long long DaysFromCivil(long long y, long long m, long long d) {
    // Counts days from 1970-01-01 on a March-based year: for 1970-01-01 the year becomes 1969 and
    // doy 306, giving doe 135080, and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    long long year, month, day, hour, minute, second;
};

Civil CivilFromSeconds(long long t) {
    // t is never negative here, since StartSeconds refuses years before 1970 and intervals are
    // never negative, so plain division splits days and seconds correctly.
    const long long days = t / 86400;
    const long long secs = t % 86400;
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next calendar year in the March-based count.
    return {yoe + era * 400 + (month <= 2), month, day, secs / 3600, secs / 60 % 60, secs % 60};
}

// Seconds since 1970 of the stamp's wall-clock time; nullopt when it is no
// valid time (a day beyond the month's end runs on into the next month).
std::optional<long long> StartSeconds(const Stamp& s) {
    // Reads fixed positions of "MM/DD/YYYY" and "HH:MM:SS", e.g. "03/09/2024" and "14:05:10"; a
    // slash-form stamp laid out differently reads wrong or fails the range check.
    const long year = AtoL(Mid(s.date, 6, 4));
    const long month = AtoL(Mid(s.date, 0, 2));
    const long day = AtoL(Mid(s.date, 3, 2));
    const long hour = AtoL(Mid(s.time, 0, 2));
    const long minute = AtoL(Mid(s.time, 3, 2));
    const long second = AtoL(Mid(s.time, 6, 2));
    if (year < 1970 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

std::string FormatDate(long long t) {
    const Civil c = CivilFromSeconds(t);
    return CFormat("%02lld/%02lld/%04lld", c.month, c.day, c.year);
}

std::string FormatTime(long long t) {
    const Civil c = CivilFromSeconds(t);
    return CFormat("%02lld:%02lld:%02lld", c.hour, c.minute, c.second);
}

// ---- Records -------------------------------------------------------------------

std::string StationText(const std::string& value, int model) {
    // WM station IDs keep their last six characters; other models keep the text before the first
    // comma.
    if (model == MODEL_TQ740_WM) return value.size() > 6 ? value.substr(value.size() - 6) : value;
    return GetTextBefore(value, ",");
}

// The longest state text of the first count samples, in characters.
std::size_t StateWidth(const std::string& value, long count) {
    // Sizes the state columns by the longest of the first count samples, so a later sample with
    // more states does not widen the list.
    std::size_t width = 0;
    ForEachPart(value, count,
                [&](long, const std::string& part) { width = std::max(width, part.size()); });
    return width;
}

// Puts the characters of each sample's state text into the columns of their
// positions (inputs or relays), adding the columns a sample needs, up to
// kMaxStateColumns; true when characters were left out.
template <class MakeColumn>
bool FillStates(RecordList& list, const std::string& value, int firstRow, long count,
                MakeColumn makeColumn) {
    // An empty value adds no columns and cuts nothing.
    if (value.empty()) return false;
    const std::size_t needed = StateWidth(value, count);
    const std::size_t width = std::min(needed, static_cast<std::size_t>(kMaxStateColumns));
    for (std::size_t j = 0; j < width; ++j) EnsureColumn(list, makeColumn(static_cast<int>(j)));
    std::vector<int> columns;
    // Indices are taken only after every column exists, so no insertion can leave a stored index
    // pointing at the wrong column.
    for (std::size_t j = 0; j < width; ++j)
        columns.push_back(list.FindColumn(makeColumn(static_cast<int>(j)).m_strKey));
    ForEachPart(value, count, [&](long k, const std::string& part) {
        const int row = firstRow + static_cast<int>(k);
        // Each character is one cell: "0110" puts "0", "1", "1", "0" under K00 to K03; characters
        // past the width are dropped.
        for (std::size_t j = 0; j < part.size() && j < width; ++j)
            list.SetItemText(row, columns[j], std::string(1, part[j]));
    });
    // True only when some sample had more states than the cap.
    return needed > width;
}

// The columns a block would add to the list: its channels not listed yet and
// the state positions it fills.
long NewColumns(const RecordList& list, const std::string& block, int model, long count) {
    // Mirrors the column creation of AddRecord, including the skipped H channels and the
    // state-column cap, so the cell budget can count the record's new columns before any row is
    // inserted.
    long added = 0;
    for (int n = 0; n <= 59; ++n)
        if (!IgnoredAnalog(model, n) && !GetFieldValue(block, CFormat("A%02d:", n)).empty() &&
            list.FindColumn(CFormat("A%02d", n)) < 0)
            ++added;
    for (int n = 1; n <= 60; ++n)
        if (!GetFieldValue(block, CFormat("P%02d:", n)).empty() &&
            list.FindColumn(CFormat("P%02d", n)) < 0)
            ++added;
    const std::size_t inputs = StateWidth(GetFieldValue(block, "K01:"), count);
    const std::size_t relays = StateWidth(GetFieldValue(block, "O01:"), count);
    for (int j = 0; j < kMaxStateColumns; ++j) {
        if (static_cast<std::size_t>(j) < inputs && list.FindColumn(InputColumn(j, 0).m_strKey) < 0)
            ++added;
        if (static_cast<std::size_t>(j) < relays && list.FindColumn(RelayColumn(j).m_strKey) < 0)
            ++added;
    }
    return added;
}

constexpr long kMaxSamplesPerRecord = 100000;

}  // namespace

RecordReplyCut DataRecordList::AddRecord(const std::string& block, int model) {
    RecordList& list = m_list;
    RecordReplyCut cut;
    const std::string station = StationText(GetFieldValue(block, "#STD:"), model);
    const int interval = RecordIntervalSeconds(static_cast<int>(AtoL(GetFieldValue(block, ";D:"))));
    // A garbled count must not make the list grow until memory runs out: no
    // record lists more samples than kMaxSamplesPerRecord, and no record makes
    // the list hold more than kMaxRecordListCells. A record whose new columns
    // alone would not fit is left out whole.
    const long asked = AtoL(GetFieldValue(block, ";T:"));
    // A negative or garbled count becomes 0, so the record adds no rows, although its channel
    // columns are still created below.
    long count = std::clamp(asked, 0L, kMaxSamplesPerRecord);
    const long columns = list.GetColumnCount() + NewColumns(list, block, model, count);
    // With 20 columns and 30 rows listed, room is kMaxRecordListCells / 20 − 30; the max keeps an
    // empty column set from dividing by zero.
    const long room = kMaxRecordListCells / std::max(columns, 1L) - list.GetItemCount();
    // The list already holds more rows than the wider column set allows, so the record adds
    // neither rows nor columns.
    if (room < 0) {
        cut.m_bRows = true;
        return cut;
    }
    // The cut is reported both when the sample cap clamped the count and when the budget will.
    if (asked > count || count > room) cut.m_bRows = true;
    count = std::min(count, room);
    // A start time that cannot be read leaves the record's date and time cells
    // empty; its values are still listed.
    const std::optional<long long> start = StartSeconds(RecordStamp(GetFieldValue(block, "TM:")));
    const bool wm = model == MODEL_TQ740_WM;
    const std::string sn = wm ? GetFieldValue(block, "SN:") : std::string();
    const std::string bm = wm ? BmText(GetFieldValue(block, "BM:")) : std::string();

    // Columns are found by key; on other models the SN and BM indices stay -1, so their writes
    // below are ignored.
    const int colCount = list.FindColumn("Count");
    const int colHeader = list.FindColumn("Header");
    const int colStation = list.FindColumn("Station ID");
    const int colDate = list.FindColumn("Date");
    const int colTime = list.FindColumn("Time");
    const int colSn = wm ? list.FindColumn("SN") : -1;
    const int colBm = wm ? list.FindColumn("BM") : -1;

    // Clamped so that insertion and every row index below stay inside the list.
    m_nRecordRow = std::clamp(m_nRecordRow, 0, list.GetItemCount());
    const int firstRow = m_nRecordRow;
    list.Reserve(list.GetItemCount() + static_cast<int>(count));
    long long t = start.value_or(0);
    for (long k = 0; k < count; ++k) {
        const int row = list.InsertItem(m_nRecordRow);
        // The Count cell holds the list's row count just after the insert, so rows appended at the
        // end number 1, 2, 3 and so on.
        list.SetItemText(row, colCount, CFormat("%d", list.GetItemCount()));
        list.SetItemText(row, colHeader, "STD");
        list.SetItemText(row, colStation, station);
        if (start) {
            list.SetItemText(row, colDate, FormatDate(t));
            list.SetItemText(row, colTime, FormatTime(t));
        }
        list.SetItemText(row, colSn, sn);
        list.SetItemText(row, colBm, bm);
        // With interval code 1 (300 s), a start of 14:05:00 gives 14:05:00, 14:10:00, 14:15:00,
        // and the day and month roll over through CivilFromSeconds.
        t += interval;
        // m_nRecordRow moves past each inserted row, so the next record's rows follow this one's.
        ++m_nRow;
        ++m_nRecordRow;
    }

    // Each value goes under its own channel's column, whatever channels the
    // first record of the list carried.
    auto fillChannel = [&](const std::string& value, RecordColumn column) {
        // Fills only rows firstRow to firstRow + count − 1; parts beyond count are ignored, and
        // missing parts leave cells empty.
        const int col = EnsureColumn(list, std::move(column));
        ForEachPart(value, count, [&](long k, const std::string& part) {
            list.SetItemText(firstRow + static_cast<int>(k), col, part);
        });
    };
    for (int n = 0; n <= 59; ++n) {
        if (IgnoredAnalog(model, n)) continue;
        const std::string value = GetFieldValue(block, CFormat("A%02d:", n));
        if (!value.empty()) fillChannel(value, AnalogColumn(model, n));
    }
    for (int n = 1; n <= 60; ++n) {
        const std::string value = GetFieldValue(block, CFormat("P%02d:", n));
        if (!value.empty()) fillChannel(value, PulseColumn(model, n));
    }
    if (FillStates(list, GetFieldValue(block, "K01:"), firstRow, count,
                   [](int j) { return InputColumn(j, j <= 8 ? 40 : 0); }))
        cut.m_bColumns = true;
    if (FillStates(list, GetFieldValue(block, "O01:"), firstRow, count, RelayColumn))
        cut.m_bColumns = true;
    return cut;
}

std::string RecordReplyCutNote(const RecordReplyCut& cut) {
    std::string note;
    if (cut.m_bRows)
        note =
            "The reply holds more samples than the Data Record list can take: the samples "
            "after the last row listed are left out.";
    if (cut.m_bColumns) {
        if (!note.empty()) note += "\n";
        note += CFormat(
            "The reply holds more than %d inputs or relays per sample: only the first "
            "%d of each are listed.",
            kMaxStateColumns, kMaxStateColumns);
    }
    return note;
}

void DataRecordList::Init(int model) { InitRecordListColumns(m_list, model); }

void DataRecordList::StartQuery(int model) {
    InitRecordListColumns(m_list, model);
    m_nRow = 0;
    m_nRecordRow = 0;
    m_bColumnsPending = true;
}

void DataRecordList::Clear() {
    ClearRecordList(m_list);
    // A record reply arriving after Clear starts a fresh list.
    m_nRow = 0;
    m_nRecordRow = 0;
    m_bColumnsPending = true;
}

RecordReplyCut DataRecordList::AddRecordReply(const std::string& reply, int model) {
    // Text before the first marker is skipped; each block keeps its own "#STD:", so AddRecord
    // still finds the station field.
    static const std::string kRecord = "#STD:";
    RecordReplyCut cut;
    std::size_t begin = reply.find(kRecord);
    while (begin != std::string::npos) {
        const std::size_t next = reply.find(kRecord, begin + kRecord.size());
        // Only the first record after a query, Clear or live reply restarts the list; later
        // records, in this reply or later ones, continue it.
        if (m_bColumnsPending) {
            // The first record after a query, Clear or live data starts the list anew.
            InitRecordListColumns(m_list, model);
            m_nRow = 0;
            m_nRecordRow = 0;
        }
        const RecordReplyCut record = AddRecord(
            reply.substr(begin, next == std::string::npos ? std::string::npos : next - begin),
            model);
        // A cut in any record is reported for the whole reply.
        cut.m_bRows = cut.m_bRows || record.m_bRows;
        cut.m_bColumns = cut.m_bColumns || record.m_bColumns;
        m_bColumnsPending = false;
        begin = next;
    }
    return Noted(cut);
}

RecordReplyCut DataRecordList::ShowLiveReply(const std::string& reply, int model) {
    RecordReplyCut cut;
    // A reply SaysNothing rejects leaves the list, the counters and the stored note untouched.
    if (SaysNothing(reply)) return cut;
    RecordList& list = m_list;
    m_nRow = 0;
    InitRecordListColumns(list, model);

    const std::size_t sta = reply.find("#STA:");
    // The three characters after '#', so a "#STA:" reply shows "STA" as its header.
    const std::string header = sta == std::string::npos ? std::string() : reply.substr(sta + 1, 3);
    const std::string station = StationText(GetFieldValue(reply, "#STA:"), model);
    const Stamp stamp = LiveStamp(GetFieldValue(reply, "TM:"));

    const int row = list.InsertItem(m_nRow);
    list.SetItemText(row, list.FindColumn("Count"), CFormat("%d", list.GetItemCount()));
    list.SetItemText(row, list.FindColumn("Header"), header);
    if (model == MODEL_TQ740_WM) {
        list.SetItemText(row, list.FindColumn("SN"), GetFieldValue(reply, "SN:"));
        list.SetItemText(row, list.FindColumn("BM"), BmText(GetFieldValue(reply, "BM:")));
    }
    list.SetItemText(row, list.FindColumn("Station ID"), station);
    list.SetItemText(row, list.FindColumn("Date"), stamp.date);
    list.SetItemText(row, list.FindColumn("Time"), stamp.time);

    auto addColumn = [&](RecordColumn column, std::string text) {
        // Columns are appended in scan order without EnsureColumn, since the list has just been
        // rebuilt with its base columns only.
        const int col = list.InsertColumn(list.GetColumnCount(), std::move(column));
        list.SetItemText(row, col, std::move(text));
    };
    for (int n = 0; n <= 59; ++n) {
        if (IgnoredAnalog(model, n)) continue;
        std::string value = GetFieldValue(reply, CFormat("A%02d:", n));
        if (!value.empty()) addColumn(AnalogColumn(model, n), std::move(value));
    }
    for (int n = 1; n <= 60; ++n) {
        std::string value = GetFieldValue(reply, CFormat("P%02d:", n));
        if (!value.empty()) addColumn(PulseColumn(model, n), std::move(value));
    }
    // Live data shows the inputs at positions 0 to 4 and 11 to 14 as K00 to K08.
    const std::string inputs = GetFieldValue(reply, "K01:");
    for (int i = 0; i <= 8; ++i) {
        // Indices 0 to 4 read positions 0 to 4 and indices 5 to 8 read 11 to 14; with 12
        // characters, K00 to K05 are filled and the loop stops at position 12.
        const std::size_t position = static_cast<std::size_t>(i <= 4 ? i : i + 6);
        if (position >= inputs.size()) break;
        addColumn(InputColumn(i, 40), std::string(1, inputs[position]));
    }
    const std::string relays = GetFieldValue(reply, "O01:");
    const std::size_t shown = std::min(relays.size(), static_cast<std::size_t>(kMaxStateColumns));
    for (std::size_t j = 0; j < shown; ++j)
        addColumn(RelayColumn(static_cast<int>(j)), std::string(1, relays[j]));
    // Relays beyond the cap are dropped, while inputs past position 14 are never shown and report
    // no cut.
    cut.m_bColumns = relays.size() > shown;

    // A record reply of an earlier query arriving after this starts a fresh list.
    m_nRecordRow = 0;
    m_bColumnsPending = true;
    return Noted(cut);
}

RecordReplyCut DataRecordList::Noted(const RecordReplyCut& cut) {
    // Every reply replaces the note, so a reply without cuts clears an unshown earlier note.
    m_strNote = RecordReplyCutNote(cut);
    return cut;
}

std::string DataRecordList::NoteToShow() {
    // The stored note is emptied on every call, so a note dropped while another is showing is
    // lost.
    std::string note = std::exchange(m_strNote, {});
    if (m_bNoteShowing) return {};  // one note at a time: a later one is dropped
    // The showing flag is set only when a non-empty note is returned, and this method never clears
    // it.
    if (!note.empty()) m_bNoteShowing = true;
    return note;
}
