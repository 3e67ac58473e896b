/*
 * Builds and drives the network settings page. BuildControls lays out group boxes and controls in
 * dialog units, keeps the 19 send buttons, and wires each button to a handler that builds a
 * command from the current fields and sends it through SendIfReady after the ready check.
 * OnMessage routes each reply text to a parser whose result fills the fields and lamps, and every
 * accepted reply is also added to the info list, newest first. m_nInfoExtent is the widest-row
 * width, shared by AddInfoText, which grows it, and ClearPage, which resets it. OnInitDialog
 * depends on BuildControls having run, because it skins the buttons and fills the combo boxes
 * created there.
 */
#include "pages/dormant/Set9.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <ctime>

#include "controls/BitmapButton.h"
#include "controls/IntervalCaptions.h"
#include "controls/PageBuilder.h"
#include "link/PhoneBookEntry.h"
#include "link/Send.h"
#include "link/Settings.h"
#include "link/Text.h"
#include "pages/dormant/NetworkSettingsCommands.h"
#include "pages/dormant/NetworkSettingsReply.h"

namespace {

using C = CSet9;

// The order gives each m_buttons index its button. The four meter send ids are taken as
// consecutive from IDC_METER_SEND_1, the same offsets that BuildControls uses when it creates
// them.
constexpr int kButtonIds[19] = {C::IDC_STATION_ID_SEND,   C::IDC_PASSWORD_SEND,
                                C::IDC_DATE_TIME_SEND,    C::IDC_LOGGING_INTERVAL_SEND,
                                C::IDC_GPRS_UPLOAD_SEND,  C::IDC_UPLOAD_TIME_SEND,
                                C::IDC_SMS_UPLOAD_SEND,   C::IDC_ACCESS_POINT_SEND,
                                C::IDC_SERVER_IP_SEND,    C::IDC_SERVER_PORT_SEND,
                                C::IDC_DOMAIN_NAME_SEND,  C::IDC_PROTOCOL_SEND,
                                C::IDC_ACK_INTERVAL_SEND, C::IDC_RECONNECT_INTERVAL_SEND,
                                C::IDC_METER_SEND_1,      C::IDC_METER_SEND_1 + 1,
                                C::IDC_METER_SEND_1 + 2,  C::IDC_METER_SEND_1 + 3,
                                C::IDC_BAND_SEND};

// These lamps are switched off together, both when the dialog starts and when the page is cleared.
constexpr int kLampIds[5] = {C::IDC_LAMP_GSM_MODULE, C::IDC_LAMP_SIM_CARD, C::IDC_LAMP_GPRS_NETWORK,
                             C::IDC_LAMP_FIXED_IP, C::IDC_LAMP_DOMAIN};

// Every command except Reset is signed with the current device's setup password, read anew at each
// click.
std::string SetupPassword() { return GetCurrentDevice().m_strSetupPassword; }

}  // namespace

QLineEdit* IpAddressEdit(PageBuilder& b, int id, const QRect& dlu) {
    QLineEdit* edit = b.Edit(id, dlu);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}(\\.[0-9]{0,3}){0,3}")), edit));
    return edit;
}

CSet9::CSet9() : CDialogPage(kTemplateId) {}

CSet9::~CSet9() = default;

// ---- Controls --------------------------------------------------------------

