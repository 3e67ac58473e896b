/*
 * Qt settings page for pulse inputs, relays and their associated alarms. BuildControls places
 * every group, edit, list, check box and send button through PageBuilder, records the buttons in
 * m_buttons, and wires the clicks and focus-leave checks. OnInitDialog skins m_buttons and fills
 * the lists, so it depends on BuildControls having run first. OnMessage clears the page, shows
 * version replies and unlocks the band list. Each click handler reads the fields at click time,
 * builds its command through PulseSettingsCommands, and sends it only when CanSendCommand allows.
 */
#include "pages/dormant/Set5.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "controls/BitmapButton.h"
#include "controls/PageBuilder.h"
#include "link/FieldRules.h"
#include "link/PhoneBookEntry.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/dormant/PulseSettingsCommands.h"
#include "pages/dormant/Set9.h"

namespace {

using C = CSet5;

// These ids fill m_buttons in this order; the 18 here must match the loop that reads them.
constexpr int kButtonIds[18] = {
    C::IDC_PASSWORD_SEND,      C::IDC_LOGGING_INTERVAL_SEND, C::IDC_SERVER_IP_SEND,
    C::IDC_DOMAIN_NAME_SEND,   C::IDC_GPRS_UPLOAD_SEND,      C::IDC_PULSE_START_SEND_1,
    C::IDC_PULSE_START_SEND_2, C::IDC_PULSE_START_SEND_3,    C::IDC_PULSE_START_SEND_4,
    C::IDC_RELAY_1_ON,         C::IDC_RELAY_1_OFF,           C::IDC_RELAY_2_ON,
    C::IDC_RELAY_2_OFF,        C::IDC_TIME_LAPSE_SEND_1,     C::IDC_TIME_LAPSE_SEND_2,
    C::IDC_ALARM_LINK_SEND_1,  C::IDC_ALARM_LINK_SEND_2,     C::IDC_BAND_SEND};

// Position i belongs to input i + 1; the click handlers index with input - 1.
constexpr int kPulseStartIds[kPulseInputCount] = {C::IDC_PULSE_START_1, C::IDC_PULSE_START_2,
                                                  C::IDC_PULSE_START_3, C::IDC_PULSE_START_4};
constexpr int kPulseStartSendIds[kPulseInputCount] = {
    C::IDC_PULSE_START_SEND_1, C::IDC_PULSE_START_SEND_2, C::IDC_PULSE_START_SEND_3,
    C::IDC_PULSE_START_SEND_4};
constexpr int kTimeLapseIds[kPulseRelayCount] = {C::IDC_TIME_LAPSE_1, C::IDC_TIME_LAPSE_2};

// Read on every click, so a change of selected device takes effect on the next send.
std::string SetupPassword() { return GetCurrentDevice().m_strSetupPassword; }

}  // namespace

CSet5::CSet5() : CDialogPage(kTemplateId) {}

CSet5::~CSet5() = default;

// ---- Controls --------------------------------------------------------------

