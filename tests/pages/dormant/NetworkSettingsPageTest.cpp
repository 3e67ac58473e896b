// The network and power-meter settings page, created on a plain parent: its
// field checks, what its buttons write and what its replies fill.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSettings>

#include "controls/PageBuilder.h"
#include "link/Settings.h"
#include "pages/dormant/Set9.h"
#include "tests/pages/dormant/DormantPageFixture.h"

namespace {

using C = CSet9;

// The fixture's helpers reach controls by id. Consecutive ids address the meters in turn, so
// IDC_METER_1 + 1 and the matching read and send ids belong to the second meter.
class NetworkSettingsPage : public DormantPageTest<CSet9> {
protected:
    QListWidget* Info() const { return m_page->Control<QListWidget>(C::IDC_INFO); }
    // A lamp is a QLabel whose lit state IsLampLit reads.
    bool Lit(int id) const { return IsLampLit(m_page->Control<QLabel>(id)); }
    // Returns the signal bar's current value, which the page keeps between 0 and 100 in the cases
    // below.
    int Signal() const { return m_page->Control<QProgressBar>(C::IDC_SIGNAL)->value(); }
    void Tick(int id, bool on) { m_page->Control<QCheckBox>(id)->setChecked(on); }
    // The device service password in the settings that the fake logger's
    // port mapping uses; empty: none.
    void ServicePassword(const char* password) {
        QSettings settings(ToQ(AppSettings::FilePath()), QSettings::IniFormat);
        // Testing the first character treats "" as no password and removes the key; the reset test
        // uses this to reach the missing-password refusal.
        if (*password)
            settings.setValue(QStringLiteral("Passwords/DeviceService"),
                              QString::fromLatin1(password));
        else
            settings.remove(QStringLiteral("Passwords/DeviceService"));
        // sync writes the change to the file now, so a QSettings opened later on the same file
        // reads it.
        settings.sync();
    }
};

TEST_F(NetworkSettingsPage, FieldChecksWhenAnEditLosesTheFocus) {
    OpenOnParent();
    // Each case types a text, leaves the edit, and expects a message and the text left behind.
    // "123" becomes "0123", "12" in the setup password becomes "000012", and a refused text
    // empties the field. The phone field has its own text, "PhoneNumber is error!".
    ExpectLeaveChecks({
        {C::IDC_STATION_ID, "123", "", "0123"},
        {C::IDC_STATION_ID, "12345", "Station ID  is error !", ""},
        {C::IDC_METER_1, "12345", "", "000000012345"},
        {C::IDC_METER_1, "1234567890123", "Power Meter #1  is error !", ""},
        {C::IDC_METER_1 + 3, "1234567890123", "Power Meter #4  is error !", ""},
        {C::IDC_CONTROL_CENTRE, "+86a", "PhoneNumber is error!", ""},
        {C::IDC_CONTROL_CENTRE, "+8613800138000", "", "+8613800138000"},
        {C::IDC_ENQUIRY_PASSWORD, "1234567", "Enquiry Password  is error !", ""},
        {C::IDC_SETUP_PASSWORD, "12", "", "000012"},
        // No padding on this page.
        {C::IDC_ACK_INTERVAL, "30", "", "30"},
    });
}

TEST_F(NetworkSettingsPage, LengthChecksOnEveryChange) {
    OpenOnParent();
    // 19 characters pass silently. Twenty characters, and a 35-character access point, each raise
    // their message and empty the edit.
    SetText(C::IDC_CONTROL_CENTRE, std::string(19, '1'));
    EXPECT_TRUE(boxes.Texts().empty());
    SetText(C::IDC_CONTROL_CENTRE, std::string(20, '1'));
    SetText(C::IDC_ACCESS_POINT, std::string(35, 'a'));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Phone Number over 19 Number!",
                                                       "Access Point over 34 Number!"}));
    EXPECT_EQ(Text(C::IDC_CONTROL_CENTRE), "");
    EXPECT_EQ(Text(C::IDC_ACCESS_POINT), "");
}

