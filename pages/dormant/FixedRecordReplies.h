#pragma once
// The two record query pages of the hidden tab controls read a record layout
// with fixed field positions into fixed list columns, without widgets. The
// pages are CSet6 and CSet10 (Set6.h, Set10.h).
//
// A record block starts at its mark and runs to the next one:
//   STD:<station, 4>;TM:<yymmddhhmm>;V:<volts>;A01:<5>..A04:;P01:<8>..P04:;K:<7 inputs>;
// the meter page's records carry "B00:" to "B03:" (live data "B01:" to "B04:"),
// each a separator, 12 characters, a separator, 2 characters, a separator and
// 8 characters. Live data starts at "#STA:" and carries the relays in "O:".

#include <string>

#include "pages/setup/data_record/RecordList.h"

// Which of the two pages: the pulse page's list (first hidden tab control) or
// the power-meter page's (second).
enum class FixedRecordPage { Pulse, Meter };

// The page's columns; every row is deleted.
void InitFixedRecordColumns(RecordList& list, FixedRecordPage page);

// Adds one row per block of a record reply at the page's row index: the pulse
// page appends (row advances), the meter page inserts every row at the index
// (row stays), so its newest record is listed first. The list takes no more
// than kMaxRecordListCells cells; the blocks beyond are left out.
void AddFixedRecordReply(RecordList& list, int& row, const std::string& reply,
                         FixedRecordPage page);
// Replaces the rows with the one row of a live reply; row becomes the index
// after it on the pulse page and stays 0 on the meter page.
void ShowFixedLiveReply(RecordList& list, int& row, const std::string& reply, FixedRecordPage page);