void CSet5::BuildControls() {
    PageBuilder b(this);
    // Sizes use the same units as the rectangles passed to the builder and to Dlu.
    constexpr int kEditH = 13;
    constexpr int kSendW = 14, kSendH = 13;

    b.Group("GSM Band Selection (Quad Band Version only)", {7, 4, 240, 30});
    b.Group("Device Properties", {7, 38, 240, 66});
    b.Group("GPRS Network Setup", {7, 108, 240, 46});
    b.Group("GPRS Upload Setup", {7, 158, 240, 46});
    b.Group("Input Channel Setup", {255, 4, 237, 90});
    b.Group("Relay Setup", {255, 98, 237, 58});
    b.Group("Associated Alarms", {255, 160, 237, 58});

    // The list starts disabled; only WM_ENABLE_BAND_SELECTION with both parameters equal to 1
    // enables it.
    b.List(IDC_BAND, {15, 16, 170, kEditH})->setEnabled(false);
    b.SendButton(IDC_BAND_SEND, {220, 16, kSendW, kSendH});

    b.Caption("Enquiry Password", {15, 52, 82, 10});
    // Both password edits accept digits only, and the six-digit check runs when the focus leaves
    // them.
    DigitsOnly(b.PasswordEdit(IDC_ENQUIRY_PASSWORD, {100, 50, 80, kEditH}));
    b.Caption("Setup Password", {15, 68, 82, 10});
    DigitsOnly(b.PasswordEdit(IDC_SETUP_PASSWORD, {100, 66, 80, kEditH}));
    b.SendButton(IDC_PASSWORD_SEND, {186, 58, kSendW, kSendH});
    b.Caption("Data Logging Interval", {15, 86, 84, 10});
    b.List(IDC_LOGGING_INTERVAL, {100, 84, 80, kEditH});
    b.SendButton(IDC_LOGGING_INTERVAL_SEND, {186, 84, kSendW, kSendH});

    b.Caption("GPRS Server IP", {15, 122, 82, 10});
    IpAddressEdit(b, IDC_SERVER_IP, {100, 120, 80, kEditH});
    b.SendButton(IDC_SERVER_IP_SEND, {186, 120, kSendW, kSendH});
    b.Caption("Domain Name", {15, 138, 82, 10});
    b.Edit(IDC_DOMAIN_NAME, {100, 136, 80, kEditH});
    b.SendButton(IDC_DOMAIN_NAME_SEND, {186, 136, kSendW, kSendH});

    b.Caption("GPRS Upload Interval", {15, 172, 84, 10});
    b.List(IDC_GPRS_INTERVAL, {100, 170, 80, kEditH});
    b.Caption("GPRS Data Format", {15, 188, 84, 10});
    b.List(IDC_GPRS_FORMAT, {100, 186, 80, kEditH});
    b.SendButton(IDC_GPRS_UPLOAD_SEND, {186, 178, kSendW, kSendH});

    // Input Channel Setup: a start value per pulse input.
    b.Caption("Start  Zero", {345, 14, 80, 10});
    const char* inputs[kPulseInputCount] = {"Digital Input 1", "Digital Input 2 ",
                                            "Digital Input 3", "Digital Input 4"};
    for (int i = 0; i < kPulseInputCount; ++i) {
        // Rows are 16 units apart, so input 3 sits at y = 60.
        const int y = 28 + 16 * i;
        b.Caption(inputs[i], {262, y + 2, 80, 10});
        DigitsOnly(b.Edit(kPulseStartIds[i], {345, y, 80, kEditH}));
        b.SendButton(kPulseStartSendIds[i], {440, y, kSendW, kSendH});
    }

    // Relay Setup: on, off and time lapse per relay.
    b.Caption("On", {310, 110, 20, 10});
    b.Caption("Off", {340, 110, 20, 10});
    b.Caption("Time Lapse", {370, 110, 60, 10});
    const int relayOn[kPulseRelayCount] = {IDC_RELAY_1_ON, IDC_RELAY_2_ON};
    const int relayOff[kPulseRelayCount] = {IDC_RELAY_1_OFF, IDC_RELAY_2_OFF};
    const int lapseSend[kPulseRelayCount] = {IDC_TIME_LAPSE_SEND_1, IDC_TIME_LAPSE_SEND_2};
    for (int r = 0; r < kPulseRelayCount; ++r) {
        // The relay rows sit at y = 122 and y = 138.
        const int y = 122 + 16 * r;
        b.Caption(r == 0 ? "Channel1" : "Channel2", {262, y + 2, 44, 10});
        b.SendButton(relayOn[r], {310, y, kSendW, kSendH});
        b.SendButton(relayOff[r], {340, y, kSendW, kSendH});
        DigitsOnly(b.Edit(kTimeLapseIds[r], {370, y, 60, kEditH}));
        b.SendButton(lapseSend[r], {440, y, kSendW, kSendH});
    }

    // Associated Alarms: eight boxes per relay.
    const char* links[kAlarmLinkCount] = {"A1", "A2", "A3", "A4", "P1", "P2", "P3", "P4"};
    const int linkSend[kPulseRelayCount] = {IDC_ALARM_LINK_SEND_1, IDC_ALARM_LINK_SEND_2};
    // The column captions sit above the boxes, which also start at x = 310 and step by 16.
    for (int i = 0; i < kAlarmLinkCount; ++i) b.Caption(links[i], {310 + 16 * i, 172, 14, 10});
    for (int r = 0; r < kPulseRelayCount; ++r) {
        const int y = 184 + 16 * r;
        b.Caption(r == 0 ? "Channel1" : "Channel2", {262, y + 2, 44, 10});
        for (int i = 0; i < kAlarmLinkCount; ++i) {
            // The box id is IDC_ALARM_LINK_1 + 8 * relay row + column, so relay 2's "P1" box
            // (column 4) is IDC_ALARM_LINK_1 + 12. ClearPage and OnBnClickedAlarmLinkSend use the
            // same formula, so these ids must stay consecutive.
            auto* box = WithId(new QCheckBox(this), IDC_ALARM_LINK_1 + kAlarmLinkCount * r + i);
            box->setGeometry(Dlu(310 + 16 * i, y, 12, kEditH));
        }
        b.SendButton(linkSend[r], {440, y, kSendW, kSendH});
    }

    m_info = WithId(new QListWidget(this), IDC_INFO);
    m_info->setGeometry(Dlu(7, 226, 485, 118));

    // OnInitDialog skins these buttons later.
    for (int i = 0; i < 18; ++i) m_buttons[i] = Control<CBitmapButton>(kButtonIds[i]);

    // With the page as the connection's context, Qt drops the connection when the page is
    // destroyed.
    auto onClick = [this](int id, auto handler) {
        connect(Control<QPushButton>(id), &QPushButton::clicked, this, handler);
    };
    onClick(IDC_PASSWORD_SEND, [this] { OnBnClickedPasswordSend(); });
    onClick(IDC_LOGGING_INTERVAL_SEND, [this] { OnBnClickedLoggingIntervalSend(); });
    onClick(IDC_SERVER_IP_SEND, [this] { OnBnClickedServerIpSend(); });
    onClick(IDC_DOMAIN_NAME_SEND, [this] { OnBnClickedDomainNameSend(); });
    onClick(IDC_GPRS_UPLOAD_SEND, [this] { OnBnClickedGprsUploadSend(); });
    for (int i = 0; i < kPulseInputCount; ++i)
        onClick(kPulseStartSendIds[i], [this, i] { OnBnClickedPulseStartSend(i + 1); });
    for (int r = 0; r < kPulseRelayCount; ++r) {
        onClick(relayOn[r], [this, r] { OnBnClickedRelay(r + 1, true); });
        onClick(relayOff[r], [this, r] { OnBnClickedRelay(r + 1, false); });
        onClick(lapseSend[r], [this, r] { OnBnClickedTimeLapseSend(r + 1); });
        onClick(linkSend[r], [this, r] { OnBnClickedAlarmLinkSend(r + 1); });
    }
    onClick(IDC_BAND_SEND, [this] { OnBnClickedBandSend(); });

    // Field checks when an edit loses the focus; every message in the default box.
    CheckOnLeave(Control<QLineEdit>(IDC_ENQUIRY_PASSWORD), &CheckPulseEnquiryPasswordField);
    CheckOnLeave(Control<QLineEdit>(IDC_SETUP_PASSWORD), &CheckPulseSetupPasswordField);
    // The pulse start fields use CheckPulseStartZero; the time lapse fields pad to four
    // characters.
    for (int id : kPulseStartIds) CheckOnLeave(Control<QLineEdit>(id), &CheckPulseStartZero);
    for (int id : kTimeLapseIds) CheckOnLeave(Control<QLineEdit>(id), &CheckTimeLapseField);
}

