// The pulse and relay settings page, created on a plain parent.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>

#include "pages/dormant/Set5.h"
#include "tests/pages/dormant/DormantPageFixture.h"

namespace {

using C = CSet5;

// Fixture over CSet5: Tick sets a check box by control id, and Info returns the list that shows
// version replies.
class PulseSettingsPage : public DormantPageTest<CSet5> {
protected:
    void Tick(int id, bool on) { m_page->Control<QCheckBox>(id)->setChecked(on); }
    QListWidget* Info() const { return m_page->Control<QListWidget>(C::IDC_INFO); }
};

// Each row gives a control id, the typed text, the expected message and the text after leaving the
// field. A pulse start is padded to eight digits ("123" becomes "00000123") and nine digits are
// refused. A time lapse is padded to four.
TEST_F(PulseSettingsPage, FieldChecksPadWithZerosAndShowTheDefaultBox) {
    OpenOnParent();
    ExpectLeaveChecks({
        {C::IDC_PULSE_START_1, "123", "", "00000123"},
        {C::IDC_PULSE_START_4, "123456789", "Start Zero is error !", ""},
        {C::IDC_TIME_LAPSE_1, "12", "", "0012"},
        {C::IDC_TIME_LAPSE_2, "12345", "Time Lapse is error !", ""},
        // Exactly six: neither padded nor longer.
        {C::IDC_ENQUIRY_PASSWORD, "12345", "Enquiry Password  is error !", ""},
        {C::IDC_SETUP_PASSWORD, "1234567", "Setup Password  is error !", ""},
        {C::IDC_SETUP_PASSWORD, "654321", "", "654321"},
    });
}

// Restart between presses so that each ExpectOnTheLine sees only the one command its button wrote.
TEST_F(PulseSettingsPage, ButtonsWriteTheirCommandsAndRememberNothing) {
    OpenOnParent();
    Connect();
    Select(C::IDC_LOGGING_INTERVAL, "30 Minute");
    Press(C::IDC_LOGGING_INTERVAL_SEND);
    ExpectOnTheLine("654321#SA:3#", 2102);

    Restart();
    Select(C::IDC_GPRS_INTERVAL, "30 Minute");
    Select(C::IDC_GPRS_FORMAT, "Live Data");
    Press(C::IDC_GPRS_UPLOAD_SEND);
    ExpectOnTheLine("654321#SD:4,0#", 2105);

    Restart();
    // The boxes are read when the button is pressed.
    Tick(C::IDC_ALARM_LINK_1 + 8, true);
    Tick(C::IDC_ALARM_LINK_1 + 15, true);
    Press(C::IDC_ALARM_LINK_SEND_2);
    ExpectOnTheLine("654321#OC2:10000001#", 2117);

    Restart();
    SetText(C::IDC_DOMAIN_NAME, "example.com");
    Press(C::IDC_DOMAIN_NAME_SEND);
    ExpectOnTheLine("654321#YM:example.com!#", 2104);

    Restart();
    Press(C::IDC_RELAY_2_OFF);
    ExpectOnTheLine("654321#O2:0#", 2113);
    // After five successful sends nothing was remembered and no message box appeared, so these
    // buttons keep no record.
    EXPECT_TRUE(g_CommandRecords.empty());
    EXPECT_TRUE(boxes.Texts().empty());
}

// Each press with its fields empty raises one box, in press order, and writes nothing. The relay
// press at the end must then put out only its own text.
TEST_F(PulseSettingsPage, RefusalsWriteNothing) {
    OpenOnParent();
    Connect();
    Press(C::IDC_PASSWORD_SEND);
    Press(C::IDC_TIME_LAPSE_SEND_1);
    Press(C::IDC_PULSE_START_SEND_2);
    Press(C::IDC_SERVER_IP_SEND);
    Press(C::IDC_BAND_SEND);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "Device Query Password is NULL!", "Channel 1 Time Lapsew is NULL!",
                                 "Digital Input Channel 2 Alert Low is NULL!",
                                 "GPRS Server IP is NULL!", "Operation Type is not select!"}));
    ExpectNothingWritten();
    // The next command that goes out is alone on the line.
    Press(C::IDC_RELAY_1_ON);
    ExpectOnTheLine("654321#O1:1#", 2110);
}

// Neither a READ1 reply nor an empty version reply adds a row. The two non-empty version replies
// add two rows, and the newest ("V2.0") is at index 0.
TEST_F(PulseSettingsPage, InfoListTakesOnlyTheVersionReply) {
    OpenOnParent();
    Deliver(WM_READ1_REPLY, "#STC:0001;");
    Deliver(WM_VERSION_REPLY, "");
    Deliver(WM_VERSION_REPLY, "V1.0");
    Deliver(WM_VERSION_REPLY, "V2.0");
    ASSERT_EQ(Info()->count(), 2);
    EXPECT_EQ(FromQ(Info()->item(0)->text()), "V2.0");
}

// WM_CLEAR_PAGE empties the edits, resets the combo to no selection (-1), unticks the boxes and
// empties the info list, but the server IP edit keeps its text.
TEST_F(PulseSettingsPage, ClearKeepsTheServerAddress) {
    OpenOnParent();
    SetText(C::IDC_SERVER_IP, "10.0.0.1");
    SetText(C::IDC_PULSE_START_1, "00000001");
    Select(C::IDC_GPRS_FORMAT, "Packet Data");
    Tick(C::IDC_ALARM_LINK_1, true);
    Deliver(WM_VERSION_REPLY, "V1.0");
    Deliver(WM_CLEAR_PAGE);
    EXPECT_EQ(Text(C::IDC_SERVER_IP), "10.0.0.1");
    EXPECT_EQ(Text(C::IDC_PULSE_START_1), "");
    EXPECT_EQ(List(C::IDC_GPRS_FORMAT)->currentIndex(), -1);
    EXPECT_FALSE(m_page->Control<QCheckBox>(C::IDC_ALARM_LINK_1)->isChecked());
    EXPECT_EQ(Info()->count(), 0);
}

// The band list is enabled only when both message parameters are 1; (0, 1) leaves it disabled.
// Once enabled, the dual-band 850/1900 entry sends PL:4.
TEST_F(PulseSettingsPage, BandListWaitsForOneOne) {
    OpenOnParent();
    QWidget* band = m_page->Control(C::IDC_BAND);
    m_page->WindowProc(WM_ENABLE_BAND_SELECTION, 0, 1);
    EXPECT_FALSE(band->isEnabled());
    m_page->WindowProc(WM_ENABLE_BAND_SELECTION, 1, 1);
    EXPECT_TRUE(band->isEnabled());
    Connect();
    Select(C::IDC_BAND, "Dual-band mode 850/1900 MHz");
    Press(C::IDC_BAND_SEND);
    ExpectOnTheLine("654321#PL:4#", 2119);
}

}  // namespace