void CSet9::BuildControls() {
    // All rectangles below are in dialog units. Edits and send buttons share the height of 13 so
    // that a row lines up.
    PageBuilder b(this);
    constexpr int kEditH = 13;
    constexpr int kSendW = 14, kSendH = 13;

    // Group boxes first: the controls inside lie above them.
    b.Group("Device Properties", {7, 4, 240, 118});
    b.Group("GPRS Upload Setup", {7, 126, 240, 80});
    b.Group("SMS Upload Setup", {7, 210, 240, 44});
    b.Group("Power Meter Setup", {7, 258, 240, 90});
    b.Group("GRPS Network", {255, 4, 237, 58});
    b.Group("GPRS Network Setup", {255, 66, 237, 126});
    b.Group("GSM Band Selection (Quad Band Version only)", {255, 196, 237, 30});
    b.Group("Info", {255, 230, 237, 118});

    // Device Properties.
    b.Caption("Station ID", {15, 20, 82, 10});
    // The station ID takes digits only, and it is also checked again when the edit loses the
    // focus.
    DigitsOnly(b.Edit(IDC_STATION_ID, {100, 18, 80, kEditH}));
    b.SendButton(IDC_STATION_ID_SEND, {186, 18, kSendW, kSendH});
    b.Caption("Enquiry Password", {15, 38, 82, 10});
    b.PasswordEdit(IDC_ENQUIRY_PASSWORD, {100, 36, 80, kEditH});
    b.Caption("Setup Password", {15, 54, 82, 10});
    b.PasswordEdit(IDC_SETUP_PASSWORD, {100, 52, 80, kEditH});
    b.SendButton(IDC_PASSWORD_SEND, {186, 44, kSendW, kSendH});
    b.Caption("Date/Time", {15, 72, 82, 10});
    b.Edit(IDC_DATE_TIME, {100, 70, 62, kEditH});
    // The "..." button fills the date field with the current clock (OnBnClickedNow); nothing is
    // sent until Date/Time send is clicked.
    b.Button(IDC_NOW, "...", {164, 70, 16, kEditH});
    b.SendButton(IDC_DATE_TIME_SEND, {186, 70, kSendW, kSendH});
    b.Caption("Data Logging Interval", {15, 90, 84, 10});
    b.List(IDC_LOGGING_INTERVAL, {100, 88, 80, kEditH});
    b.SendButton(IDC_LOGGING_INTERVAL_SEND, {186, 88, kSendW, kSendH});
    b.Button(IDC_RESET, "Reset", {100, 104, 80, 14});

    // GPRS Upload Setup.
    b.Caption("GPRS Upload Interval", {15, 140, 84, 10});
    b.List(IDC_GPRS_INTERVAL, {100, 138, 80, kEditH});
    b.Caption("GPRS Data Format", {15, 156, 84, 10});
    b.List(IDC_GPRS_FORMAT, {100, 154, 80, kEditH});
    b.Caption("Record Count", {15, 172, 84, 10});
    b.List(IDC_RECORD_COUNT, {100, 170, 80, kEditH});
    b.SendButton(IDC_GPRS_UPLOAD_SEND, {186, 154, kSendW, kSendH});
    b.Caption("Upload Time", {15, 190, 84, 10});
    b.List(IDC_UPLOAD_TIME, {100, 188, 80, kEditH});
    b.SendButton(IDC_UPLOAD_TIME_SEND, {186, 188, kSendW, kSendH});

    // SMS Upload Setup.
    b.Caption("SMS Upload Interval", {15, 222, 84, 10});
    b.List(IDC_SMS_INTERVAL, {100, 220, 80, kEditH});
    b.Caption("Control Centre Number", {15, 238, 84, 10});
    b.Edit(IDC_CONTROL_CENTRE, {100, 236, 80, kEditH});
    b.SendButton(IDC_SMS_UPLOAD_SEND, {186, 228, kSendW, kSendH});

    // Power Meter Setup: one row per meter.
    b.Caption("RS485 Address", {15, 270, 82, 10});
    b.Caption("ID Number", {100, 270, 80, 10});
    b.Caption("Read", {184, 270, 24, 10});
    // Meter rows are 16 units apart: meter 1 sits at y=284 and meter 4 at y=332, inside the group
    // box that ends at 348. The edit, check box and send button of row n all use their first id
    // plus n.
    for (int n = 0; n < kPowerMeterCount; ++n) {
        const int y = 284 + 16 * n;
        b.Caption(CFormat("Power Meter #%d", n + 1).c_str(), {15, y + 2, 82, 10});
        DigitsOnly(b.Edit(IDC_METER_1 + n, {100, y, 80, kEditH}));
        // The check box is created outside the builder, so WithId gives it its id; that lets the
        // Control lookups in ClearPage and the handlers find it.
        auto* read = WithId(new QCheckBox(this), IDC_METER_READ_1 + n);
        read->setGeometry(Dlu(188, y, 12, kEditH));
        b.SendButton(IDC_METER_SEND_1 + n, {210, y, kSendW, kSendH});
    }

    // GRPS Network: signal, connection type and module status.
    b.Caption("Network Signal Strength", {262, 16, 96, 10});
    m_signal = WithId(new QProgressBar(this), IDC_SIGNAL);
    m_signal->setGeometry(Dlu(360, 16, 120, 10));
    // The range of 0 to 100 matches the clamp applied to the signal in OnDevicePropertiesReply.
    m_signal->setRange(0, 100);
    m_signal->setValue(0);
    m_signal->setTextVisible(false);
    b.Caption("Connection Type", {262, 31, 96, 10});
    b.Lamp(IDC_LAMP_FIXED_IP, {360, 29, 12, 14});
    b.Caption("Fixed IP", {374, 31, 40, 10});
    b.Lamp(IDC_LAMP_DOMAIN, {418, 29, 12, 14});
    b.Caption("Domain", {432, 31, 40, 10});
    b.Caption("Module Status", {262, 46, 96, 10});
    b.Lamp(IDC_LAMP_GSM_MODULE, {300, 44, 12, 14});
    b.Caption("GSM Module", {314, 46, 48, 10});
    b.Lamp(IDC_LAMP_SIM_CARD, {364, 44, 12, 14});
    b.Caption("SIM Card", {378, 46, 40, 10});
    b.Lamp(IDC_LAMP_GPRS_NETWORK, {420, 44, 12, 14});
    b.Caption("GPRS Network", {434, 46, 54, 10});

    // GPRS Network Setup.
    b.Caption("Access Point", {262, 80, 80, 10});
    b.Edit(IDC_ACCESS_POINT, {345, 78, 90, kEditH});
    b.SendButton(IDC_ACCESS_POINT_SEND, {440, 78, kSendW, kSendH});
    b.Caption("GPRS Server IP", {262, 96, 80, 10});
    IpAddressEdit(b, IDC_SERVER_IP, {345, 94, 90, kEditH});
    b.SendButton(IDC_SERVER_IP_SEND, {440, 94, kSendW, kSendH});
    b.Caption("Server Port", {262, 112, 80, 10});
    b.Edit(IDC_SERVER_PORT, {345, 110, 90, kEditH});
    b.SendButton(IDC_SERVER_PORT_SEND, {440, 110, kSendW, kSendH});
    b.Caption("Domain Name", {262, 128, 80, 10});
    b.Edit(IDC_DOMAIN_NAME, {345, 126, 90, kEditH});
    b.SendButton(IDC_DOMAIN_NAME_SEND, {440, 126, kSendW, kSendH});
    b.Caption("Protocol", {262, 144, 80, 10});
    b.List(IDC_PROTOCOL, {345, 142, 90, kEditH});
    b.SendButton(IDC_PROTOCOL_SEND, {440, 142, kSendW, kSendH});
    b.Caption("Acknowledge Interval", {262, 160, 80, 10}, IDC_ACK_CAPTION);
    DigitsOnly(b.Edit(IDC_ACK_INTERVAL, {345, 158, 90, kEditH}));
    b.SendButton(IDC_ACK_INTERVAL_SEND, {440, 158, kSendW, kSendH});
    b.Caption("Reconnect Interval", {262, 176, 80, 10}, IDC_RECONNECT_CAPTION);
    DigitsOnly(b.Edit(IDC_RECONNECT_INTERVAL, {345, 174, 90, kEditH}));
    b.SendButton(IDC_RECONNECT_INTERVAL_SEND, {440, 174, kSendW, kSendH});

    // GSM band, disabled until the band selection is enabled.
    b.List(IDC_BAND, {262, 208, 172, kEditH})->setEnabled(false);
    b.SendButton(IDC_BAND_SEND, {440, 208, kSendW, kSendH});

    // Info: every reply, newest first.
    m_info = WithId(new QListWidget(this), IDC_INFO);
    m_info->setGeometry(Dlu(262, 242, 223, 100));
    // Every row is as wide as the widest text so far: no row is measured again.
    m_info->setUniformItemSizes(true);
    m_info->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_info->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // This small edit is emptied by ClearPage along with the others, but no handler here reads it.
    b.Edit(IDC_UNUSED_EDIT, {470, 4, 16, 10}, false);

    // This runs after every send button exists, so each lookup finds its button; index i holds the
    // button with id kButtonIds[i].
    for (int i = 0; i < 19; ++i) m_buttons[i] = Control<CBitmapButton>(kButtonIds[i]);

    // Senders.
    auto onClick = [this](int id, auto handler) {
        connect(Control<QPushButton>(id), &QPushButton::clicked, this, handler);
    };
    onClick(IDC_STATION_ID_SEND, [this] { OnBnClickedStationIdSend(); });
    onClick(IDC_PASSWORD_SEND, [this] { OnBnClickedPasswordSend(); });
    onClick(IDC_DATE_TIME_SEND, [this] { OnBnClickedDateTimeSend(); });
    onClick(IDC_LOGGING_INTERVAL_SEND, [this] { OnBnClickedLoggingIntervalSend(); });
    onClick(IDC_GPRS_UPLOAD_SEND, [this] { OnBnClickedGprsUploadSend(); });
    onClick(IDC_UPLOAD_TIME_SEND, [this] { OnBnClickedUploadTimeSend(); });
    onClick(IDC_SMS_UPLOAD_SEND, [this] { OnBnClickedSmsUploadSend(); });
    onClick(IDC_ACCESS_POINT_SEND, [this] { OnBnClickedAccessPointSend(); });
    onClick(IDC_SERVER_IP_SEND, [this] { OnBnClickedServerIpSend(); });
    onClick(IDC_SERVER_PORT_SEND, [this] { OnBnClickedServerPortSend(); });
    onClick(IDC_DOMAIN_NAME_SEND, [this] { OnBnClickedDomainNameSend(); });
    onClick(IDC_PROTOCOL_SEND, [this] { OnBnClickedProtocolSend(); });
    onClick(IDC_ACK_INTERVAL_SEND, [this] { OnBnClickedAckIntervalSend(); });
    onClick(IDC_RECONNECT_INTERVAL_SEND, [this] { OnBnClickedReconnectIntervalSend(); });
    // n is captured by value, so each button sends its own 1-based meter number. For example, the
    // third button sends meter 3 and reads IDC_METER_READ_1 + 2.
    for (int n = 1; n <= kPowerMeterCount; ++n)
        onClick(IDC_METER_SEND_1 + n - 1, [this, n] { OnBnClickedPowerMeterSend(n); });
    onClick(IDC_RESET, [this] { OnBnClickedReset(); });
    onClick(IDC_BAND_SEND, [this] { OnBnClickedBandSend(); });
    onClick(IDC_NOW, [this] { OnBnClickedNow(); });

    // Field checks when an edit loses the focus.
    CheckOnLeave(Control<QLineEdit>(IDC_STATION_ID), &CheckNetworkStationIdField);
    CheckOnLeave(Control<QLineEdit>(IDC_ENQUIRY_PASSWORD), &CheckEnquiryPasswordField);
    CheckOnLeave(Control<QLineEdit>(IDC_SETUP_PASSWORD), &CheckSetupPasswordField);
    CheckOnLeave(Control<QLineEdit>(IDC_CONTROL_CENTRE), &CheckControlCentreNumberField);
    // Each meter edit is checked with its own 1-based number, captured the same way as in the
    // senders above.
    for (int n = 1; n <= kPowerMeterCount; ++n)
        CheckOnLeave(Control<QLineEdit>(IDC_METER_1 + n - 1),
                     [n](const std::string& text) { return CheckPowerMeterField(text, n); });

    // Length checks on every change, the program's own texts included.
    auto onChange = [this](int id, FieldFix (*check)(const std::string&)) {
        // textChanged also fires on setText, so texts that arrive in replies go through the same
        // length fix as typed ones.
        QLineEdit* edit = Control<QLineEdit>(id);
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, check](const QString& text) { ApplyFix(edit, check(FromQ(text))); });
    };
    onChange(IDC_CONTROL_CENTRE, &CheckNetworkPhoneLength);
    onChange(IDC_ACCESS_POINT, &CheckNetworkAccessPointLength);
}

