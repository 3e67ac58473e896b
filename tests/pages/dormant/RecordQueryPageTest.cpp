// The two record query pages of the hidden tab controls, created on a plain
// parent: the query, the count list and the rows of their replies.
#include <gtest/gtest.h>

#include <QDateEdit>

#include "controls/DropDownCombo.h"
#include "link/CommandState.h"
#include "pages/dormant/Set10.h"
#include "pages/dormant/Set6.h"
#include "tests/pages/dormant/DormantPageFixture.h"

namespace {

// Three STD blocks, each with a station id, a TM time stamp and a V value, in rising time order.
// They fill the list before a query or a clear.
const std::string kThreeBlocks =
    "#STD:0001;TM:2612140900;V:12.1;#STD:0002;TM:2612140915;V:12.2;#STD:0003;TM:2612140930;V:12.3;";

// Shared by both record pages; Page supplies the control ids, which differ between CSet6 and
// CSet10.
template <class Page>
class RecordQueryPage : public DormantPageTest<Page> {
protected:
    // Finds the column by its header text, then reads that row's text in it.
    std::string Cell(int row, const std::string& key) const {
        const RecordList& list = this->m_page->List();
        return list.GetItemText(row, list.FindColumn(key));
    }
    // Opening and closing the popup makes the page refill the count list, so Query needs it before
    // "10" can be selected.
    void DropDownCount() {
        this->m_page->template Control<CDropDownCombo>(Page::IDC_RECORD_COUNT)->showPopup();
        this->m_page->template Control<CDropDownCombo>(Page::IDC_RECORD_COUNT)->hidePopup();
    }
    // The query for 14 December 2026, 09:05, ten records.
    void Query() {
        // These choices give REDEEM261214090510: year 26, month 12, day 14, hour 09, minute 05 and
        // count 10, each as two digits.
        this->m_page->template Control<QDateEdit>(Page::IDC_RECORD_DATE)->setDate({2026, 12, 14});
        this->Select(Page::IDC_RECORD_HOUR, "9");
        this->Select(Page::IDC_RECORD_MINUTE, "5");
        DropDownCount();
        this->Select(Page::IDC_RECORD_COUNT, "10");
        this->Press(Page::IDC_RECORD_QUERY);
    }
};

using PulseRecords = RecordQueryPage<CSet6>;
using MeterRecords = RecordQueryPage<CSet10>;

// A query empties the rows but keeps all 22 columns, and the REDEEM command is not remembered.
TEST_F(PulseRecords, QueryWritesTheRedeemCommandAndEmptiesTheRows) {
    OpenOnParent();
    Connect();
    Deliver(WM_RECORD_REPLY, kThreeBlocks);
    ASSERT_EQ(m_page->List().GetItemCount(), 3);
    Query();
    ExpectOnTheLine("111111#REDEEM261214090510#", 2201);
    EXPECT_EQ(m_page->List().GetItemCount(), 0);
    EXPECT_EQ(m_page->List().GetColumnCount(), 22);
    EXPECT_TRUE(g_CommandRecords.empty());
}

// Both pages build the same REDEEM text, but CSet10 sends it under 1301 instead of 2201. The query
// and count button ids are swapped between the two page classes.
TEST_F(MeterRecords, QueryUnderItsOwnCodeWithTheSwappedIds) {
    OpenOnParent();
    Connect();
    EXPECT_EQ(CSet10::IDC_RECORD_QUERY, 1006);
    EXPECT_EQ(CSet10::IDC_RECORD_COUNT, 1004);
    EXPECT_EQ(CSet6::IDC_RECORD_QUERY, 1004);
    EXPECT_EQ(CSet6::IDC_RECORD_COUNT, 1006);
    Query();
    ExpectOnTheLine("111111#REDEEM261214090510#", 1301);
}

// In link mode 0 the drop-down fills 99 counts; in link mode 1 it fills one and the earlier choice
// is lost. Pressing Query with no count chosen shows one box and writes nothing, then a full Query
// goes out.
TEST_F(PulseRecords, CountListIsRefilledOnEachDropDown) {
    OpenOnParent();
    DropDownCount();
    EXPECT_EQ(List(CSet6::IDC_RECORD_COUNT)->count(), 99);
    Select(CSet6::IDC_RECORD_COUNT, "5");
    SetLinkMode(1);
    DropDownCount();
    EXPECT_EQ(List(CSet6::IDC_RECORD_COUNT)->count(), 1);
    EXPECT_EQ(List(CSet6::IDC_RECORD_COUNT)->currentIndex(), -1);
    // Nothing chosen: the Data Record page's message, nothing written.
    Connect();
    SetLinkMode(0);
    Press(CSet6::IDC_RECORD_QUERY);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Please Select Hour !"}));
    ExpectNothingWritten();
    Query();
    ExpectOnTheLine("111111#REDEEM261214090510#", 2201);
}

// CSet6 adds record rows in reply order, and m_nRow follows the row count. A status reply replaces
// all rows with one live row, where O:10 shows relay 1 as "1" and relay 2 as "0".
TEST_F(PulseRecords, RecordsInOrderLiveRowWithRelays) {
    OpenOnParent();
    Deliver(WM_RECORD_REPLY, kThreeBlocks);
    ASSERT_EQ(m_page->List().GetItemCount(), 3);
    EXPECT_EQ(Cell(0, "Station ID"), "0001");
    EXPECT_EQ(Cell(2, "Station ID"), "0003");
    EXPECT_EQ(m_page->m_nRow, 3);
    Deliver(WM_STATUS_REPLY, "#STA:0001;TM:2612140930;K:0101010;O:10;");
    ASSERT_EQ(m_page->List().GetItemCount(), 1);
    EXPECT_EQ(Cell(0, "Header"), "STA");
    EXPECT_EQ(Cell(0, "R01"), "1");
    EXPECT_EQ(Cell(0, "R02"), "0");
    EXPECT_EQ(m_page->m_nRow, 1);
}

// CSet10 lists the newest block first: block 0003 is row 0, and its TM 2612140930 shows as
// "09:30". Clearing empties the rows, keeps all 24 columns and unselects the hour.
TEST_F(MeterRecords, NewestFirstAndClearKeepsTheColumns) {
    OpenOnParent();
    Deliver(WM_RECORD_REPLY, kThreeBlocks);
    ASSERT_EQ(m_page->List().GetItemCount(), 3);
    EXPECT_EQ(Cell(0, "Station ID"), "0003");
    EXPECT_EQ(Cell(0, "Time"), "09:30");
    EXPECT_EQ(Cell(2, "Voltage"), "12.1");
    Select(CSet10::IDC_RECORD_HOUR, "9");
    Deliver(WM_CLEAR_PAGE);
    EXPECT_EQ(m_page->List().GetItemCount(), 0);
    EXPECT_EQ(m_page->List().GetColumnCount(), 24);
    EXPECT_EQ(List(CSet10::IDC_RECORD_HOUR)->currentIndex(), -1);
}

}  // namespace
