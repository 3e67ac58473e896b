#pragma once
// Reading the logger's record and live-data replies into the Data Record list.
//
// A record block starts at "#STD:" and runs to the next one:
//   #STD:<station>;D:<interval code>;T:<samples>;TM:<start>;A13:v0|v1|..;P01:..;K01:..;O01:..;
// every channel holding one value per sample, separated by "|". The live
// block "#STA:" has the same keys with one value each and no D or T.

#include <string>

#include "pages/setup/data_record/RecordList.h"

enum class ChannelKind { Analog, Pulse };

// Column caption of an analog ("A%02d:") or pulse ("P%02d:") channel on a model
// index; empty when the model has no name for it.
std::string GetChannelCaption(int model, int channel, ChannelKind kind);
// The same on the model index of the device profile.
std::string GetChannelCaption(int channel, ChannelKind kind);

// Seconds between the samples of a record for an interval code.
int RecordIntervalSeconds(int code);

// Base columns of a model index: "Count" to "Time", and "SN", "BM" on model 5.
int BaseColumnCount(int model);
// Empties the list and gives it the base columns of the model index.
void InitRecordListColumns(RecordList& list, int model);
// Keeps the base columns (as many as the list has) and drops every row.
void ClearRecordList(RecordList& list);

// A reply can ask for far more than it carries (a sample count, one column
// per character of a state text): the list holds at most this many cells
// (rows times columns), and this many input and as many relay columns.
constexpr long kMaxRecordListCells = 2'000'000;
constexpr int kMaxStateColumns = 32;

// What a reply asked for beyond those bounds and was left out.
struct RecordReplyCut {
    bool m_bRows = false;     // samples (or whole records) past the list's bound
    bool m_bColumns = false;  // input or relay characters past kMaxStateColumns

    bool operator==(const RecordReplyCut&) const = default;
};

// The note that tells the operator what was left out; empty when nothing was.
std::string RecordReplyCutNote(const RecordReplyCut& cut);

// The Data Record page's list and all that the page keeps between replies:
// the columns and rows it shows, where the next record row goes, whether the
// next record starts a fresh list, and the note of a reply that was cut. The
// page shows it through the table model and shows the note; it keeps nothing
// of its own.
class DataRecordList : public TableList {
public:
    int RowCount() const override { return m_list.RowCount(); }
    int ColumnCount() const override { return m_list.ColumnCount(); }
    std::string CellText(int row, int column) const override {
        return m_list.CellText(row, column);
    }
    std::string ColumnCaption(int column) const override { return m_list.ColumnCaption(column); }
    CellAlign Alignment(int column) const override { return m_list.Alignment(column); }

    const RecordList& List() const { return m_list; }
    // Rows added since the last query; the live row's index.
    int Row() const { return m_nRow; }
    // Where the next record row goes.
    int RecordRow() const { return m_nRecordRow; }
    // The next record reply starts a fresh list.
    bool ColumnsPending() const { return m_bColumnsPending; }

    // The base columns of the model index and no rows, as at start-up.
    void Init(int model);
    // A query went out (or its write failed): the base columns, no rows, and
    // its records start afresh.
    void StartQuery(int model);
    // Clear: no rows, the base columns stay; a record reply that comes later
    // starts a fresh list.
    void Clear();
    // Adds one row per sample of every record of the reply, up to the
    // bounds; what was listed before stays.
    RecordReplyCut AddRecordReply(const std::string& reply, int model);
    // Replaces the list with the one row of a live block.
    RecordReplyCut ShowLiveReply(const std::string& reply, int model);

    // The note for the reply handled last when it was cut, to be shown once
    // its handling is over; empty when there is none, or while an earlier note
    // is still being shown (one note at a time). NoteShown ends that note.
    std::string NoteToShow();
    void NoteShown() { m_bNoteShowing = false; }

private:
    RecordReplyCut AddRecord(const std::string& block, int model);
    RecordReplyCut Noted(const RecordReplyCut& cut);

    RecordList m_list;
    int m_nRow = 0;
    int m_nRecordRow = 0;
    bool m_bColumnsPending = false;
    std::string m_strNote;  // of the reply handled last
    bool m_bNoteShowing = false;
};