bool CSet9::OnInitDialog() {
    // All five lamps start off until a GPRS network reply sets them.
    for (int id : kLampIds) SetLamp(id, false);
    for (CBitmapButton* button : m_buttons) SkinSendButton(button);
    OnIntervalCaptionsCtlColor(this);
    // The lists must be filled before any reply arrives, since the replies select entries by
    // index.
    FillComboBoxes();
    return true;
}

void CSet9::FillComboBoxes() {
    Fill(Control<QComboBox>(IDC_LOGGING_INTERVAL), DormantLoggingIntervalEntries());
    // Both upload intervals offer the same list of entries.
    Fill(Control<QComboBox>(IDC_GPRS_INTERVAL), SmsUploadIntervalEntries());
    Fill(Control<QComboBox>(IDC_SMS_INTERVAL), SmsUploadIntervalEntries());
    Fill(Control<QComboBox>(IDC_GPRS_FORMAT), GprsDataFormatEntries());
    Fill(Control<QComboBox>(IDC_RECORD_COUNT), RecordCountEntries());
    Fill(Control<QComboBox>(IDC_UPLOAD_TIME), HourEntries());
    Fill(Control<QComboBox>(IDC_PROTOCOL), ProtocolEntries());
    Fill(Control<QComboBox>(IDC_BAND), BandEntries());
}