bool CSet5::OnInitDialog() {
    // m_buttons must already hold the buttons from BuildControls.
    for (CBitmapButton* button : m_buttons) SkinSendButton(button);
    Fill(Control<QComboBox>(IDC_LOGGING_INTERVAL), DormantLoggingIntervalEntries());
    Fill(Control<QComboBox>(IDC_GPRS_INTERVAL), SmsUploadIntervalEntries());
    Fill(Control<QComboBox>(IDC_BAND), BandEntries());
    Fill(Control<QComboBox>(IDC_GPRS_FORMAT), GprsDataFormatEntries());
    return true;
}

void CSet5::ClearPage() {
    // An index of -1 leaves each list with no selection.
    for (int id : {IDC_LOGGING_INTERVAL, IDC_GPRS_INTERVAL, IDC_GPRS_FORMAT, IDC_BAND})
        Control<QComboBox>(id)->setCurrentIndex(-1);
    for (int id : {IDC_ENQUIRY_PASSWORD, IDC_SETUP_PASSWORD, IDC_DOMAIN_NAME, IDC_PULSE_START_1,
                   IDC_PULSE_START_2, IDC_PULSE_START_3, IDC_PULSE_START_4, IDC_TIME_LAPSE_1,
                   IDC_TIME_LAPSE_2})
        Control<QLineEdit>(id)->clear();
    m_info->clear();
    // Clears all 16 boxes, eight per relay.
    for (int i = 0; i < kPulseRelayCount * kAlarmLinkCount; ++i)
        Control<QCheckBox>(IDC_ALARM_LINK_1 + i)->setChecked(false);
}

