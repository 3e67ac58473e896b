// The network and power-meter settings page's commands and field checks,
// without the page.
#include <gtest/gtest.h>

#include <string>

#include "link/CommandCodes.h"
#include "pages/dormant/NetworkSettingsCommands.h"
#include "tests/pages/dormant/DormantCommandCases.h"

namespace {

// The setup password goes before the first "#" of each command except RESET, which takes the
// service password passed to it.
const std::string kSetup = "654321";

// Values picked from lists go out as their positions. "30 Minute" is 3 in the logging list. SD
// joins the upload-interval digit, the format (Live Data 0, Packet Data 1) and the count without
// its leading zero: "05 Minute", "Packet Data", "01" gives "2,1,1". CP puts "!" after the number
// and then the interval digit, 5 for "01 Hour". ID, IP and IY also end their free text with "!".
TEST(NetworkSettingsCommands, EachCommandCarriesTheSetupPasswordAndItsOwnCode) {
    // Each case names the command, its build result, the command code it goes out under and its
    // exact text. The codes run from 9101 to 9120; BE1, BE2 and BE4 take 9115, 9116 and 9118, and
    // the tick becomes the "1" or "0" before the meter number.
    ExpectBuilt(
        {
            {"ST", BuildNetworkStationIdCommand(kSetup, "0123"), 9101, "654321#ST:0123#"},
            {"PS", BuildNetworkPasswordCommand(kSetup, "111111", "222222"), 9102,
             "654321#PS:111111,222222#"},
            {"TM", BuildNetworkDateTimeCommand(kSetup, "2612140930"), 9103,
             "654321#TM:2612140930#"},
            {"SA", BuildNetworkLoggingIntervalCommand(kSetup, "30 Minute"), 9104, "654321#SA:3#"},
            {"SD", BuildNetworkGprsUploadCommand(kSetup, "05 Minute", "Packet Data", "01"), 9105,
             "654321#SD:2,1,1#"},
            {"SD 24 Hour", BuildNetworkGprsUploadCommand(kSetup, "24 Hour", "Live Data", "00"),
             9105, "654321#SD:9,0,0#"},
            {"SD 00", BuildNetworkGprsUploadCommand(kSetup, "00", "Live Data", "02"), 9105,
             "654321#SD:0,0,2#"},
            {"SK", BuildUploadTimeCommand(kSetup, "07"), 9106, "654321#SK:07#"},
            {"CP", BuildNetworkSmsUploadCommand(kSetup, "01 Hour", "+8613800138000"), 9107,
             "654321#CP:+8613800138000!,5#"},
            // No length rule beyond the edit's 34 characters.
            {"ID 30", BuildNetworkAccessPointCommand(kSetup, std::string(30, 'a')), 9108,
             "654321#ID:" + std::string(30, 'a') + "!#"},
            {"IP", BuildNetworkServerIpCommand(kSetup, "10.0.0.1"), 9109, "654321#IP:10.0.0.1!#"},
            {"IH", BuildNetworkServerPortCommand(kSetup, "5000"), 9110, "654321#IH:5000#"},
            {"IY", BuildNetworkDomainNameCommand(kSetup, "example.com"), 9111,
             "654321#IY:example.com!#"},
            {"IU", BuildNetworkProtocolCommand(kSetup, "UDP"), 9112, "654321#IU:1#"},
            // The intervals go as they stand: no four-digit padding on this page.
            {"IT", BuildNetworkAckIntervalCommand(kSetup, "30"), 9113, "654321#IT:30#"},
            {"IR", BuildNetworkReconnectIntervalCommand(kSetup, "7"), 9114, "654321#IR:7#"},
            {"BE1 unticked", BuildPowerMeterCommand(kSetup, 1, false, "000000000001"), 9115,
             "654321#BE1:0,000000000001#"},
            {"BE2 ticked", BuildPowerMeterCommand(kSetup, 2, true, "000000012345"), 9116,
             "654321#BE2:1,000000012345#"},
            {"BE4", BuildPowerMeterCommand(kSetup, 4, true, "9"), 9118, "654321#BE4:1,9#"},
            {"RESET", BuildNetworkResetCommand(std::string("888888"), "/x.ini"), 9119,
             "888888#RESET#"},
            {"PL", BuildNetworkBandCommand(kSetup, "Dual-band mode 850/1900 MHz"), 9120,
             "654321#PL:4#"},
            {"PL first", BuildNetworkBandCommand(kSetup, "Mono-band mode 850 MHz"), 9120,
             "654321#PL:0#"},
        },
        CODE_DORMANT_NETWORK_FIRST, CODE_DORMANT_NETWORK_LAST);
}

TEST(NetworkSettingsCommands, EmptyOrUnsafeFieldsAreRefusedWithThePagesOwnTexts) {
    ExpectRefused({
        {"ST", BuildNetworkStationIdCommand(kSetup, ""), "Station ID  is error !"},
        {"PS query", BuildNetworkPasswordCommand(kSetup, "", "222222"),
         "Device Query Password is NULL!"},
        {"PS setup", BuildNetworkPasswordCommand(kSetup, "111111", ""),
         "Device Setup Password is NULL!"},
        {"TM", BuildNetworkDateTimeCommand(kSetup, ""), "Device DateTime is NULL!"},
        {"SA", BuildNetworkLoggingIntervalCommand(kSetup, ""),
         "Please select Data Logging Interval!"},
        {"SD interval", BuildNetworkGprsUploadCommand(kSetup, "", "Live Data", "00"),
         "Please select GPRS Upload Interval!"},
        {"SD format", BuildNetworkGprsUploadCommand(kSetup, "00", "", "00"),
         "Please select GPRS Upload Type!"},
        {"SD count", BuildNetworkGprsUploadCommand(kSetup, "00", "Live Data", ""),
         "GPRS Upload Count is NULL!"},
        {"SK", BuildUploadTimeCommand(kSetup, ""), "Please select Upload Time!"},
        {"CP interval", BuildNetworkSmsUploadCommand(kSetup, "", "123"),
         "Please select SMS Upload Interval!"},
        {"CP number", BuildNetworkSmsUploadCommand(kSetup, "00", ""),
         "Control Centre Number is NULL!"},
        {"ID", BuildNetworkAccessPointCommand(kSetup, ""), "Access Point is NULL!"},
        {"IP blank", BuildNetworkServerIpCommand(kSetup, "0.0.0.0"), "GPRS Server IP is NULL!"},
        {"IP empty", BuildNetworkServerIpCommand(kSetup, ""), "GPRS Server IP is NULL!"},
        {"IH", BuildNetworkServerPortCommand(kSetup, ""), "GPRS Port is NULL!"},
        {"IY", BuildNetworkDomainNameCommand(kSetup, ""), "Domain Name is NULL!"},
        {"IU", BuildNetworkProtocolCommand(kSetup, ""), "Please select Connect Type!"},
        {"IT", BuildNetworkAckIntervalCommand(kSetup, ""), "Acknowledge Interval is NULL!"},
        {"IR", BuildNetworkReconnectIntervalCommand(kSetup, ""), "Reconnect Interval is NULL!"},
        // The empty meter's text has a blank after "#", the focus check's has none.
        {"BE1", BuildPowerMeterCommand(kSetup, 1, true, ""), "Power Meter # 1 is NULL!"},
        {"BE3", BuildPowerMeterCommand(kSetup, 3, false, ""), "Power Meter # 3 is NULL!"},
        {"PL", BuildNetworkBandCommand(kSetup, ""), "Operation Type is not select!"},
        // Free texts that would end the command early or start another one.
        {"ID #", BuildNetworkAccessPointCommand(kSetup, "cmnet#RESET"),
         "Access Point is Illegal characters!"},
        {"IY CR", BuildNetworkDomainNameCommand(kSetup, "a\rb"),
         "Domain Name is Illegal characters!"},
        {"IH LF", BuildNetworkServerPortCommand(kSetup, "50\n"),
         "GPRS Port is Illegal characters!"},
        {"IT NUL", BuildNetworkAckIntervalCommand(kSetup, std::string("3\0", 2)),
         "Acknowledge Interval is Illegal characters!"},
        {"IR #", BuildNetworkReconnectIntervalCommand(kSetup, "#"),
         "Reconnect Interval is Illegal characters!"},
        {"CP #", BuildNetworkSmsUploadCommand(kSetup, "00", "1#2"),
         "Control Centre Number is Illegal characters!"},
        {"ST #", BuildNetworkStationIdCommand(kSetup, "1#23"), "Station ID is Illegal characters!"},
    });
}

TEST(NetworkSettingsCommands, ResetNeedsTheServicePasswordSetting) {
    // With no service password setting, the refusal names the settings file path passed in, here
    // "/home/op/v.ini".
    const SetupBuild missing = BuildNetworkResetCommand(std::nullopt, "/home/op/v.ini");
    ASSERT_FALSE(missing.command);
    EXPECT_NE(missing.refusal.find("/home/op/v.ini"), std::string::npos);
    // A service password containing "#" builds no command.
    EXPECT_FALSE(BuildNetworkResetCommand(std::string("88#888"), "/x.ini").command);
}

TEST(NetworkSettingsCommands, ListsThatDifferFromTheDeviceSetupPage) {
    // This page's logging list has five entries, so "30 Minute" is index 3. The ten upload
    // intervals map to their positions 0 to 9, for example "24 Hour" to "9".
    EXPECT_EQ(DormantLoggingIntervalEntries(),
              (std::vector<std::string>{"00", "05 Minute", "15 Minute", "30 Minute", "60 Minute"}));
    const char* intervals[] = {"00",      "01 Minute", "05 Minute", "15 Minute", "30 Minute",
                               "01 Hour", "02 Hour",   "06 Hour",   "12 Hour",   "24 Hour"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(NetworkUploadIntervalDigit(intervals[i]), std::to_string(i)) << intervals[i];
}

TEST(NetworkSettingsCommands, FieldChecks) {
    // Each case gives the check's result, the expected message and the field's new text; nullopt
    // means no new text and "" empties the field. Station IDs are padded to four digits and meter
    // numbers to twelve; five and thirteen digits are refused. Phone numbers allow 19 characters
    // and access points 34.
    ExpectFixes({
        {"station 3", CheckNetworkStationIdField("123"), "", "0123"},
        {"station 4", CheckNetworkStationIdField("0123"), "", std::nullopt},
        {"station empty", CheckNetworkStationIdField(""), "", std::nullopt},
        {"station 5", CheckNetworkStationIdField("12345"), "Station ID  is error !", ""},
        {"meter 5", CheckPowerMeterField("12345", 1), "", "000000012345"},
        {"meter 12", CheckPowerMeterField("123456789012", 2), "", std::nullopt},
        {"meter 13", CheckPowerMeterField(std::string(13, '1'), 1), "Power Meter #1  is error !",
         ""},
        {"meter 13 of 4", CheckPowerMeterField(std::string(13, '1'), 4),
         "Power Meter #4  is error !", ""},
        {"phone 19", CheckNetworkPhoneLength(std::string(19, '1')), "", std::nullopt},
        {"phone 20", CheckNetworkPhoneLength(std::string(20, '1')), "Phone Number over 19 Number!",
         ""},
        {"access point 34", CheckNetworkAccessPointLength(std::string(34, 'a')), "", std::nullopt},
        {"access point 35", CheckNetworkAccessPointLength(std::string(35, 'a')),
         "Access Point over 34 Number!", ""},
    });
}

}  // namespace