void CSet9::ClearPage() {
    // An index of -1 leaves a combo box with no selection.
    for (int id : {IDC_GPRS_INTERVAL, IDC_GPRS_FORMAT, IDC_RECORD_COUNT, IDC_UPLOAD_TIME,
                   IDC_SMS_INTERVAL, IDC_PROTOCOL, IDC_LOGGING_INTERVAL, IDC_BAND})
        Control<QComboBox>(id)->setCurrentIndex(-1);
    // Every edit is emptied, the server IP included.
    for (int id : std::initializer_list<int>{
             IDC_STATION_ID, IDC_ENQUIRY_PASSWORD, IDC_SETUP_PASSWORD, IDC_DATE_TIME,
             IDC_UNUSED_EDIT, IDC_CONTROL_CENTRE, IDC_ACCESS_POINT, IDC_SERVER_PORT,
             IDC_DOMAIN_NAME, IDC_ACK_INTERVAL, IDC_RECONNECT_INTERVAL, IDC_METER_1,
             IDC_METER_1 + 1, IDC_METER_1 + 2, IDC_METER_1 + 3, IDC_SERVER_IP})
        Control<QLineEdit>(id)->clear();
    for (int n = 0; n < kPowerMeterCount; ++n)
        Control<QCheckBox>(IDC_METER_READ_1 + n)->setChecked(false);
    m_info->clear();
    // Resetting the extent makes the next info row as wide as its own text only.
    m_nInfoExtent = 0;
    m_signal->setValue(0);
    for (int id : kLampIds) SetLamp(id, false);
}

