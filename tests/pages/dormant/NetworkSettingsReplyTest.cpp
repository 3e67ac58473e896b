// Reading the "#STC:" blocks of the network and power-meter settings page.
#include <gtest/gtest.h>

#include <string>

#include "pages/dormant/NetworkSettingsReply.h"

namespace {

TEST(NetworkSettingsReply, DevicePropertiesFromEveryKey) {
    // XH:25 is stored as 100, four times the value. SD's three numbers fill interval, format and
    // count, and SK "07" reads as 7.
    const NetworkDeviceFields f = ReadNetworkDeviceProperties(
        "#STC:0041;TM:2612140930;PS:111111,222222;SA:3;SD:5,1,2;CP:+8613800138000,9;SK:07;"
        "XH:25;");
    EXPECT_EQ(f.m_strStationId, "0041");
    EXPECT_EQ(f.m_strDateTime, "2612140930");
    EXPECT_EQ(f.m_strEnquiryPassword, "111111");
    EXPECT_EQ(f.m_strSetupPassword, "222222");
    EXPECT_EQ(f.m_nLoggingInterval, 3);
    EXPECT_EQ(f.m_nGprsInterval, 5);
    EXPECT_EQ(f.m_nGprsFormat, 1);
    EXPECT_EQ(f.m_nRecordCount, 2);
    EXPECT_EQ(f.m_strControlCentre, "+8613800138000");
    EXPECT_EQ(f.m_nSmsInterval, 9);
    EXPECT_EQ(f.m_nUploadTime, 7);
    EXPECT_EQ(f.m_nSignal, 100);
}

TEST(NetworkSettingsReply, ShortAndMissingValues) {
    // Absent keys leave their fields alone.
    EXPECT_EQ(ReadNetworkDeviceProperties("nothing here"), NetworkDeviceFields{});
    // Values at the very end take what is there.
    const NetworkDeviceFields ps = ReadNetworkDeviceProperties("PS:1234");
    EXPECT_EQ(ps.m_strEnquiryPassword, "1234");
    EXPECT_EQ(ps.m_strSetupPassword, "");
    EXPECT_EQ(ReadNetworkDeviceProperties("PS:111111,22").m_strSetupPassword, "22");
    EXPECT_EQ(ReadNetworkDeviceProperties("TM:26").m_strDateTime, "26");
    // Indexes beyond their lists select nothing.
    const NetworkDeviceFields out = ReadNetworkDeviceProperties("SA:7;SD:9,5,3;SK:24;");
    EXPECT_EQ(out.m_nLoggingInterval, -1);
    EXPECT_EQ(out.m_nGprsInterval, 9);
    EXPECT_EQ(out.m_nGprsFormat, -1);
    EXPECT_EQ(out.m_nRecordCount, -1);
    EXPECT_EQ(out.m_nUploadTime, -1);
    // A CP without its "," and an XH without its ";" are skipped.
    const NetworkDeviceFields cut = ReadNetworkDeviceProperties("CP:123;XH:25");
    EXPECT_FALSE(cut.m_strControlCentre);
    EXPECT_FALSE(cut.m_nSignal);
    // The SMS interval after a "," at the end is no selection.
    EXPECT_EQ(ReadNetworkDeviceProperties("CP:123,").m_nSmsInterval, 0);
}

TEST(NetworkSettingsReply, SignalPositions) {
    // The reader multiplies by four and does not clamp: 31 gives 124 and -5 gives -20. An empty
    // value reads 0, and an overlong number reads as 1,000,000 before the factor.
    const struct {
        const char* reply;
        int position;
    } cases[] = {
        {"XH:25;", 100}, {"XH:31;", 124}, {"XH:0;", 0},
        {"XH:12;", 48},  {"XH:;", 0},     {"XH:99999999999999999999;", 4'000'000},
        {"XH:-5;", -20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadNetworkDeviceProperties(c.reply).m_nSignal, c.position) << c.reply;
}

TEST(NetworkSettingsReply, PowerMeters) {
    const PowerMeterFields f =
        ReadPowerMeters("#STC:0001;BE1:1,000000012345;BE2:0,000000000002;BE3:11,3;BE4:1,4");
    EXPECT_EQ(f.m_strStationId, "0001");
    // The first number after "BEn:" sets the tick and the second fills the meter number.
    EXPECT_EQ(f.m_rows[0], (PowerMeterRow{true, "000000012345"}));
    EXPECT_EQ(f.m_rows[1], (PowerMeterRow{false, "000000000002"}));
    // Only exactly "1" ticks the box.
    EXPECT_EQ(f.m_rows[2], (PowerMeterRow{false, "3"}));
    // No ";" after the number: skipped.
    EXPECT_FALSE(f.m_rows[3]);
    // No ",": skipped.
    EXPECT_FALSE(ReadPowerMeters("BE1:1;").m_rows[0]);
    // An empty reply sets no station ID.
    EXPECT_FALSE(ReadPowerMeters("").m_strStationId);
}

TEST(NetworkSettingsReply, NetworkStatusLampsAndBand) {
    const NetworkFields f = ReadNetworkSettings(
        "#STC:0001;ID:cmnet;IP:192.168.1.10;IY:example.com;IH:5000;IU:1;ER:010;IA:1;IR:0060;"
        "IT:0030;PL:2;");
    EXPECT_EQ(f.m_strStationId, "0001");
    EXPECT_EQ(f.m_strAccessPoint, "cmnet");
    EXPECT_EQ(f.m_strServerIp, "192.168.1.10");
    EXPECT_EQ(f.m_strDomainName, "example.com");
    EXPECT_EQ(f.m_strServerPort, "5000");
    EXPECT_EQ(f.m_nProtocol, 1);
    // Each of ER's three characters lights its lamp when it is '0', so "010" gives on, off, on.
    EXPECT_EQ(f.m_moduleLamps, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(f.m_bFixedIp, true);
    EXPECT_EQ(f.m_strReconnectInterval, "0060");
    EXPECT_EQ(f.m_strAckInterval, "0030");
    EXPECT_EQ(f.m_nBand, 2);

    // No "PL:": the dual-band 900E / 1800 entry.
    EXPECT_EQ(ReadNetworkSettings("#STC:0001;ER:010;IA:1;IU:1;").m_nBand, 5);
    EXPECT_EQ(BandEntries()[5], "Dual-band mode 900E (extended) / 1800 MHz");
    // PL 7 is past the band list and selects nothing.
    EXPECT_EQ(ReadNetworkSettings("PL:7;").m_nBand, -1);
    EXPECT_EQ(ReadNetworkSettings("IA:0;").m_bFixedIp, false);
    // IA:2 is neither 0 nor 1, so the fixed-IP state stays unset.
    EXPECT_FALSE(ReadNetworkSettings("IA:2;").m_bFixedIp);
    // A short ER lights only the "0" that is there.
    EXPECT_EQ(ReadNetworkSettings("ER:0").m_moduleLamps, (std::array<bool, 3>{true, false, false}));
    // The address field takes four numbers.
    EXPECT_EQ(ReadNetworkSettings("IP:;").m_strServerIp, "0.0.0.0");
    // "300.1.2" has its first part clamped to 255 and gets a zero fourth part.
    EXPECT_EQ(ReadNetworkSettings("IP:300.1.2;").m_strServerIp, "255.1.2.0");
}

TEST(NetworkSettingsReply, InfoTextMasksThePasswords) {
    // Only the two PS values are masked, six stars each here. Other texts, including ones with CR
    // LF, pass unchanged.
    EXPECT_EQ(NetworkInfoText("#STC:0001;PS:111111,222222;SA:1;"),
              "#STC:0001;PS:******,******;SA:1;");
    EXPECT_EQ(NetworkInfoText("#STC:0001;ER:010;IA:1;IU:1;"), "#STC:0001;ER:010;IA:1;IU:1;");
    EXPECT_EQ(NetworkInfoText("initialize succesed!"), "initialize succesed!");
    EXPECT_EQ(NetworkInfoText("\r\ninitialize succesed!\r\n"), "\r\ninitialize succesed!\r\n");
}

TEST(DormantCommands, IpAddressFieldText) {
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"", "0.0.0.0"},          {"10.0.0.1", "10.0.0.1"},
        {"1.2", "1.2.0.0"},       {"999.1.1.1", "255.1.1.1"},
        {"1.2.3.4.5", "1.2.3.4"},
    };
    // Missing parts read 0, parts above 255 are clamped to 255, and parts past the fourth are
    // dropped.
    for (const auto& c : cases) EXPECT_EQ(IpAddressText(c.field), c.text) << c.field;
}

TEST(DormantCommands, InfoListExtentGrowsOnlyForAWiderItem) {
    // The extent changes only for an item wider than it, and then becomes the item's width plus
    // 20. 50 over 0 gives 70 and 71 over 70 gives 91, while 60 and 70 leave it at 70.
    EXPECT_EQ(InfoListExtent(0, 50), 70);
    EXPECT_EQ(InfoListExtent(70, 60), 70);
    EXPECT_EQ(InfoListExtent(70, 70), 70);
    EXPECT_EQ(InfoListExtent(70, 71), 91);
}

}  // namespace
