// The pulse and relay settings page's commands and field checks, without the
// page.
#include <gtest/gtest.h>

#include <string>

#include "link/CommandCodes.h"
#include "pages/dormant/PulseSettingsCommands.h"
#include "tests/pages/dormant/DormantCommandCases.h"

namespace {

// The setup password used to build every command here; each expected text starts with it, followed
// by '#'.
const std::string kSetup = "654321";

// Turns a string of '0' and '1' characters into link flags, one per character in order, so
// "10000001" sets only the first and last flag; any character other than '1' reads as false, and
// the string must hold at least kAlarmLinkCount characters because index i is read for every link.
std::array<bool, kAlarmLinkCount> Links(const char* flags) {
    std::array<bool, kAlarmLinkCount> links{};
    for (int i = 0; i < kAlarmLinkCount; ++i) links[static_cast<std::size_t>(i)] = flags[i] == '1';
    return links;
}

// Each row gives a name, the built command, its expected code and its exact text. The same choice
// can map to different digits in different lists: "30 Minute" becomes SA:3 for logging but SD:4
// for upload, and "00" becomes 0. IP and YM values end with '!'. LP channel 1 uses 2106 and
// channel 4 uses 2109. Each relay and state pair has its own code, 2110 to 2113. OC sends the link
// flags as a row of digits in order.
TEST(PulseSettingsCommands, EachCommandCarriesTheSetupPasswordAndItsOwnCode) {
    ExpectBuilt(
        {
            {"PS", BuildPulsePasswordCommand(kSetup, "111111", "222222"), 2101,
             "654321#PS:111111,222222#"},
            {"SA logging 30", BuildPulseLoggingIntervalCommand(kSetup, "30 Minute"), 2102,
             "654321#SA:3#"},
            {"SA 00", BuildPulseLoggingIntervalCommand(kSetup, "00"), 2102, "654321#SA:0#"},
            {"IP", BuildPulseServerIpCommand(kSetup, "10.0.0.1"), 2103, "654321#IP:10.0.0.1!#"},
            {"YM", BuildPulseDomainNameCommand(kSetup, "example.com"), 2104,
             "654321#YM:example.com!#"},
            {"SD upload 30", BuildPulseGprsUploadCommand(kSetup, "30 Minute", "Live Data"), 2105,
             "654321#SD:4,0#"},
            {"SD 24 Hour", BuildPulseGprsUploadCommand(kSetup, "24 Hour", "Packet Data"), 2105,
             "654321#SD:9,1#"},
            {"LP1", BuildPulseStartCommand(kSetup, 1, "00000123"), 2106, "654321#LP1:00000123#"},
            {"LP4", BuildPulseStartCommand(kSetup, 4, "00000004"), 2109, "654321#LP4:00000004#"},
            {"O1 on", BuildRelayCommand(kSetup, 1, true), 2110, "654321#O1:1#"},
            {"O1 off", BuildRelayCommand(kSetup, 1, false), 2111, "654321#O1:0#"},
            {"O2 on", BuildRelayCommand(kSetup, 2, true), 2112, "654321#O2:1#"},
            {"O2 off", BuildRelayCommand(kSetup, 2, false), 2113, "654321#O2:0#"},
            {"OT1", BuildTimeLapseCommand(kSetup, 1, "0012"), 2114, "654321#OT1:0012#"},
            {"OT2", BuildTimeLapseCommand(kSetup, 2, "0300"), 2115, "654321#OT2:0300#"},
            {"OC1 none", BuildAlarmLinkCommand(kSetup, 1, Links("00000000")), 2116,
             "654321#OC1:00000000#"},
            {"OC2 A1 and P4", BuildAlarmLinkCommand(kSetup, 2, Links("10000001")), 2117,
             "654321#OC2:10000001#"},
            {"PL", BuildPulseBandCommand(kSetup, "Dual-band mode 850/1900 MHz"), 2119,
             "654321#PL:4#"},
        },
        CODE_DORMANT_PULSE_FIRST, CODE_DORMANT_PULSE_LAST);
}

TEST(PulseSettingsCommands, RefusalsWithTheDeviceTexts) {
    ExpectRefused({
        {"PS query", BuildPulsePasswordCommand(kSetup, "", "222222"),
         "Device Query Password is NULL!"},
        {"PS setup", BuildPulsePasswordCommand(kSetup, "111111", ""),
         "Device Setup Password is NULL!"},
        {"SA", BuildPulseLoggingIntervalCommand(kSetup, ""),
         "Please select Data Logging Interval!"},
        {"IP blank", BuildPulseServerIpCommand(kSetup, "0.0.0.0"), "GPRS Server IP is NULL!"},
        {"YM", BuildPulseDomainNameCommand(kSetup, ""), "Domain Name is NULL!"},
        {"YM #", BuildPulseDomainNameCommand(kSetup, "a.com#RESET"),
         "Domain Name is Illegal characters!"},
        {"YM LF", BuildPulseDomainNameCommand(kSetup, "a.com\n"),
         "Domain Name is Illegal characters!"},
        {"SD interval", BuildPulseGprsUploadCommand(kSetup, "", "Live Data"),
         "Please select GPRS Upload Interval!"},
        {"SD format", BuildPulseGprsUploadCommand(kSetup, "00", ""),
         "Please select GPRS Upload Type!"},
        {"LP1", BuildPulseStartCommand(kSetup, 1, ""),
         "Digital Input Channel 1 Alert Low is NULL!"},
        {"LP3", BuildPulseStartCommand(kSetup, 3, ""),
         "Digital Input Channel 3 Alert Low is NULL!"},
        {"OT1", BuildTimeLapseCommand(kSetup, 1, ""), "Channel 1 Time Lapsew is NULL!"},
        {"OT2", BuildTimeLapseCommand(kSetup, 2, ""), "Channel 2 Time Lapsew is NULL!"},
        {"PL", BuildPulseBandCommand(kSetup, ""), "Operation Type is not select!"},
    });
}

// In each row, the third item is the expected message and the fourth is the text the field ends up
// with: nullopt means left as typed, "" means cleared. An empty password passes without a message.
// A time lapse is padded to four digits with zeros, and a five-digit one is refused and cleared.
TEST(PulseSettingsCommands, FieldChecks) {
    ExpectFixes({
        // Passwords: exactly six, never padded.
        {"query 6", CheckPulseEnquiryPasswordField("123456"), "", std::nullopt},
        {"query 5", CheckPulseEnquiryPasswordField("12345"), "Enquiry Password  is error !", ""},
        {"query 7", CheckPulseEnquiryPasswordField("1234567"), "Enquiry Password  is error !", ""},
        {"query empty", CheckPulseEnquiryPasswordField(""), "", std::nullopt},
        {"setup 5", CheckPulseSetupPasswordField("12345"), "Setup Password  is error !", ""},
        {"setup 6", CheckPulseSetupPasswordField("654321"), "", std::nullopt},
        // Zeros, not blanks.
        {"lapse 2", CheckTimeLapseField("12"), "", "0012"},
        {"lapse 4", CheckTimeLapseField("1234"), "", std::nullopt},
        {"lapse 5", CheckTimeLapseField("12345"), "Time Lapse is error !", ""},
    });
}

}  // namespace