// ---- Messages --------------------------------------------------------------

LRESULT CSet9::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    // Each reply type has its own parser; the read-3 and version replies only add their text to
    // the info list.
    switch (msg) {
        case WM_READ1_REPLY:
            OnDevicePropertiesReply(ParamText(lParam));
            break;
        case WM_READ2_REPLY:
            OnPowerMeterReply(ParamText(lParam));
            break;
        case WM_STATION_REPLY:
            OnGprsNetworkReply(ParamText(lParam));
            break;
        case WM_READ3_REPLY:
        case WM_VERSION_REPLY:
            OnShowInfoText(ParamText(lParam));
            break;
        case WM_CLEAR_PAGE:
            ClearPage();
            break;
        case WM_ENABLE_BAND_SELECTION:
            // The band list is enabled only when both parameters are 1; any other pair leaves it
            // as it is, and ClearPage never disables it again.
            if (wParam == 1 && lParam == 1) Control(IDC_BAND)->setEnabled(true);
            break;
        default:
            break;
    }
    // Every message is answered with 0, whether it was handled or not.
    return 0;
}

void CSet9::OnDevicePropertiesReply(const std::string& reply) {
    // An empty reply changes nothing, not even the info list.
    if (reply.empty()) return;
    const NetworkDeviceFields f = ReadNetworkDeviceProperties(reply);
    SetText(IDC_STATION_ID, f.m_strStationId);
    SetText(IDC_DATE_TIME, f.m_strDateTime);
    SetText(IDC_ENQUIRY_PASSWORD, f.m_strEnquiryPassword);
    SetText(IDC_SETUP_PASSWORD, f.m_strSetupPassword);
    SelectIndex(IDC_LOGGING_INTERVAL, f.m_nLoggingInterval);
    SelectIndex(IDC_GPRS_INTERVAL, f.m_nGprsInterval);
    SelectIndex(IDC_GPRS_FORMAT, f.m_nGprsFormat);
    SelectIndex(IDC_RECORD_COUNT, f.m_nRecordCount);
    SetText(IDC_CONTROL_CENTRE, f.m_strControlCentre);
    SelectIndex(IDC_SMS_INTERVAL, f.m_nSmsInterval);
    SelectIndex(IDC_UPLOAD_TIME, f.m_nUploadTime);
    // The bar shows a position above its range as full.
    if (f.m_nSignal) m_signal->setValue(std::clamp(*f.m_nSignal, 0, 100));
    AddInfoText(reply);
}

