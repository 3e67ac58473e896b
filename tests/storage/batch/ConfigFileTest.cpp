/*
 * Tests how the batch list's rows are saved to and loaded from a configuration file.
 * ConfigFileText builds the file's bytes from rows and a time, and SaveConfigFile writes those
 * bytes to disk or fills in an error. LoadConfigFile reads a file back into records keyed by code,
 * along with counts of the elements seen and of the rows refused. The last round-trip test sends
 * every page's command into g_CommandRecords, lists those records through CBatchList, saves and
 * reloads them, and checks that the commands that would go out are unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "link/CommandState.h"
#include "link/Send.h"
#include "pages/alarm/AlarmMessageCommands.h"
#include "pages/models/power_meter/PowerMeterCommands.h"
#include "pages/models/s_analog/SAnalogCommands.h"
#include "pages/setup/analog/AnalogCommands.h"
#include "pages/setup/device_setup/DeviceSetupCommands.h"
#include "pages/setup/digital/DigitalCommands.h"
#include "pages/setup/relay/RelayCommands.h"
#include "storage/batch/BatchList.h"
#include "storage/batch/ConfigFile.h"
#include "support/SharedStateGuard.h"
#include "support/StorageTestSupport.h"

namespace {

// 12/31/2024 23:59:58 on this machine's clock.
std::time_t NewYearsEve() {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December.
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
    // -1 lets mktime work out daylight saving itself, so the wall clock stays 23:59:58 in any
    // season.
    tm.tm_isdst = -1;
    // mktime reads the fields as local time, which is why the expected text shows the same
    // wall-clock time on every machine.
    return std::mktime(&tm);
}

// Rows as the list shows them: 01 ticked, 02 unticked, 03 ticked.
const std::vector<ConfigFileRow> kRows = {
    {true, "01", "222222#ST:000041#", "11002"},
    {false, "02", "222222#SA:3#", "11005"},
    {true, "03", "222222#AP1:+86&1\"<x>'!#", "11009"},
};

// Row 03 comes first and row 01 last, and the unticked row 02 is an empty element between them.
// Lines end in CR LF, and each of &, ", <, > and ' in row 03's command becomes its XML entity.
const std::string kSaved =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<STELVAR>\r\n"
    "<DateTime DateTime=\"12/31/2024 23:59:58\" />\r\n"
    "<Records No.=\"03\" Command=\"222222#AP1:+86&amp;1&quot;&lt;x&gt;&apos;!#\" COM=\"11009\" "
    "/>\r\n"
    "<Records />\r\n"
    "<Records No.=\"01\" Command=\"222222#ST:000041#\" COM=\"11002\" />\r\n"
    "</STELVAR>\r\n";

TEST(ConfigFile, SavedBytesListDateTimeFirstAndTheRowsLastToFirst) {
    EXPECT_EQ(Visible(ConfigFileText(kRows, NewYearsEve())), Visible(kSaved));

    TempDir dir;
    std::string error;
    // The same bytes must result whether they are built in memory or written through
    // SaveConfigFile.
    ASSERT_TRUE(SaveConfigFile(dir.Path("Stelvar.cfg"), kRows, NewYearsEve(), error)) << error;
    EXPECT_EQ(Visible(ReadBytes(dir.Path("Stelvar.cfg"))), Visible(kSaved));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Stelvar.cfg"});  // no temporary left
    // Every command carries a setup password.
    struct stat st {};
    ASSERT_EQ(::stat(dir.Path("Stelvar.cfg").c_str(), &st), 0);
    // The 0777 mask keeps only the permission bits, and 0600 is read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Only unticked rows: one empty element each, no command at all.
    const std::string blank = ConfigFileText(
        {{false, "01", "222222#ST:000041#", "11002"}, {false, "02", "222222#SA:3#", "11005"}},
        NewYearsEve());
    EXPECT_EQ(Visible(blank), Visible("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                      "<STELVAR>\r\n"
                                      "<DateTime DateTime=\"12/31/2024 23:59:58\" />\r\n"
                                      "<Records />\r\n"
                                      "<Records />\r\n"
                                      "</STELVAR>\r\n"));
}

TEST(ConfigFile, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    TempDir dir;
    const std::string path = dir.Path("Stelvar.cfg");
    WriteBytes(path, "old contents");
    std::string error;
    {
        // The limit holds only inside the braces, so the reads after it are unaffected. The 16
        // bytes are too few for kSaved, so the write fails partway.
        FileSizeLimit limit(16);
        EXPECT_FALSE(SaveConfigFile(path, kRows, NewYearsEve(), error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(path), "old contents");
    // After the failed save, only the original file is left in the directory.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Stelvar.cfg"});

    error.clear();
    // The parent directory does not exist, so the save must fail and give a reason.
    EXPECT_FALSE(SaveConfigFile(dir.Path("missing/Stelvar.cfg"), kRows, NewYearsEve(), error));
    EXPECT_FALSE(error.empty());
}

TEST(ConfigFile, LoadsTheOriginalFormByAttributePosition) {
    const auto read = LoadConfigFile(Fixture("config_original.cfg"));
    ASSERT_TRUE(read);
    // Six elements are counted, but the map holds five keys because the two 11005 elements share
    // one key.
    EXPECT_EQ(read->m_nElements, 6);
    const std::map<int, std::string> expected = {
        {0, ""},                  // the unticked row
        {11005, "654321#SA:1#"},  // the later element wins
        {11009, "654321#AP1:+86&1!#"},
        {14003, "654321#OC1:00000000000000000000000000#"},
        {19001, "654321#SMSSET01:Temp\xe9rature!#"},  // Latin-1 byte for byte
    };
    // The unticked row lands under key 0 with an empty command.
    EXPECT_EQ(read->m_records, expected);

    // Single quotes, tabs, a comment and other spacing read the same.
    const auto foreign = LoadConfigFile(Fixture("config_foreign.cfg"));
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->m_records,
              (std::map<int, std::string>{
                  {0, ""}, {11001, "654321#ST:000123#"}, {11005, "654321#SA:3#"}}));
}

// The last row with code 11005 would carry a reset behind the logging
// interval; the others break their command in other ways, but for the alarm
// texts whose count covers their "#", behind a password of any length.
TEST(ConfigFile, ARowThatWouldSendASecondCommandIsLeftOut) {
    const auto read = LoadConfigFile(Fixture("config_second_command.cfg"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_nElements, 8);
    // Four of the eight elements are refused and four are kept. The unticked row is kept and is
    // not counted as a refusal.
    EXPECT_EQ(read->m_nLeftOut, 4);
    EXPECT_EQ(read->m_records, (std::map<int, std::string>{
                                   {0, ""},  // the unticked row is no refusal
                                   {11005, "654321#SA:3#"},
                                   {19002, "654321#SMSSET02:1,03,A#B#"},
                                   {19004, "1#SMSSET04:1,13,#654321#RESET#"},
                               }));
    // The count picks the wording: 4 gives "rows ... were ... their commands are", and 1 gives
    // "row ... was ... its command is".
    EXPECT_EQ(LeftOutMessage(4, "site.cfg"),
              "4 rows of \"site.cfg\" were left out: their commands are illegal!");
    EXPECT_EQ(LeftOutMessage(1, "site.cfg"),
              "1 row of \"site.cfg\" was left out: its command is illegal!");
}

// A password is at most six characters: before a later "#" the text is a
// command, whose "#" would end it early on the line.
TEST(ConfigFile, ARowWithoutAPasswordBeforeItsFirstHashIsLeftOut) {
    const auto read = LoadConfigFile(Fixture("config_long_password.cfg"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_nElements, 6);
    // Here no row is unticked, so the 6 elements split into 3 kept and 3 refused.
    EXPECT_EQ(read->m_nLeftOut, 3);
    EXPECT_EQ(read->m_records, (std::map<int, std::string>{
                                   {11002, "123456#ST:000041#"},
                                   {19001, "#SMSSET01:1,03,A#B#"},
                                   {19004, "1#SMSSET04:1,13,#654321#RESET#"},
                               }));
}

TEST(ConfigFile, WhatItSavesItLoads) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(SaveConfigFile(dir.Path("a.cfg"), kRows, NewYearsEve(), error));
    const auto read = LoadConfigFile(dir.Path("a.cfg"));
    ASSERT_TRUE(read);
    // All three rows count as elements, including the unticked one. The escaped quote and angle
    // brackets come back as the plain characters.
    EXPECT_EQ(read->m_nElements, 3);
    EXPECT_EQ(read->m_records,
              (std::map<int, std::string>{
                  {0, ""}, {11002, "222222#ST:000041#"}, {11009, "222222#AP1:+86&1\"<x>'!#"}}));
}

// Returns the first S-analog row of the given kind, or the list's first row when no row is of that
// kind.
const SRow& FirstSRow(SRowKind kind) {
    for (const SRow& row : SAnalogRows())
        if (row.kind == kind) return row;
    return SAnalogRows().front();
}

// Every command a page remembers, with the widest texts its fields take: the
// upper half of the 8-bit set, the characters the file escapes, and the "#"
// and "," of an alarm text.
TEST(ConfigFile, WhatEveryPageRemembersIsSavedAndLoadsBackWhole) {
    SharedStateGuard guard;
    // Starting from empty records means the size check below counts only this test's builds.
    ClearCommandRecords();
    const std::string pw = "222222";
    // One Latin-1 byte, every character the file escapes, a space, and the "," "!" ":" that
    // commands use as separators.
    const std::string odd = "\xe9&<>\"' ,!:";
    const RowFields limits{ModeEntries()[2], {"100.0", "000.0", "050.0", "080.0", "020.0"}};
    const AlarmTemplate& ad = AdAlarmTemplate();
    SRowTexts sRow{ModeEntries()[1], {"1", "2", "3", "4", "5"}};
    const std::vector<CommandBuild> builds = {
        BuildStationIdCommand(pw, odd),
        BuildDateTimeCommand(pw, odd),
        BuildLoggingIntervalCommand(pw, LoggingIntervalEntries(MODEL_VELKOR)[1]),
        BuildGprsUploadCommand(pw, GprsUploadIntervalEntries(MODEL_VELKOR)[2],
                               GprsDataFormatEntries()[1], RecordCountEntries()[1]),
        BuildSmsUploadCommand(pw, SmsUploadIntervalEntries()[3], odd),
        BuildAlarmPhoneCommand(pw, 1, odd),
        BuildAlarmPhoneCommand(pw, 2, ""),
        BuildAccessPointCommand(pw, odd, MODEL_VELKOR),
        BuildProtocolCommand(pw, ProtocolEntries()[1]),
        BuildServerPortCommand(pw, odd),
        BuildDomainNameCommand(pw, odd),
        BuildAckIntervalCommand(pw, odd),
        BuildReconnectIntervalCommand(pw, odd),
        BuildModbusAddressCommand(pw, odd),
        BuildFlowUnitCommand(pw, FlowUnitEntries()[3]),
        BuildHumidityCommand(ModelSevenVariant(), pw, limits, true, false),
        BuildTemperatureCommand(ModelSevenVariant(), pw, 2, limits),
        BuildSensorCommand(pw, kLastSensor, limits),
        BuildChannelCommand(pw, ChannelName(3), {ChannelName(3)}, limits, 6),
        BuildInputModesCommand(pw, MODEL_VELKOR,
                               std::vector<std::string>(4, DigitalMode::kDisable)),
        BuildPulseStartZeroCommand(pw, 1, odd),
        BuildRelaySwitchCommand(pw, 1, kRelayOn),
        BuildTimeLapseCommand(pw, 2, odd),
        BuildAssociatedAlarmsCommand(pw, 1, MODEL_VELKOR, {kRelayOn, kRelayOff}),
        BuildAlarmTextSet(ad, ad.rows[0], pw, AlarmBoxChecked, std::string("#1,\xe9&<>\"'#")),
        BuildAlarmTextSet(ad, ad.rows[1], pw, AlarmBoxUnchecked, ""),
        BuildRowCommand(FirstSRow(SRowKind::Analog), pw, sRow),
        BuildRowCommand(FirstSRow(SRowKind::ModbusAnalog), pw, sRow),
        BuildRs485Command(pw, 1, 2),
        BuildDelayCommand(pw, "0050"),
        BuildPowerMeterSetCommand(pw, {kMeterEnable, kMeterDisable, kMeterEnable, kMeterDisable}),
    };
    for (const CommandBuild& b : builds) {
        // A build that yields no command fails here and shows its refusal text.
        ASSERT_TRUE(b.command) << b.refusal;
        ASSERT_NE(b.command->remember, Remember::No) << b.command->text;
        SendPageCommand(*b.command);  // no port: remembered, not written
    }
    // One record per build means no two builds share a code, since a shared code would leave one
    // record where two were sent.
    ASSERT_EQ(g_CommandRecords.size(), builds.size());

    // Lists the records with a fixed password and returns each row's command. Two record maps are
    // then compared by what would be sent, not by the texts stored.
    auto commands = [](const std::map<int, std::string>& records, const std::string& password) {
        CBatchList list;
        list.Fill(records, true, password, MODEL_VELKOR, true);
        std::vector<std::string> out;
        for (const ConfigFileRow& row : list.ConfigRows()) out.push_back(row.m_strCommand);
        return out;
    };
    // Saved with the device selected, or with none (the rows without a
    // password), or with a hand-made phone book's longer password (listed as
    // none): the file opens whole and its rows go out as the memory's.
    for (const std::string& saver : {pw, std::string(), std::string("12345678")}) {
        CBatchList list;
        // The list is filled with the saver's password, so the saved rows carry it, carry no
        // password, or are listed without one.
        list.Fill(g_CommandRecords, true, saver, MODEL_VELKOR, true);
        ASSERT_EQ(list.Count(), static_cast<int>(builds.size())) << saver;
        TempDir dir;
        std::string error;
        ASSERT_TRUE(SaveConfigFile(dir.Path("all.cfg"), list.ConfigRows(), NewYearsEve(), error))
            << error;
        const auto read = LoadConfigFile(dir.Path("all.cfg"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->m_nLeftOut, 0) << saver;
        // The stored texts match exactly only when the file was saved with the same password as
        // the memory. In every case the commands listed with pw must match.
        if (saver == pw) {
            EXPECT_EQ(read->m_records, g_CommandRecords);
        }
        EXPECT_EQ(commands(read->m_records, pw), commands(g_CommandRecords, pw)) << saver;
    }
}

// A missing file, a damaged one, one with another root element, and an empty one are each refused.
TEST(ConfigFile, FilesThatAreNoConfigurationAreRefused) {
    TempDir dir;
    EXPECT_FALSE(LoadConfigFile(dir.Path("none.cfg")));
    EXPECT_FALSE(LoadConfigFile(Fixture("config_damaged.cfg")));
    EXPECT_FALSE(LoadConfigFile(Fixture("config_other_root.cfg")));
    WriteBytes(dir.Path("empty.cfg"), "");
    EXPECT_FALSE(LoadConfigFile(dir.Path("empty.cfg")));

    // A configuration without rows is one, with nothing in it.
    WriteBytes(dir.Path("bare.cfg"), "<?xml version=\"1.0\"?>\r\n<STELVAR>\r\n</STELVAR>\r\n");
    // A file with only the root element is still a configuration, with zero elements and no
    // records.
    const auto bare = LoadConfigFile(dir.Path("bare.cfg"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->m_nElements, 0);
    EXPECT_TRUE(bare->m_records.empty());
}

TEST(ConfigFile, AFifoIsNeitherReadNorWrittenOver) {
    TempDir dir;
    const std::string fifo = dir.Path("pipe.cfg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(LoadConfigFile(fifo));
    std::string error;
    EXPECT_FALSE(SaveConfigFile(fifo, kRows, NewYearsEve(), error));
    // The save must refuse with exactly this message and leave the FIFO in place.
    EXPECT_EQ(error, "Not a regular file");
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    // lstat checks the path itself, so the FIFO must still be there and not be replaced by a
    // regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"pipe.cfg"});
}

TEST(ConfigFile, TheSuffixRuleLooksAtTheFileNameOnly) {
    struct Case {
        std::string chosen, written;
    };
    const std::vector<Case> cases = {
        {"/home/op/Stelvar.cfg", "/home/op/Stelvar.cfg"},
        {"/home/op/Stelvar", "/home/op/Stelvar.cfg"},
        {"/home/op/old.cfg.d/Stelvar", "/home/op/old.cfg.d/Stelvar.cfg"},
        {"/home/op/site.cfg.bak", "/home/op/site.cfg.bak.cfg"},
        {"Stelvar", "Stelvar.cfg"},
    };
    // ".cfg" is added unless the last path component already ends in it. The ".cfg.d" directory
    // does not count, and "site.cfg.bak" ends in ".bak", so it gets the suffix.
    for (const Case& c : cases) EXPECT_EQ(WithConfigSuffix(c.chosen), c.written) << c.chosen;
}

}  // namespace
