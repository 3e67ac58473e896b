// The Device Setup commands and field checks, without the page.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "link/CommandState.h"
#include "pages/setup/device_setup/DeviceSetupCommands.h"

namespace {

using Strings = std::vector<std::string>;

TEST(DeviceSetupCommands, ListContentsInOrder) {
    // Velkor lists "01 Minute" while TQ740_L does not. The list order is not the order of the
    // device digits.
    EXPECT_EQ(LoggingIntervalEntries(MODEL_VELKOR),
              (Strings{"00", "01 Minute", "05 Minute", "15 Minute", "30 Minute", "60 Minute"}));
    EXPECT_EQ(LoggingIntervalEntries(MODEL_TQ740_L),
              (Strings{"00", "05 Minute", "15 Minute", "30 Minute", "60 Minute"}));
    EXPECT_EQ(
        GprsUploadIntervalEntries(MODEL_TQ740_S),
        (Strings{"00", "05 Second", "15 Second", "30 Second", "01 Minute", "02 Minute", "05 Minute",
                 "15 Minute", "30 Minute", "01 Hour", "02 Hour", "06 Hour", "12 Hour", "24 Hour"}));
    // The WM list has two fewer entries, with "30 Second" second, so it lacks "05 Second" and "15
    // Second".
    EXPECT_EQ(GprsUploadIntervalEntries(MODEL_TQ740_WM).size(), 12u);
    EXPECT_EQ(GprsUploadIntervalEntries(MODEL_TQ740_WM)[1], "30 Second");
    // Models 0, 3, 6 and 7 are the short-step models.
    for (int model = 0; model <= 7; ++model)
        EXPECT_EQ(IsShortStepModel(model), model == 0 || model == 3 || model == 6 || model == 7)
            << model;
    const Strings hours = HourEntries();
    ASSERT_EQ(hours.size(), 24u);
    EXPECT_EQ(hours.front(), "00");
    EXPECT_EQ(hours.back(), "23");
    // The order of flow units matches FlowUnitDigit, which maps "M3/H" to 1 and "MGDUS" to 6.
    EXPECT_EQ(FlowUnitEntries(), (Strings{"M3/H", "USGPM", "UKGPM", "LPM", "MLD", "MGDUS"}));
}

// Each list text maps to the value the device expects, not to its position in the list. "01
// Minute" sends 5, GPRS codes are two digits ("05 Second" is 12, "30 Second" is 01), and text a
// mapper does not know gives an empty string.
TEST(DeviceSetupCommands, ListTextsBecomeTheDeviceDigits) {
    struct Case {
        // Wrapping each mapper in std::function lets different free functions share one table of
        // cases.
        std::function<std::string(const std::string&)> digit;
        std::string text;
        std::string sent;
    };
    const Case cases[] = {
        {ModeDigit, "Command Mode", "2"},
        {ModeDigit, "Sleep Mode", "1"},
        {ModeDigit, "7 min Sleep Mode", "3"},
        {ModeDigit, "Other", ""},
        {LoggingIntervalDigit, "05 Minute", "1"},
        {LoggingIntervalDigit, "01 Minute", "5"},
        {LoggingIntervalDigit, "00", "0"},
        {LoggingIntervalDigit, "60 Minute", "4"},
        {GprsIntervalCode, "05 Second", "12"},
        {GprsIntervalCode, "00", "00"},
        {GprsIntervalCode, "30 Second", "01"},
        {GprsIntervalCode, "24 Hour", "11"},
        {GprsIntervalCode, "15 Second", "13"},
        {GprsFormatDigit, "Packet Data", "1"},
        {RecordCountDigit, "02", "2"},
        {SmsIntervalDigit, "24 Hour", "9"},
        {SmsIntervalDigit, "00", "0"},
        {SmsIntervalDigit, "01 Hour", "5"},
        {ProtocolDigit, "UDP", "1"},
        {FlowUnitDigit, "M3/H", "1"},
        {FlowUnitDigit, "MGDUS", "6"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.digit(c.text), c.sent) << c.text;
}

// code is the command's number. remember says whether the value is kept before sending. forget
// holds another command's code, or 0.
struct BuildCase {
    const char* what;
    SetupBuild build;
    int code;
    std::string text;
    bool remember;
    int forget;
};

// Commands take the form password#KEY:value#, and phone, access point, server IP and domain values
// end in "!". MO, PS and RESET are not remembered. IP and IY each name the other's code as forget.
// RESET uses the service password it is given, not pw.
TEST(DeviceSetupCommands, EachCommandIsBuiltWithTheSetupPassword) {
    const std::string pw = "222222";
    const BuildCase cases[] = {
        {"MO", BuildModeCommand(pw, "Sleep Mode"), 11001, "222222#MO:1#", false, 0},
        {"ST", BuildStationIdCommand(pw, "000041"), 11002, "222222#ST:000041#", true, 0},
        {"PS", BuildPasswordCommand(pw, "123456", "654321"), 11003, "222222#PS:123456,654321#",
         false, 0},
        {"TM", BuildDateTimeCommand(pw, "2403151230"), 11004, "222222#TM:2403151230#", true, 0},
        {"SA", BuildLoggingIntervalCommand(pw, "05 Minute"), 11005, "222222#SA:1#", true, 0},
        {"SD", BuildGprsUploadCommand(pw, "05 Second", "Packet Data", "02"), 11006,
         "222222#SD:12,1,2#", true, 0},
        {"SD 00", BuildGprsUploadCommand(pw, "00", "Live Data", "00"), 11006, "222222#SD:00,0,0#",
         true, 0},
        {"CP", BuildSmsUploadCommand(pw, "24 Hour", "+8613800138000"), 11007,
         "222222#CP:+8613800138000!,9#", true, 0},
        {"AP1", BuildAlarmPhoneCommand(pw, 1, "13900139000"), 11009, "222222#AP1:13900139000!#",
         true, 0},
        {"AP2 empty", BuildAlarmPhoneCommand(pw, 2, ""), 11010, "222222#AP2:!#", true, 0},
        {"ID", BuildAccessPointCommand(pw, "cmnet", MODEL_VELKOR), 11011, "222222#ID:cmnet!#", true,
         0},
        {"ID 30 on Velkor", BuildAccessPointCommand(pw, std::string(30, 'a'), MODEL_VELKOR), 11011,
         "222222#ID:" + std::string(30, 'a') + "!#", true, 0},
        {"IU", BuildProtocolCommand(pw, "TCP"), 11012, "222222#IU:0#", true, 0},
        {"IH", BuildServerPortCommand(pw, "5000"), 11013, "222222#IH:5000#", true, 0},
        {"IP", BuildServerIpCommand(pw, "192.168.1.10"), 11014, "222222#IP:192.168.1.10!#", true,
         11015},
        {"IY", BuildDomainNameCommand(pw, "logger.example.com"), 11015,
         "222222#IY:logger.example.com!#", true, 11014},
        {"IT", BuildAckIntervalCommand(pw, "0030"), 11016, "222222#IT:0030#", true, 0},
        {"IR", BuildReconnectIntervalCommand(pw, "0060"), 11017, "222222#IR:0060#", true, 0},
        {"DR", BuildModbusAddressCommand(pw, "007"), 11018, "222222#DR:007#", true, 0},
        {"DW", BuildFlowUnitCommand(pw, "LPM"), 11020, "222222#DW:4#", true, 0},
        {"RESET", BuildResetCommand(std::string("888888"), "/x.ini"), 11019, "888888#RESET#", false,
         0},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        // ASSERT stops at a refusal and prints it, so the checks below never dereference an empty
        // command.
        ASSERT_TRUE(c.build.command) << c.build.refusal;
        EXPECT_EQ(c.build.command->code, c.code);
        EXPECT_EQ(c.build.command->text, c.text);
        EXPECT_EQ(c.build.command->remember, c.remember ? Remember::BeforeSend : Remember::No);
        EXPECT_EQ(c.build.command->forget, c.forget);
    }
}

TEST(DeviceSetupCommands, EachCheckRefusesWithItsMessage) {
    // Fields are checked in order, and the refusal names the first bad one.
    const std::string pw = "222222";
    const std::pair<SetupBuild, std::string> cases[] = {
        {BuildModeCommand(pw, ""), "Operation Type is not select!"},
        {BuildStationIdCommand(pw, ""), "Station ID  is error !"},
        {BuildPasswordCommand(pw, "", ""), "Device Query Password is NULL!"},
        {BuildPasswordCommand(pw, "123456", ""), "Device Setup Password is NULL!"},
        {BuildDateTimeCommand(pw, ""), "Device DateTime is NULL!"},
        {BuildLoggingIntervalCommand(pw, ""), "Please select Data Logging Interval!"},
        {BuildGprsUploadCommand(pw, "", "", ""), "Please select GPRS Upload Interval!"},
        {BuildGprsUploadCommand(pw, "00", "", ""), "Please select GPRS Upload Type!"},
        {BuildGprsUploadCommand(pw, "00", "Live Data", ""), "GPRS Upload Count is NULL!"},
        {BuildSmsUploadCommand(pw, "", ""), "Please select SMS Upload Interval!"},
        {BuildSmsUploadCommand(pw, "00", ""), "Control Centre Number is NULL!"},
        {BuildAccessPointCommand(pw, "", MODEL_VELKOR), "Access Point is NULL!"},
        {BuildAccessPointCommand(pw, std::string(30, 'a'), MODEL_TQ740_H),
         "Access Point is too Long!"},
        {BuildAccessPointCommand(pw, std::string(30, 'a'), MODEL_TQ740_HX),
         "Access Point is too Long!"},
        {BuildProtocolCommand(pw, ""), "Please select Connect Type!"},
        {BuildServerPortCommand(pw, ""), "GPRS Port is NULL!"},
        {BuildServerIpCommand(pw, ""), "GPRS Server IP is NULL!"},
        {BuildServerIpCommand(pw, "0.0.0.0"), "GPRS Server IP is NULL!"},
        {BuildDomainNameCommand(pw, ""), "Domain Name is NULL!"},
        {BuildAckIntervalCommand(pw, ""), "Acknowledge Interval is NULL!"},
        {BuildReconnectIntervalCommand(pw, ""), "Reconnect Interval is empty!"},
        {BuildModbusAddressCommand(pw, ""), "ModBus Address is empty!"},
        {BuildFlowUnitCommand(pw, ""), "Please select Flow Rate Measuring Unit!"},
    };
    for (const auto& [build, message] : cases) {
        EXPECT_FALSE(build.command) << message;
        EXPECT_EQ(build.refusal, message);
    }
    // 29 characters still go on the H and HX models.
    EXPECT_TRUE(BuildAccessPointCommand(pw, std::string(29, 'a'), MODEL_TQ740_H).command);
}

// A "#" (or a line end, or NUL) in a text field would close the command early
// and start another one on the line.
TEST(DeviceSetupCommands, FieldsThatWouldBreakTheFramingAreRefused) {
    const std::string pw = "222222";
    // The literal is split so that "\0" followed by "2" is not read as the octal escape "\02". The
    // length 3 keeps the embedded NUL in the string.
    const std::string nul(
        "1\0"
        "2",
        3);
    // Each field refuses "#", CR, LF and NUL with its own message. The "139#222222#RESET" case
    // would otherwise send a second command on the line.
    const std::pair<SetupBuild, std::string> cases[] = {
        {BuildStationIdCommand(pw, "12#"), "Station ID is Illegal characters!"},
        {BuildPasswordCommand(pw, "1#", "2"), "Device Query Password is Illegal characters!"},
        {BuildPasswordCommand(pw, "1", nul), "Device Setup Password is Illegal characters!"},
        {BuildDateTimeCommand(pw, "2403\r\n"), "Device DateTime is Illegal characters!"},
        {BuildSmsUploadCommand(pw, "00", "139#ST:1"),
         "Control Centre Number is Illegal characters!"},
        {BuildAlarmPhoneCommand(pw, 1, "139#222222#RESET"), "Alarm Phone 1 is Illegal characters!"},
        {BuildAlarmPhoneCommand(pw, 2, "139\n"), "Alarm Phone 2 is Illegal characters!"},
        {BuildAccessPointCommand(pw, "a#b", MODEL_VELKOR), "Access Point is Illegal characters!"},
        {BuildServerPortCommand(pw, "5#"), "GPRS Port is Illegal characters!"},
        {BuildServerIpCommand(pw, "1.2.3.4#"), "GPRS Server IP is Illegal characters!"},
        {BuildDomainNameCommand(pw, "a.com#x"), "Domain Name is Illegal characters!"},
        {BuildAckIntervalCommand(pw, "1#"), "Acknowledge Interval is Illegal characters!"},
        {BuildReconnectIntervalCommand(pw, "1\r"), "Reconnect Interval is Illegal characters!"},
        {BuildModbusAddressCommand(pw, "0#1"), "ModBus Address is Illegal characters!"},
    };
    for (const auto& [build, message] : cases) {
        EXPECT_FALSE(build.command) << message;
        EXPECT_EQ(build.refusal, message);
    }
    // The device's own separators and "!" are left to the device.
    EXPECT_TRUE(BuildAlarmPhoneCommand(pw, 1, "+86,139;!").command);
}

TEST(DeviceSetupCommands, ResetNeedsAUsableServicePassword) {
    // A missing service password gives a refusal that names the ini path where it should be set.
    const SetupBuild missing = BuildResetCommand(std::nullopt, "/home/op/.config/v.ini");
    EXPECT_FALSE(missing.command);
    EXPECT_EQ(missing.refusal,
              "Device Service Password is NULL ,please set DeviceService in [Passwords] of "
              "/home/op/.config/v.ini!");
    // A service password containing "#" is refused as "error" rather than "NULL".
    const SetupBuild broken = BuildResetCommand(std::string("12#456"), "/v.ini");
    EXPECT_FALSE(broken.command);
    EXPECT_EQ(broken.refusal,
              "Device Service Password is error ,please set DeviceService in [Passwords] of "
              "/v.ini!");
}

TEST(DeviceSetupCommands, FieldChecks) {
    // message is the text shown, and errorBox says whether it is shown as an error box. text is
    // what the field becomes: nullopt leaves it alone, and "" clears it.
    struct Case {
        const char* what;
        FieldFix fix;
        std::string message;
        bool errorBox;
        std::optional<std::string> text;
    };
    // Station IDs and passwords are padded to six digits, and longer ones clear the field.
    // Intervals become four digits from their leading digits, so "1a" gives 0001 and "ab" gives
    // 0000. Phone numbers may be 19 digits, but only 18 on WM. A centre number may have only a
    // leading "+".
    const Case cases[] = {
        {"station two digits", CheckStationIdField("41"), "", false, "000041"},
        {"station six", CheckStationIdField("123456"), "", false, std::nullopt},
        {"station empty", CheckStationIdField(""), "", false, std::nullopt},
        {"station seven", CheckStationIdField("1234567"), "TStation ID is Six digits!", true, ""},
        {"enquiry short", CheckEnquiryPasswordField("12"), "", false, "000012"},
        {"enquiry long", CheckEnquiryPasswordField("1234567"), "Enquiry Password  is error !",
         false, ""},
        {"setup long", CheckSetupPasswordField("1234567"), "Setup Password  is error !", false, ""},
        {"centre ok", CheckControlCentreNumberField("+8613800138000"), "", false, std::nullopt},
        {"centre digits", CheckControlCentreNumberField("138"), "", false, std::nullopt},
        {"centre letter", CheckControlCentreNumberField("13a"), "PhoneNumber is error!", false, ""},
        {"centre plus later", CheckControlCentreNumberField("1+3"), "PhoneNumber is error!", false,
         ""},
        {"centre plus only", CheckControlCentreNumberField("+"), "", false, std::nullopt},
        {"interval one", CheckIntervalField("5"), "", false, "0005"},
        {"interval three", CheckIntervalField("123"), "", false, "0123"},
        {"interval no digits", CheckIntervalField("ab"), "", false, "0000"},
        {"interval leading digits", CheckIntervalField("1a"), "", false, "0001"},
        {"interval four", CheckIntervalField("0030"), "", false, std::nullopt},
        {"modbus one", CheckModbusAddressField("7"), "", false, "007"},
        {"modbus two", CheckModbusAddressField("17"), "", false, "017"},
        {"modbus three", CheckModbusAddressField("117"), "", false, std::nullopt},
        {"phone 19", CheckPhoneLength(std::string(19, '1'), MODEL_VELKOR), "", false, std::nullopt},
        {"phone 20", CheckPhoneLength(std::string(20, '1'), MODEL_VELKOR),
         "Phone Number over 19 Number!", false, ""},
        {"phone 18 WM", CheckPhoneLength(std::string(18, '1'), MODEL_TQ740_WM), "", false,
         std::nullopt},
        {"phone 19 WM", CheckPhoneLength(std::string(19, '1'), MODEL_TQ740_WM),
         "Phone Number over 18 Number!", false, ""},
        {"access point 34", CheckAccessPointLength(std::string(34, 'a')), "", false, std::nullopt},
        {"access point 35", CheckAccessPointLength(std::string(35, 'a')),
         "Access point over 34 Number!", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fix.message, c.message);
        EXPECT_EQ(c.fix.errorBox, c.errorBox);
        EXPECT_EQ(c.fix.text, c.text);
    }
}

TEST(DeviceSetupCommands, ClockTextIsTenDigitsOfLocalTime) {
    // tm_mon is zero-based, so 2 means March. tm_isdst -1 lets mktime decide summer time, so the
    // round trip through local time gives back 07:09.
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 7;
    tm.tm_min = 9;
    tm.tm_isdst = -1;
    // ClockText formats YYMMDDhhmm in local time: 2024-03-05 07:09 gives "2403050709".
    EXPECT_EQ(ClockText(std::mktime(&tm)), "2403050709");
    // mktime has already normalised tm, so changing only the hour still describes a valid time,
    // and the hour shows as 23.
    tm.tm_hour = 23;
    EXPECT_EQ(ClockText(std::mktime(&tm)), "2403052309");
}

}  // namespace