void CSet9::OnPowerMeterReply(const std::string& reply) {
    if (reply.empty()) return;
    const PowerMeterFields f = ReadPowerMeters(reply);
    SetText(IDC_STATION_ID, f.m_strStationId);
    for (int n = 0; n < kPowerMeterCount; ++n) {
        const auto& row = f.m_rows[static_cast<std::size_t>(n)];
        // A meter missing from the reply keeps its check box and edit as they were.
        if (!row) continue;
        Control<QCheckBox>(IDC_METER_READ_1 + n)->setChecked(row->m_bRead);
        Control<QLineEdit>(IDC_METER_1 + n)->setText(ToQ(row->m_strNumber));
    }
    AddInfoText(reply);
}

void CSet9::OnGprsNetworkReply(const std::string& reply) {
    if (reply.empty()) return;
    const NetworkFields f = ReadNetworkSettings(reply);
    SetText(IDC_STATION_ID, f.m_strStationId);
    SetText(IDC_ACCESS_POINT, f.m_strAccessPoint);
    SetText(IDC_SERVER_IP, f.m_strServerIp);
    SetText(IDC_DOMAIN_NAME, f.m_strDomainName);
    SetText(IDC_SERVER_PORT, f.m_strServerPort);
    SelectIndex(IDC_PROTOCOL, f.m_nProtocol);
    // The module lamps change only when the reply carries them; entries 0, 1 and 2 drive the GSM
    // module, SIM card and GPRS network lamps.
    if (f.m_moduleLamps) {
        SetLamp(IDC_LAMP_GSM_MODULE, (*f.m_moduleLamps)[0]);
        SetLamp(IDC_LAMP_SIM_CARD, (*f.m_moduleLamps)[1]);
        SetLamp(IDC_LAMP_GPRS_NETWORK, (*f.m_moduleLamps)[2]);
    }
    // When the connection type is present, exactly one of Fixed IP and Domain is lit.
    if (f.m_bFixedIp) {
        SetLamp(IDC_LAMP_FIXED_IP, *f.m_bFixedIp);
        SetLamp(IDC_LAMP_DOMAIN, !*f.m_bFixedIp);
    }
    SetText(IDC_RECONNECT_INTERVAL, f.m_strReconnectInterval);
    SetText(IDC_ACK_INTERVAL, f.m_strAckInterval);
    SelectIndex(IDC_BAND, f.m_nBand);
    AddInfoText(reply);
}

// This is the public entry for info texts; like the replies, an empty text is ignored.
void CSet9::OnShowInfoText(const std::string& text) {
    if (text.empty()) return;
    AddInfoText(text);
}

void CSet9::AddInfoText(const std::string& reply) {
    // AddInfoText does not check for an empty reply itself; every caller has already returned on
    // empty.
    const QString text = ToQ(NetworkInfoText(reply));
    // Only the new item is measured: the extent already covers the older ones.
    const QFontMetrics metrics(m_info->font());
    // InfoListExtent combines the width so far with the new text's width, and the item's size hint
    // uses the result, with a height of the font height plus 2.
    m_nInfoExtent = InfoListExtent(m_nInfoExtent, metrics.horizontalAdvance(text));
    auto* item = new QListWidgetItem(text);
    item->setSizeHint(QSize(m_nInfoExtent, metrics.height() + 2));
    // Row 0 holds the newest text, and it carries the largest extent reached so far.
    m_info->insertItem(0, item);
}

// The leading :: reaches the free SetLamp function, which this member hides; the label is found by
// its id.
void CSet9::SetLamp(int id, bool lit) { ::SetLamp(Control<QLabel>(id), lit); }

// ---- Sending ---------------------------------------------------------------

void CSet9::SendIfReady(const CommandBuild& build) {
    // Building reads the fields only: the ready check still comes first.
    if (CanSendCommand()) Send(build);
}