TEST_F(NetworkSettingsPage, ButtonsWriteTheirCommandsAndRememberNothing) {
    OpenOnParent();
    Connect();
    // This sets the second meter's number, tick box and button, so BE2 goes out ticked under 9116.
    // The empty command records show that the page keeps no record of what it sent.
    SetText(C::IDC_METER_1 + 1, "000000012345");
    Tick(C::IDC_METER_READ_1 + 1, true);
    Press(C::IDC_METER_SEND_1 + 1);
    ExpectOnTheLine("654321#BE2:1,000000012345#", 9116);
    EXPECT_TRUE(g_CommandRecords.empty());

    Restart();
    // "05 Minute", "Packet Data" and "01" give "2,1,1", as in the command builder.
    Select(C::IDC_GPRS_INTERVAL, "05 Minute");
    Select(C::IDC_GPRS_FORMAT, "Packet Data");
    Select(C::IDC_RECORD_COUNT, "01");
    Press(C::IDC_GPRS_UPLOAD_SEND);
    ExpectOnTheLine("654321#SD:2,1,1#", 9105);

    Restart();
    SetText(C::IDC_SERVER_IP, "10.0.0.1");
    Press(C::IDC_SERVER_IP_SEND);
    ExpectOnTheLine("654321#IP:10.0.0.1!#", 9109);
    EXPECT_TRUE(g_CommandRecords.empty());
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(NetworkSettingsPage, OnTheModemLinkTheCommandIsWrapped) {
    OpenOnParent();
    Connect();
    // In modem mode with link mode 1, the same command text goes out inside an AT+BJSD wrapper
    // ending in CR LF, still under code 9106.
    fake.SetModemMode(true);
    SetLinkMode(1);
    Select(C::IDC_UPLOAD_TIME, "07");
    Press(C::IDC_UPLOAD_TIME_SEND);
    ExpectOnTheLine("AT+BJSD=11,13800138000,654321#SK:07#\r\n", 9106);
}

TEST_F(NetworkSettingsPage, RefusalsWriteNothing) {
    OpenOnParent();
    Connect();
    // A blank address field reads "0.0.0.0".
    Press(C::IDC_SERVER_IP_SEND);
    SetText(C::IDC_ACCESS_POINT, "cmnet#RESET");
    Press(C::IDC_ACCESS_POINT_SEND);
    // The first meter's edit is empty, so its send is refused with the "# 1" text.
    Press(C::IDC_METER_SEND_1);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"GPRS Server IP is NULL!",
                                                       "Access Point is Illegal characters!",
                                                       "Power Meter # 1 is NULL!"}));
    ExpectNothingWritten();
    // The next command that goes out is alone on the line.
    SetText(C::IDC_STATION_ID, "0001");
    // The station ID command going out alone shows that the three refusals left nothing waiting
    // for the line.
    Press(C::IDC_STATION_ID_SEND);
    ExpectOnTheLine("654321#ST:0001#", 9101);
}

TEST_F(NetworkSettingsPage, ResetCarriesTheServicePasswordWithoutAQuestion) {
    OpenOnParent();
    Connect();
    // With the key removed, the reset shows one message naming the missing password and writes
    // nothing. With "888888" set, it sends at once and shows no box.
    ServicePassword("");
    Press(C::IDC_RESET);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("Device Service Password is NULL"), std::string::npos);
    ExpectNothingWritten();

    boxes.Clear();
    ServicePassword("888888");
    Press(C::IDC_RESET);
    ExpectOnTheLine("888888#RESET#", 9119);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(NetworkSettingsPage, NetworkReplyFillsLampsProtocolBandAndInfo) {
    OpenOnParent();
    // ER:010 lights the GSM module and GPRS network lamps ('0') and leaves the SIM card lamp dark
    // ('1'). IA:1 lights the fixed-IP lamp, not the domain one. IU:1 selects "UDP", and the
    // missing PL selects band entry 5.
    const std::string reply = "#STC:0001;ER:010;IA:1;IU:1;";
    Deliver(WM_STATION_REPLY, reply);
    EXPECT_TRUE(Lit(C::IDC_LAMP_GSM_MODULE));
    EXPECT_FALSE(Lit(C::IDC_LAMP_SIM_CARD));
    EXPECT_TRUE(Lit(C::IDC_LAMP_GPRS_NETWORK));
    EXPECT_TRUE(Lit(C::IDC_LAMP_FIXED_IP));
    EXPECT_FALSE(Lit(C::IDC_LAMP_DOMAIN));
    EXPECT_EQ(Selected(C::IDC_PROTOCOL), "UDP");
    EXPECT_EQ(Selected(C::IDC_BAND), "Dual-band mode 900E (extended) / 1800 MHz");
    EXPECT_EQ(Text(C::IDC_STATION_ID), "0001");
    ASSERT_EQ(Info()->count(), 1);
    EXPECT_EQ(FromQ(Info()->item(0)->text()), reply);

    // Newer texts above older ones, the passwords masked.
    Deliver(WM_READ1_REPLY, "#STC:0001;PS:111111,654321;");
    // The newest text is item 0, with both PS values shown as stars, while the enquiry edit gets
    // the real value.
    EXPECT_EQ(FromQ(Info()->item(0)->text()), "#STC:0001;PS:******,******;");
    EXPECT_EQ(Text(C::IDC_ENQUIRY_PASSWORD), "111111");
    // Shown masked, as on the Device Setup page.
    EXPECT_EQ(Edit(C::IDC_ENQUIRY_PASSWORD)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Edit(C::IDC_SETUP_PASSWORD)->echoMode(), QLineEdit::Password);
    Deliver(WM_VERSION_REPLY, "V1.0");
    Deliver(WM_READ3_REPLY, "");
    // The empty READ3 reply adds no line, so four deliveries leave three items.
    EXPECT_EQ(Info()->count(), 3);
    EXPECT_EQ(FromQ(Info()->item(0)->text()), "V1.0");
}