// ---- Messages --------------------------------------------------------------

LRESULT CSet5::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CLEAR_PAGE:
            ClearPage();
            break;
        case WM_VERSION_REPLY:
            // The reply text travels in lParam.
            OnShowInfoText(ParamText(lParam));
            break;
        case WM_ENABLE_BAND_SELECTION:
            // Any other parameter pair leaves the band list as it is.
            if (wParam == 1 && lParam == 1) Control(IDC_BAND)->setEnabled(true);
            break;
        default:
            break;
    }
    // Every message returns 0, whether or not it was handled.
    return 0;
}

void CSet5::OnShowInfoText(const std::string& text) {
    // Empty texts add no row; the others are inserted at the top, so the newest reply is listed
    // first.
    if (text.empty()) return;
    m_info->insertItem(0, ToQ(text));
}

// ---- Sending ---------------------------------------------------------------

void CSet5::SendIfReady(const CommandBuild& build) {
    // Building reads the fields only: the ready check still comes first.
    if (CanSendCommand()) Send(build);
}

void CSet5::OnBnClickedPasswordSend() {
    // Both password fields are read as they stand at the click.
    SendIfReady(BuildPulsePasswordCommand(SetupPassword(), Text(IDC_ENQUIRY_PASSWORD),
                                          Text(IDC_SETUP_PASSWORD)));
}

void CSet5::OnBnClickedLoggingIntervalSend() {
    SendIfReady(BuildPulseLoggingIntervalCommand(SetupPassword(), ListText(IDC_LOGGING_INTERVAL)));
}

void CSet5::OnBnClickedServerIpSend() {
    // The edit's text is converted by IpAddressText before the command is built.
    SendIfReady(BuildPulseServerIpCommand(SetupPassword(), IpAddressText(Text(IDC_SERVER_IP))));
}

void CSet5::OnBnClickedDomainNameSend() {
    SendIfReady(BuildPulseDomainNameCommand(SetupPassword(), Text(IDC_DOMAIN_NAME)));
}

void CSet5::OnBnClickedGprsUploadSend() {
    SendIfReady(BuildPulseGprsUploadCommand(SetupPassword(), ListText(IDC_GPRS_INTERVAL),
                                            ListText(IDC_GPRS_FORMAT)));
}

void CSet5::OnBnClickedPulseStartSend(int input) {
    // input is 1 to 4, so input - 1 picks its edit.
    SendIfReady(BuildPulseStartCommand(SetupPassword(), input, Text(kPulseStartIds[input - 1])));
}

void CSet5::OnBnClickedRelay(int relay, bool on) {
    // Relay buttons send at once and read no field.
    SendIfReady(BuildRelayCommand(SetupPassword(), relay, on));
}

void CSet5::OnBnClickedTimeLapseSend(int relay) {
    // relay is 1 or 2 and picks its time lapse edit.
    SendIfReady(BuildTimeLapseCommand(SetupPassword(), relay, Text(kTimeLapseIds[relay - 1])));
}

void CSet5::OnBnClickedAlarmLinkSend(int relay) {
    // The boxes as they stand now.
    std::array<bool, kAlarmLinkCount> linked{};
    // Uses the same id formula as BuildControls: relay 1 reads boxes 0 to 7, relay 2 reads boxes 8
    // to 15.
    for (int i = 0; i < kAlarmLinkCount; ++i)
        linked[static_cast<std::size_t>(i)] =
            Control<QCheckBox>(IDC_ALARM_LINK_1 + kAlarmLinkCount * (relay - 1) + i)->isChecked();
    SendIfReady(BuildAlarmLinkCommand(SetupPassword(), relay, linked));
}

void CSet5::OnBnClickedBandSend() {
    // The band list's selected text goes to the command; an empty selection is left to the band
    // builder.
    SendIfReady(BuildPulseBandCommand(SetupPassword(), ListText(IDC_BAND)));
}