void CSet9::OnBnClickedStationIdSend() {
    // The station ID is sent as the edit's current text; the check on leaving the edit does not
    // block the send.
    SendIfReady(BuildNetworkStationIdCommand(SetupPassword(), Text(IDC_STATION_ID)));
}

void CSet9::OnBnClickedPasswordSend() {
    SendIfReady(BuildNetworkPasswordCommand(SetupPassword(), Text(IDC_ENQUIRY_PASSWORD),
                                            Text(IDC_SETUP_PASSWORD)));
}

void CSet9::OnBnClickedDateTimeSend() {
    SendIfReady(BuildNetworkDateTimeCommand(SetupPassword(), Text(IDC_DATE_TIME)));
}

void CSet9::OnBnClickedLoggingIntervalSend() {
    // The combo box's shown text is sent, not its index; with no selection, whatever ListText
    // gives for that case is passed on.
    SendIfReady(
        BuildNetworkLoggingIntervalCommand(SetupPassword(), ListText(IDC_LOGGING_INTERVAL)));
}

void CSet9::OnBnClickedGprsUploadSend() {
    // One command carries all three GPRS upload choices, so a single button sends them together.
    SendIfReady(BuildNetworkGprsUploadCommand(SetupPassword(), ListText(IDC_GPRS_INTERVAL),
                                              ListText(IDC_GPRS_FORMAT),
                                              ListText(IDC_RECORD_COUNT)));
}

void CSet9::OnBnClickedUploadTimeSend() {
    SendIfReady(BuildUploadTimeCommand(SetupPassword(), ListText(IDC_UPLOAD_TIME)));
}

void CSet9::OnBnClickedSmsUploadSend() {
    SendIfReady(BuildNetworkSmsUploadCommand(SetupPassword(), ListText(IDC_SMS_INTERVAL),
                                             Text(IDC_CONTROL_CENTRE)));
}

void CSet9::OnBnClickedAccessPointSend() {
    SendIfReady(BuildNetworkAccessPointCommand(SetupPassword(), Text(IDC_ACCESS_POINT)));
}

void CSet9::OnBnClickedServerIpSend() {
    // Unlike the other edits, the server IP passes through IpAddressText before the command is
    // built.
    SendIfReady(BuildNetworkServerIpCommand(SetupPassword(), IpAddressText(Text(IDC_SERVER_IP))));
}

void CSet9::OnBnClickedServerPortSend() {
    SendIfReady(BuildNetworkServerPortCommand(SetupPassword(), Text(IDC_SERVER_PORT)));
}

void CSet9::OnBnClickedDomainNameSend() {
    SendIfReady(BuildNetworkDomainNameCommand(SetupPassword(), Text(IDC_DOMAIN_NAME)));
}

void CSet9::OnBnClickedProtocolSend() {
    SendIfReady(BuildNetworkProtocolCommand(SetupPassword(), ListText(IDC_PROTOCOL)));
}

void CSet9::OnBnClickedAckIntervalSend() {
    SendIfReady(BuildNetworkAckIntervalCommand(SetupPassword(), Text(IDC_ACK_INTERVAL)));
}

void CSet9::OnBnClickedReconnectIntervalSend() {
    SendIfReady(
        BuildNetworkReconnectIntervalCommand(SetupPassword(), Text(IDC_RECONNECT_INTERVAL)));
}

void CSet9::OnBnClickedPowerMeterSend(int meter) {
    // meter is 1-based and turned into the 0-based offset of its check box and edit. For example,
    // meter 1 reads IDC_METER_READ_1 and IDC_METER_1.
    SendIfReady(BuildPowerMeterCommand(
        SetupPassword(), meter, Control<QCheckBox>(IDC_METER_READ_1 + meter - 1)->isChecked(),
        Text(IDC_METER_1 + meter - 1)));
}

void CSet9::OnBnClickedReset() {
    // Sent at once: this page asks no question first.
    SendIfReady(
        BuildNetworkResetCommand(AppSettings::DeviceServicePassword(), AppSettings::FilePath()));
}

void CSet9::OnBnClickedBandSend() {
    SendIfReady(BuildNetworkBandCommand(SetupPassword(), ListText(IDC_BAND)));
}

void CSet9::OnBnClickedNow() {
    // The current time is only written into the edit; the user can still change it before sending.
    Control<QLineEdit>(IDC_DATE_TIME)->setText(ToQ(ClockText(std::time(nullptr))));
}
