// Reading block 1 and the Info texts, without the page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "link/CommandState.h"
#include "pages/setup/device_setup/DeviceSetupCommands.h"
#include "pages/setup/device_setup/DeviceSetupReply.h"
#include "support/SetupTestData.h"

namespace {

using Remembered = std::vector<std::pair<int, std::string>>;

// The third argument, 222222, leads every remembered command text. Each remembered pair is a
// command code with the text that would set the value just read. Lists go back out as their own
// codes, not as indexes: the logging interval at index 1 is remembered as SA:5, and the SMS
// interval 3 is remembered as the trailing ,3 of the CP command.
TEST(DeviceSetupReply, AFullBlockFillsEveryFieldAndRemembersTheSetCommands) {
    const Read1Result r = ReadBlock1(kFullRead1Reply, MODEL_VELKOR, "222222");

    Read1Fields expected;
    expected.m_strStationId = "000041";
    expected.m_strDateTime = "2403151230";
    expected.m_strEnquiryPassword = "111111";
    expected.m_strSetupPassword = "222222";
    expected.m_nLoggingInterval = 1;  // "01 Minute"
    expected.m_nGprsInterval = 1;     // "05 Second"
    expected.m_nGprsFormat = 1;       // "Packet Data"
    expected.m_nRecordCount = 2;      // "02"
    expected.m_strControlCentre = "+8613800138000";
    expected.m_nSmsInterval = 3;  // "15 Minute"
    expected.m_strAlarmPhone1 = "13900139000";
    expected.m_strAlarmPhone2 = "13700137000";
    // "DR:" is read on model S only.
    expected.m_strAccessPoint = "cmnet";
    expected.m_strServerIp = "192.168.1.10";
    expected.m_strDomainName = "logger.example.com";
    expected.m_strServerPort = "5000";
    expected.m_strAckInterval = "0030";
    expected.m_strReconnectInterval = "0060";
    expected.m_nProtocol = 1;
    expected.m_moduleLamps = std::array<bool, 3>{true, false, true};
    expected.m_bFixedIp = true;
    expected.m_nFlowUnit = 2;  // "UKGPM"
    expected.m_nSignal = 50;
    // Every field of expected that is not set here keeps its default, so this one comparison also
    // fails if the full block writes any field it should leave alone.
    EXPECT_EQ(r.fields, expected);

    EXPECT_EQ(r.remembered, (Remembered{{11002, "222222#ST:000041#"},
                                        {11004, "222222#TM:2403151230#"},
                                        {11005, "222222#SA:5#"},
                                        {11007, "222222#CP:+8613800138000!,3#"},
                                        {11009, "222222#AP1:13900139000!#"},
                                        {11010, "222222#AP2:13700137000!#"}}));
    // A fixed IP read as true forgets code 11015. ConnectionTypeLampsAndErase shows that IA:0
    // forgets 11014 instead.
    EXPECT_EQ(r.forgotten, std::vector<int>{11015});
}

TEST(DeviceSetupReply, ModelBranches) {
    // WM: four characters before the station ID; S: the ModBus address.
    EXPECT_EQ(ReadBlock1("#STC1:WM01000042;", MODEL_TQ740_WM, "p").fields.m_strStationId, "000042");
    EXPECT_EQ(ReadBlock1("#STC1:WM01000042;", MODEL_VELKOR, "p").fields.m_strStationId, "WM0100");
    // With nothing after the four skipped WM characters and no closing ;, the station ID comes
    // back empty rather than partial.
    EXPECT_EQ(ReadBlock1("#STC1:WM01", MODEL_TQ740_WM, "p").fields.m_strStationId, "");
    // The same full block gives the ModBus address 007 on the S model, while on the L model that
    // field stays unset.
    EXPECT_EQ(ReadBlock1(kFullRead1Reply, MODEL_TQ740_S, "p").fields.m_strModbusAddress, "007");
    EXPECT_EQ(ReadBlock1(kFullRead1Reply, MODEL_TQ740_L, "p").fields.m_strModbusAddress,
              std::nullopt);
}

// The digit in the reply is not the list index, and the mapping differs by model. On the Velkor,
// SA:5 is entry 1, but SA:1 is entry 2.
TEST(DeviceSetupReply, LoggingAndGprsIntervalsSelectByModel) {
    struct Case {
        int model;
        std::string block;
        std::optional<int> logging;
        std::optional<int> gprs;
    };
    // An SA digit with no entry gives -1, while a non-digit on the Velkor gives 0. An unknown SD
    // code leaves the Velkor and H fields unset (nullopt), but the L and WM models write -1 for
    // it.
    const Case cases[] = {
        {MODEL_VELKOR, "SA:5;SD:00", 1, 0},
        {MODEL_VELKOR, "SA:1;SD:01", 2, 3},             // "05 Minute", "30 Second"
        {MODEL_VELKOR, "SA:4;SD:11", 5, 13},            // "60 Minute", "24 Hour"
        {MODEL_VELKOR, "SA:0;SD:12", 0, 1},             // "00", "05 Second"
        {MODEL_VELKOR, "SA:6;SD:13", -1, 2},            // beyond the list; "15 Second"
        {MODEL_VELKOR, "SA:x;SD:14", 0, std::nullopt},  // unknown GPRS code: kept
        {MODEL_TQ740_H, "SA:3;SD:99", 4, std::nullopt},
        {MODEL_TQ740_L, "SA:1;SD:11", 1, 11},  // both 1 and 5 show "05 Minute"
        {MODEL_TQ740_L, "SA:5;SD:12", 1, -1},
        {MODEL_TQ740_L, "SA:4;SD:00", 4, 0},
        {MODEL_TQ740_WM, "SA:5;SD:14", 1, -1},
    };
    for (const Case& c : cases) {
        // The trace names the model and block of any case that fails, because the loop itself
        // gives no other clue.
        SCOPED_TRACE(std::to_string(c.model) + " " + c.block);
        const Read1Fields f = ReadBlock1(c.block, c.model, "p").fields;
        EXPECT_EQ(f.m_nLoggingInterval, c.logging);
        EXPECT_EQ(f.m_nGprsInterval, c.gprs);
    }
}

// What the page sends for a list entry reads back as the same entry.
TEST(DeviceSetupReply, SentListCodesReadBackAsTheSameEntry) {
    // This is a round trip for each model's own lists: the code the page would send for entry i
    // must read back as index i.
    for (int model : {MODEL_TQ740_H, MODEL_TQ740_L, MODEL_TQ740_WM, MODEL_VELKOR}) {
        const auto logging = LoggingIntervalEntries(model);
        for (std::size_t i = 0; i < logging.size(); ++i) {
            // The logging key is searched without any closing ;, so "SA:" followed by a bare digit
            // is enough to fill the field.
            const auto f = ReadBlock1("SA:" + LoggingIntervalDigit(logging[i]), model, "p").fields;
            EXPECT_EQ(f.m_nLoggingInterval, static_cast<int>(i)) << model << " " << logging[i];
        }
        const auto gprs = GprsUploadIntervalEntries(model);
        for (std::size_t i = 0; i < gprs.size(); ++i) {
            const auto f = ReadBlock1("SD:" + GprsIntervalCode(gprs[i]), model, "p").fields;
            EXPECT_EQ(f.m_nGprsInterval, static_cast<int>(i)) << model << " " << gprs[i];
        }
    }
    // The SMS and flow unit lists take no model. They are checked on the Velkor and the WM only,
    // the models these calls use.
    const auto sms = SmsUploadIntervalEntries();
    for (std::size_t i = 0; i < sms.size(); ++i)
        EXPECT_EQ(
            ReadBlock1("CP:1," + SmsIntervalDigit(sms[i]), MODEL_VELKOR, "p").fields.m_nSmsInterval,
            static_cast<int>(i));
    const auto units = FlowUnitEntries();
    // DW: needs its closing ;, which is why this line adds one while the SA: and SD: blocks above
    // do not.
    for (std::size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ(ReadBlock1("DW:" + FlowUnitDigit(units[i]) + ";", MODEL_TQ740_WM, "p")
                      .fields.m_nFlowUnit,
                  static_cast<int>(i));
}

TEST(DeviceSetupReply, AbsentOrUnterminatedKeysLeaveTheirFieldsAndRememberNothing) {
    // Only the station ID: every other field stays as it is.
    Read1Result r = ReadBlock1("#STC1:000041;#", MODEL_VELKOR, "222222");
    Read1Fields onlyStation;
    onlyStation.m_strStationId = "000041";
    // onlyStation starts from a default Read1Fields, so any other field the reader wrote would
    // break this equality.
    EXPECT_EQ(r.fields, onlyStation);
    // Only the station ID is remembered, and no fixed-IP value means nothing is forgotten.
    EXPECT_EQ(r.remembered, (Remembered{{11002, "222222#ST:000041#"}}));
    EXPECT_TRUE(r.forgotten.empty());

    // Delimited keys without their ";" (or "CP:" without ",") are skipped.
    r = ReadBlock1("AP1:139", MODEL_VELKOR, "p");
    // AP1 without its closing ; is treated as absent: the phone field stays at its default and no
    // AP1 command is remembered.
    EXPECT_EQ(r.fields, Read1Fields{});
    EXPECT_TRUE(r.remembered.empty());
    // Here the ; ends the control centre before any comma, so CP: is skipped, and XH:15 has no ;
    // of its own, so the signal stays default too.
    r = ReadBlock1("CP:+86138;XH:15", MODEL_VELKOR, "p");
    EXPECT_EQ(r.fields, Read1Fields{});
    EXPECT_TRUE(r.remembered.empty());
    // An empty DW: value writes no flow unit at all, unlike CP:, AP1: and AP2:, which do write an
    // empty string.
    EXPECT_EQ(ReadBlock1("DW:;", MODEL_TQ740_WM, "p").fields, Read1Fields{});
}

TEST(DeviceSetupReply, EmptyValuesFillButAreNotRemembered) {
    // CP:,2 fills an empty control centre and still reads the SMS digit after the comma.
    const Read1Result r = ReadBlock1("CP:,2;AP1:;AP2:;", MODEL_VELKOR, "p");
    EXPECT_EQ(r.fields.m_strControlCentre, "");
    EXPECT_EQ(r.fields.m_nSmsInterval, 2);
    EXPECT_EQ(r.fields.m_strAlarmPhone1, "");
    EXPECT_EQ(r.fields.m_strAlarmPhone2, "");
    // Empty values fill their fields but add no remembered command, whereas the full block
    // remembered CP, AP1 and AP2.
    EXPECT_TRUE(r.remembered.empty());
}

TEST(DeviceSetupReply, FixedCutsTakeWhatIsLeftAtTheEnd) {
    // PS: holds both passwords back to back. The enquiry password is the first six characters, and
    // the setup cut starts one character further on, so only three of the four 2s are left.
    const Read1Fields f = ReadBlock1("PS:1111112222", MODEL_VELKOR, "p").fields;
    EXPECT_EQ(f.m_strEnquiryPassword, "111111");
    EXPECT_EQ(f.m_strSetupPassword, "222");
    // TM: with only five characters keeps those five instead of rejecting the short value.
    EXPECT_EQ(ReadBlock1("TM:24031", MODEL_VELKOR, "p").fields.m_strDateTime, "24031");
    // "SD:" with only the interval: format and count read as 0.
    const Read1Fields sd = ReadBlock1("SD:05", MODEL_VELKOR, "p").fields;
    // The code 05 reads as entry 7 of the Velkor GPRS list, and format and count read 0 because no
    // characters follow the code.
    EXPECT_EQ(sd.m_nGprsInterval, 7);
    EXPECT_EQ(sd.m_nGprsFormat, 0);
    EXPECT_EQ(sd.m_nRecordCount, 0);
    const Read1Fields er = ReadBlock1("ER:0", MODEL_VELKOR, "p").fields;
    // A single ER character still fills all three lamps, the missing ones as false.
    EXPECT_EQ(er.m_moduleLamps, (std::array<bool, 3>{true, false, false}));
}

TEST(DeviceSetupReply, ConnectionTypeLampsAndErase) {
    struct Case {
        const char* block;
        std::optional<bool> fixedIp;
        std::vector<int> forgotten;
    };
    // Only 1 and 0 set the connection type, each forgetting a different code. IA:2 and a bare IA:
    // leave m_bFixedIp unset and forget nothing.
    const Case cases[] = {
        {"IA:1;", true, {11015}},
        {"IA:0;", false, {11014}},
        {"IA:2;", std::nullopt, {}},
        {"IA:", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const Read1Result r = ReadBlock1(c.block, MODEL_VELKOR, "p");
        EXPECT_EQ(r.fields.m_bFixedIp, c.fixedIp) << c.block;
        EXPECT_EQ(r.forgotten, c.forgotten) << c.block;
    }
}

TEST(DeviceSetupReply, SignalPositions) {
    // The positions for 1, 15 and 31 each equal the value times ten divided by three, truncated: 1
    // gives 3, 15 gives 50, 31 gives 103. The values 99 and 0 and an empty value all give 0.
    const std::pair<const char*, int> cases[] = {{"XH:31;", 103}, {"XH:99;", 0}, {"XH:0;", 0},
                                                 {"XH:15;", 50},  {"XH:1;", 3},  {"XH:;", 0}};
    for (const auto& [block, position] : cases)
        EXPECT_EQ(ReadBlock1(block, MODEL_VELKOR, "p").fields.m_nSignal, position) << block;
}

TEST(DeviceSetupReply, AKeyIsTakenFromItsFirstOccurrence) {
    // "IP:" inside the domain name comes first.
    const Read1Fields f = ReadBlock1("IY:myIP:host;IP:10.0.0.1;", MODEL_VELKOR, "p").fields;
    EXPECT_EQ(f.m_strDomainName, "myIP:host");
    // Each key is found at its first place in the whole block, so IP: matches inside myIP:host and
    // the server IP becomes everything from there up to the next ;, which is host.
    EXPECT_EQ(f.m_strServerIp, "host");
}

TEST(DeviceSetupReply, InfoAndStationTexts) {
    // The line ends around the reset's answer are not part of it.
    for (const char* reply : {"initialize succesed!", "initialize succesed!\r\n",
                              "\r\ninitialize succesed!", "\r\ninitialize succesed!\r\n",
                              "\ninitialize succesed!\r", "\r\n\r\ninitialize succesed!\n\r"})
        EXPECT_EQ(InitReplyText(reply), "Initialization Completed!")
            << testing::PrintToString(reply);
    // Only that exact text, with nothing but CR and LF around it, is translated. An extra !, a
    // trailing space or a line break inside it returns the reply unchanged.
    for (const char* reply : {"initialize succesed!!", "\r\ninitialize succesed! \r\n",
                              "initialize\r\nsuccesed!", "VER:5.2", "\r\nVER:5.2\r\n"})
        EXPECT_EQ(InitReplyText(reply), reply) << testing::PrintToString(reply);
    // Only an #STC: reply gives a station ID: four characters when a ; follows, the whole short
    // value when none does, and nothing for #STC1:.
    EXPECT_EQ(StationIdFromStc("x#STC:123456;"), "1234");
    EXPECT_EQ(StationIdFromStc("#STC:12"), "12");
    EXPECT_EQ(StationIdFromStc("#STC1:123456;"), std::nullopt);
}

}  // namespace
