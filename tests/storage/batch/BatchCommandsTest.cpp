/*
 * Checks three free functions from the batch commands header against tables of expected results:
 * NextStationId advances the station number inside an "ST" command, DescribeCommand turns a
 * command code, body and model number into an object name and readable parameters, and
 * ColourOfStatus maps a status text to a colour. Each test walks a vector of cases and tags every
 * failed expectation with its input text. A failing case therefore names itself and does not stop
 * the cases after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/batch/BatchCommands.h"
#include "storage/batch/BatchList.h"

namespace {

// The cases show that the id is read after the "ST:" that follows the first "#", not after an
// "ST:" inside the password, and is rewritten as six zero-padded digits. For example, "41" becomes
// "000042". Values of 999999 or more, including a twenty-digit number, wrap to "000000", and text
// with no digits or an empty id gives "000001".
TEST(BatchCommands, NextStationId) {
    struct Case {
        std::string command, expectedCommand, expectedId;
    };
    const std::vector<Case> cases = {
        {"222222#ST:000041#", "222222#ST:000042#", "000042"},
        {"222222#ST:41#", "222222#ST:000042#", "000042"},
        {"222222#ST:999998#", "222222#ST:999999#", "999999"},
        {"222222#ST:999999#", "222222#ST:000000#", "000000"},
        {"222222#ST:1000000#", "222222#ST:000000#", "000000"},
        {"222222#ST:99999999999999999999#", "222222#ST:000000#", "000000"},
        {"222222#ST:abc#", "222222#ST:000001#", "000001"},
        {"222222#ST:#", "222222#ST:000001#", "000001"},
        // "ST:" in the password is the password's.
        {"1ST:22#ST:000041#", "1ST:22#ST:000042#", "000042"},
    };
    for (const Case& c : cases) {
        const auto next = NextStationId(c.command);
        // ASSERT rather than EXPECT, because the two checks below dereference next and must not
        // run on an empty result.
        ASSERT_TRUE(next) << c.command;
        EXPECT_EQ(next->m_strCommand, c.expectedCommand) << c.command;
        EXPECT_EQ(next->m_strStationId, c.expectedId) << c.command;
    }
    // A command with no "ST:" part gives an empty result instead of a rewritten command.
    EXPECT_FALSE(NextStationId("222222#SA:3#"));
}

// The code picks the object, and the model can rename it: 12002 is "Humidity Sensor" under 7 but
// "Humidity" under 6. Parameters are split at commas and joined with padded separators, and
// password digits are masked. Enumerated values such as the logging interval, upload interval,
// band, protocol and relay state become words, while an out-of-table value ("12") passes through.
// A trailing "!" is dropped for some codes (11012, 11014) but kept for 11009. Codes with no table
// key fall back to the text before the first colon.
TEST(BatchCommands, DescribesEveryKindOfCommand) {
    struct Case {
        int code;
        std::string body;
        int model;
        std::string object, parameters;
    };
    const std::vector<Case> cases = {
        {11002, "#ST:000041#", 7, "Station ID", "000041"},
        {11003, "#PS:111111,222222#", 7, "Password", "******   ,   ******"},
        {11004, "#TM:2403151230#", 7, "Date / Time", "2403151230"},
        {11005, "#SA:3#", 7, "Data Logging Interval", "30 Minute"},
        {11005, "#SA:0#", 7, "Data Logging Interval", "No Upload"},
        {11005, "#SA:5#", 7, "Data Logging Interval", "01 Minute"},
        {11006, "#SD:04,1,120#", 7, "GPRS Upload Setup",
         "05 Minute   ,    Packet Data   ,     Record Count: 120"},
        {11006, "#SD:00,0,5#", 7, "GPRS Upload Setup",
         "No Upload   ,    Live Data    ,    Record Count: 5"},
        {11006, "#SD:12,0,5#", 7, "GPRS Upload Setup",
         "12   ,    Live Data    ,    Record Count: 5"},
        {11007, "#CP:+123!,3#", 7, "SMS Upload Setup",
         "Centre Number:+123   ,    Upload Interval: 15 Minute"},
        {11009, "#AP1:13800138000!#", 7, "Alarm Phone1", "13800138000!"},
        {12002, "#AD00:1,2#", 7, "Humidity Sensor", "1   ,   2"},
        {12002, "#AD00:1,2#", 6, "Humidity", "1   ,   2"},
        {12003, "#AD13:1,2,3#", 7, "Temperature Sensor_1", "1   ,   2   ,   3"},
        {12004, "#AD14:1#", 6, "Temperature 2", "1"},
        {12004, "#AD14:1#", 7, "Temperature Sensor_2", "1"},
        {12209, "#AD17:1#", 7, "Temperature Sensor_5", "1"},
        {12006, "#AD04:1#", 7, "Analog Channel 04", "1"},
        {13001, "#PA:1,0#", 7, "Digital Channel", "1   ,   0"},
        {13002, "#LP01:00000012#", 7, "Pulse 01 Start Zero", "00000012"},
        {11008, "#PL:0#", 7, "GSM Band Selection", "850"},
        {11008, "#PL:6#", 7, "GSM Band Selection", "900/1900"},
        {14002, "#OT1:10#", 7, "Relay1 Time Lapse ( Seconds )", "10"},
        {14003, "#OC1:0101#", 7, "Relay1 Associated Alarms", "0101"},
        {14001, "#O1:1#", 7, "Relay1", "On"},
        {14001, "#O2:0#", 7, "Relay2", "Off"},
        {11020, "#DR:12#", 6, "MODBUS Address", "12"},
        {11012, "#ID:cmnet!#", 7, "Access Point", "cmnet"},
        {11014, "#IP:10.0.0.1!#", 7, "GPRS Server IP", "10.0.0.1"},
        {11016, "#IY:example.org!#", 7, "Domain Name", "example.org"},
        {11018, "#IH:8080#", 7, "Server Port", "8080"},
        {11019, "#IU:1#", 7, "Protocol", "UDP"},
        {11019, "#IU:0#", 7, "Protocol", "TCP"},
        {11055, "#IT:60#", 7, "Acknowledge Interval", "60"},
        {11056, "#IR:30#", 7, "Reconnect Interval", "30"},
        {12150, "#MUS1:1,2#", 6, "Analog Channel 7", "1   ,   2"},
        {12157, "#MUS8:3#", 6, "Puls Channel 6", "3"},
        {12158, "#BT:8,1#", 6, "RS485-COM Bytesize and StopBits", "8   ,   1"},
        {12159, "#DY:100#", 6, "RS485-COM Delay", "100"},
        // No key of the table: split at the first colon, or all Parameters.
        {19001, "#SMSSET01:HIGH TEMP!#", 7, "SMSSET01", "HIGH TEMP!"},
        {11001, "#MO:1#", 7, "MO", "1"},
        {10006, "#RESET#", 7, "", "RESET"},
    };
    for (const Case& c : cases) {
        const CommandDescription d = DescribeCommand(c.code, c.body, c.model);
        EXPECT_EQ(d.m_strObject, c.object) << c.body;
        EXPECT_EQ(d.m_strParameters, c.parameters) << c.body;
    }
}

// Green only for success and blue only for time-out. The error texts, including "Command Fail "
// with its trailing space, are red, and the remaining listed texts, the empty one too, stay black.
TEST(BatchCommands, StatusColours) {
    struct Case {
        std::string status;
        StatusColour colour;
    };
    const std::vector<Case> cases = {
        {"", StatusColour::Black},
        {"Ready", StatusColour::Black},
        {"Command Sending", StatusColour::Black},
        {"Command Success", StatusColour::Green},
        {"Command Fail ", StatusColour::Red},
        {"Password Error", StatusColour::Red},
        {"Data Error", StatusColour::Red},
        {"Communication Error", StatusColour::Red},
        {"Command Time Out", StatusColour::Blue},
    };
    for (const Case& c : cases) EXPECT_EQ(ColourOfStatus(c.status), c.colour) << c.status;
}

}  // namespace