TEST_F(NetworkSettingsPage, SignalBarIsClamped) {
    OpenOnParent();
    const struct {
        const char* reply;
        int value;
    } cases[] = {{"XH:25;", 100}, {"XH:12;", 48}, {"XH:31;", 100}, {"XH:0;", 0}};
    for (const auto& c : cases) {
        Deliver(WM_READ1_REPLY, c.reply);
        EXPECT_EQ(Signal(), c.value) << c.reply;
    }
}

TEST_F(NetworkSettingsPage, PowerMeterReplyTicksOnlyForOne) {
    OpenOnParent();
    Tick(C::IDC_METER_READ_1 + 1, true);
    // BE1:1 ticks the first box. BE2's "2" is not exactly "1", so the second box, ticked before,
    // is cleared, while its number is still filled in.
    Deliver(WM_READ2_REPLY, "#STC:0001;BE1:1,000000000001;BE2:2,000000000002;");
    EXPECT_TRUE(m_page->Control<QCheckBox>(C::IDC_METER_READ_1)->isChecked());
    EXPECT_FALSE(m_page->Control<QCheckBox>(C::IDC_METER_READ_1 + 1)->isChecked());
    EXPECT_EQ(Text(C::IDC_METER_1 + 1), "000000000002");
}

TEST_F(NetworkSettingsPage, OnlyOneOneEnablesTheBandList) {
    OpenOnParent();
    QWidget* band = m_page->Control(C::IDC_BAND);
    EXPECT_FALSE(band->isEnabled());
    // Enabling needs both WPARAM and LPARAM to be 1; the pairs 1,0, 0,1 and 2,1 leave the list
    // disabled.
    for (auto [w, l] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{2, 1}}) {
        m_page->WindowProc(WM_ENABLE_BAND_SELECTION, static_cast<WPARAM>(w), l);
        EXPECT_FALSE(band->isEnabled()) << w << "," << l;
    }
    m_page->WindowProc(WM_ENABLE_BAND_SELECTION, 1, 1);
    EXPECT_TRUE(band->isEnabled());
}

TEST_F(NetworkSettingsPage, ClearEmptiesTheAddressAndTheInfoList) {
    OpenOnParent();
    Deliver(WM_STATION_REPLY, "#STC:0001;IP:10.0.0.1;ER:000;IA:0;");
    Deliver(WM_READ1_REPLY, "XH:25;SA:1;");
    Tick(C::IDC_METER_READ_1, true);
    EXPECT_EQ(Text(C::IDC_SERVER_IP), "10.0.0.1");
    // The clear message empties the edits and the info list and zeroes the signal. It also
    // deselects the lists, darkens the lamps and unticks the meter boxes.
    Deliver(WM_CLEAR_PAGE);
    EXPECT_EQ(Text(C::IDC_SERVER_IP), "");
    EXPECT_EQ(Text(C::IDC_STATION_ID), "");
    EXPECT_EQ(Info()->count(), 0);
    EXPECT_EQ(Signal(), 0);
    EXPECT_EQ(List(C::IDC_LOGGING_INTERVAL)->currentIndex(), -1);
    EXPECT_EQ(List(C::IDC_BAND)->currentIndex(), -1);
    EXPECT_FALSE(Lit(C::IDC_LAMP_GSM_MODULE));
    EXPECT_FALSE(Lit(C::IDC_LAMP_DOMAIN));
    EXPECT_FALSE(m_page->Control<QCheckBox>(C::IDC_METER_READ_1)->isChecked());
}

TEST_F(NetworkSettingsPage, TheTenThousandthInfoTextGoesInAtOnce) {
    OpenOnParent();
    const std::string wide(200, 'W');
    // The extent is the widest text plus 20, so a 200-character text gives more than 20.
    m_page->OnShowInfoText(wide);
    const int extent = m_page->InfoExtent();
    EXPECT_GT(extent, 20);
    for (int i = 1; i < 9999; ++i)
        m_page->OnShowInfoText("#STC:0001;XH:" + std::to_string(i) + ";");
    QElapsedTimer timer;
    timer.start();
    // Only this last insertion is timed, against a 50 ms limit, with 9,999 items already listed.
    m_page->OnShowInfoText("#STC:0001;XH:25;");
    const qint64 ms = timer.elapsed();
    EXPECT_EQ(Info()->count(), 10000);
    EXPECT_LT(ms, 50);
    // The narrower texts left the extent at the widest one's.
    EXPECT_EQ(m_page->InfoExtent(), extent);
    // Prints the measured time to the test output.
    std::printf("10,000th info text: %lld ms\n", static_cast<long long>(ms));
}

}  // namespace
