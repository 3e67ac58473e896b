/*
 * Exercises CBatchList, the row model behind the batch page. Fill rebuilds rows from a map of
 * command code to remembered text under a given password and model. DeleteRows and Clear remove
 * rows, SetChecked and QueueCheckedRows choose and prepare what goes out, SetStatus reports back
 * by row ID, and ConfigRows yields what a configuration file stores. The tests show that rows are
 * renumbered on every rebuild, that the status column width follows the row count, and that IDs,
 * not positions, tie a status to its row.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "link/Text.h"
#include "storage/batch/BatchList.h"

namespace {

// Reads Cell(column) of each row in list order, so a whole column can be compared against one
// vector.
std::vector<std::string> Column(const CBatchList& list, int column) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Row(i).Cell(column));
    return out;
}

// Remembered under "654321" while the tests fill under "222222", so every listed command shows the
// password replaced. 11009 with empty text and the band record 11008 test what Fill leaves out.
const std::map<int, std::string> kRecords = {
    {11005, "654321#SA:3#"},
    {11002, "654321#ST:000041#"},
    {11008, "654321#PL:1#"},
    {11009, ""},  // forgotten
    {14003, "654321#OC1:00000000000000000000000000#"},
};

TEST(BatchList, RebuildsInCodeOrderUnderTheCurrentPassword) {
    CBatchList list;
    // Here the second argument keeps band records out and the last one ticks every row. Of the
    // five records, only 11002, 11005 and 14003 are listed, in code order and numbered from "01",
    // and every status starts empty.
    list.Fill(kRecords, false, "222222", 7, true);
    EXPECT_EQ(Column(list, BATCH_COL_NUMBER), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(Column(list, BATCH_COL_CODE), (std::vector<std::string>{"11002", "11005", "14003"}));
    EXPECT_EQ(Column(list, BATCH_COL_COMMAND),
              (std::vector<std::string>{"222222#ST:000041#", "222222#SA:3#",
                                        "222222#OC1:00000000000000000000000000#"}));
    EXPECT_EQ(Column(list, BATCH_COL_OBJECT),
              (std::vector<std::string>{"Station ID", "Data Logging Interval",
                                        "Relay1 Associated Alarms"}));
    EXPECT_EQ(Column(list, BATCH_COL_PARAMETERS),
              (std::vector<std::string>{"000041", "30 Minute", "00000000000000000000000000"}));
    EXPECT_EQ(Column(list, BATCH_COL_STATUS), (std::vector<std::string>(3, "")));
    for (int i = 0; i < list.Count(); ++i) EXPECT_TRUE(list.Row(i).m_bChecked);

    // The band record only once it is asked for; unticked rows on request.
    list.Fill(kRecords, true, "222222", 7, false);
    // With the second argument true, the band record 11008 appears in its code position, and the
    // last argument false leaves every row unticked.
    EXPECT_EQ(Column(list, BATCH_COL_CODE),
              (std::vector<std::string>{"11002", "11005", "11008", "14003"}));
    // The band value "PL:1" is shown as "900".
    EXPECT_EQ(list.Row(2).m_strParameters, "900");
    for (int i = 0; i < list.Count(); ++i) EXPECT_FALSE(list.Row(i).m_bChecked);
}

// Rows saved with no device selected or written by hand: the password is
// what stands before the first "#", when it is at most six characters.
TEST(BatchList, EachRowGoesOutUnderTheCurrentPasswordFromItsFirstHash) {
    // The rows show the password rule: 11007 has seven characters before its first "#" and 19001
    // has "SMSSET01:1,05,A", so neither counts as a password and both are dropped. "222222" has no
    // "#" at all. 19002 starts with "#", so all of it is kept, and its inner "#" characters vanish
    // from the parameters ("AB").
    const std::map<int, std::string> records = {
        {11002, "#ST:000041#"},
        {11005, "1234#SA:3#"},
        {11006, "123456#SD:04,1,120#"},
        // No command of their own: never listed.
        {11007, "1234567#SD:04,1,120#"},
        {11009, "222222"},
        {19001, "SMSSET01:1,05,A#SA:3#"},
        {19002, "#SMSSET02:1,03,A#B#"},
    };
    CBatchList list;
    // A device password no row could carry lists the rows as with no device.
    for (const auto& [given, password] :
         std::map<std::string, std::string>{{"222222", "222222"}, {"", ""}, {"1234567", ""}}) {
        // Each pair maps the device password passed to Fill to the expected prefix: "222222" is
        // used as given, while an empty or seven-character password leaves the commands with no
        // prefix at all.
        list.Fill(records, false, given, 7, true);
        EXPECT_EQ(Column(list, BATCH_COL_COMMAND),
                  (std::vector<std::string>{password + "#ST:000041#", password + "#SA:3#",
                                            password + "#SD:04,1,120#",
                                            password + "#SMSSET02:1,03,A#B#"}))
            << given;
        EXPECT_EQ(Column(list, BATCH_COL_OBJECT),
                  (std::vector<std::string>{"Station ID", "Data Logging Interval",
                                            "GPRS Upload Setup", "SMSSET02"}))
            << given;
        EXPECT_EQ(
            Column(list, BATCH_COL_PARAMETERS),
            (std::vector<std::string>{"000041", "30 Minute",
                                      "05 Minute   ,    Packet Data   ,     Record Count: 120",
                                      "1   ,   03   ,   AB"}))
            << given;
    }
    list.Fill(records, false, "222222", 7, true);
    // Queuing with auto station ID writes the advanced id back into row 0, in both its command and
    // its Parameters cell.
    EXPECT_EQ(list.QueueCheckedRows(true).front().second, "222222#ST:000042#");
    EXPECT_EQ(list.Row(0).m_strParameters, "000042");
}

TEST(BatchList, StatusNarrowsFromTheThirtySecondRowAndWidensWhenFewerThanThirtyAreLeft) {
    // Keys 20000 + i keep the rows in the order of i in the ordered map.
    auto records = [](int n) {
        std::map<int, std::string> r;
        for (int i = 0; i < n; ++i) r[20000 + i] = CFormat("222222#MO:%d#", i);
        return r;
    };
    CBatchList list;
    // Up to 31 rows the status column is 200 wide and from 32 rows it is 185. A smaller Fill keeps
    // 185, so only deletions below 30 rows or Clear bring back 200.
    list.Fill(records(31), false, "222222", 7, true);
    EXPECT_EQ(list.StatusWidth(), 200);
    list.Fill(records(32), false, "222222", 7, true);
    EXPECT_EQ(list.StatusWidth(), 185);
    list.Fill(records(3), false, "222222", 7, true);  // a shorter rebuild leaves it
    EXPECT_EQ(list.StatusWidth(), 185);

    list.Fill(records(32), false, "222222", 7, true);
    // From 32 rows, deleting two leaves exactly 30, which still keeps the narrow width, and one
    // more deletion widens it.
    list.DeleteRows({0, 1});
    EXPECT_EQ(list.StatusWidth(), 185);  // 30 left
    list.DeleteRows({0});
    EXPECT_EQ(list.StatusWidth(), 200);

    list.Fill(records(40), false, "222222", 7, true);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.StatusWidth(), 200);
}

TEST(BatchList, DeleteRemovesExactlyTheSelectedRows) {
    CBatchList list;
    list.Fill(kRecords, true, "222222", 7, true);
    // With the band record listed, indices 2 and 1 are 11008 and 11005. Their order in the
    // argument does not matter, and an empty set deletes nothing.
    list.DeleteRows({2, 1});
    EXPECT_EQ(Column(list, BATCH_COL_CODE), (std::vector<std::string>{"11002", "14003"}));
    list.DeleteRows({});
    EXPECT_EQ(list.Count(), 2);
}

TEST(BatchList, QueueTakesTheTickedRowsAndAdvancesTheStationId) {
    CBatchList list;
    list.Fill(kRecords, false, "222222", 7, true);
    // Unticking row 1 (11005) leaves rows 0 and 2 to be queued.
    list.SetChecked(1, false);

    // Each entry pairs a row ID with the command to send. Queued rows get "Ready" while the
    // unticked row keeps its empty status.
    auto queued = list.QueueCheckedRows(false);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].second, "222222#ST:000041#");  // unchanged without Auto Station ID
    EXPECT_EQ(queued[0].first, list.Row(0).m_nId);
    EXPECT_EQ(queued[1].first, list.Row(2).m_nId);
    EXPECT_EQ(Column(list, BATCH_COL_STATUS), (std::vector<std::string>{"Ready", "", "Ready"}));

    // Each call with auto station ID advances the id again (41 to 42 to 43) and keeps it in the
    // row. Rows without "ST:", such as 14003, go out unchanged.
    queued = list.QueueCheckedRows(true);
    EXPECT_EQ(queued[0].second, "222222#ST:000042#");
    EXPECT_EQ(list.Row(0).m_strCommand, "222222#ST:000042#");
    EXPECT_EQ(list.Row(0).m_strParameters, "000042");
    queued = list.QueueCheckedRows(true);
    EXPECT_EQ(queued[0].second, "222222#ST:000043#");
    EXPECT_EQ(queued[1].second, "222222#OC1:00000000000000000000000000#");

    // Statuses go to the row by its ID, wherever it stands now.
    const int id = list.Row(2).m_nId;
    // Row 2's ID moves to index 1 after this deletion yet still finds its row. Once that row is
    // deleted too, SetStatus returns false.
    list.DeleteRows({0});
    EXPECT_TRUE(list.SetStatus(id, "Command Success"));
    EXPECT_EQ(list.Row(1).m_strStatus, "Command Success");
    list.DeleteRows({1});
    EXPECT_FALSE(list.SetStatus(id, "Command Fail "));
}

TEST(BatchList, RowsAsTheFileSavesThem) {
    CBatchList list;
    list.Fill(kRecords, false, "222222", 7, true);
    list.SetChecked(0, false);
    // ConfigRows includes unticked rows with their tick state, alongside the number, command and
    // code of each row.
    const std::vector<ConfigFileRow> rows = list.ConfigRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0].m_bChecked);
    EXPECT_TRUE(rows[1].m_bChecked);
    EXPECT_EQ(rows[1].m_strNumber, "02");
    EXPECT_EQ(rows[1].m_strCommand, "222222#SA:3#");
    EXPECT_EQ(rows[1].m_strCode, "11005");
}

}  // namespace
