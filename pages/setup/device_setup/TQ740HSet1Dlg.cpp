/*
 * Builds and runs the SET1 device-setup page. BuildControls lays out the groups, edits, lists,
 * lamps and send buttons, connects each button to its handler, and attaches focus-loss and length
 * checks. OnInitDialog skins the send buttons, and FillComboBoxes fills the lists, then shows,
 * hides or moves controls for the current model. OnMessage routes device replies to handlers that
 * fill the fields through ReadBlock1, write the Info box or set the station ID, while ClearPage
 * empties them. Each send handler checks CanSendSetupCommand, builds one command with the current
 * device's setup password and sends it; all methods look controls up by ID, so BuildControls must
 * have created them first.
 */
#include "pages/setup/device_setup/TQ740HSet1Dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <ctime>

#include "controls/BitmapButton.h"
#include "controls/IntervalCaptions.h"
#include "controls/PageBuilder.h"
#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/PhoneBookEntry.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Settings.h"
#include "link/Text.h"
#include "pages/setup/device_setup/DeviceSetupCommands.h"
#include "pages/setup/device_setup/DeviceSetupReply.h"

namespace {

using C = CTQ740HSet1Dlg;

// Same order as m_lamps. ClearPage switches all five off; OnRead1Reply sets the first three from
// ER: and the last two from IA:.
constexpr int kLampIds[5] = {C::IDC_LAMP_GSM_MODULE, C::IDC_LAMP_SIM_CARD, C::IDC_LAMP_GSM_NETWORK,
                             C::IDC_LAMP_FIXED_IP, C::IDC_LAMP_DOMAIN};

// The nineteen send buttons skinned in OnInitDialog; the count must match m_buttons and the loop
// in BuildControls. Reset and Now are plain buttons and are not in this list.
constexpr int kButtonIds[19] = {
    C::IDC_MODE_SEND,          C::IDC_STATION_ID_SEND,       C::IDC_PASSWORD_SEND,
    C::IDC_DATE_TIME_SEND,     C::IDC_LOGGING_INTERVAL_SEND, C::IDC_GPRS_UPLOAD_SEND,
    C::IDC_DEFAULT_BUTTON,     C::IDC_SMS_UPLOAD_SEND,       C::IDC_ALARM_PHONE_1_SEND,
    C::IDC_ALARM_PHONE_2_SEND, C::IDC_ACCESS_POINT_SEND,     C::IDC_SERVER_IP_SEND,
    C::IDC_SERVER_PORT_SEND,   C::IDC_DOMAIN_NAME_SEND,      C::IDC_PROTOCOL_SEND,
    C::IDC_FLOW_UNIT_SEND,     C::IDC_ACK_INTERVAL_SEND,     C::IDC_RECONNECT_INTERVAL_SEND,
    C::IDC_MODBUS_ADDRESS_SEND};

}  // namespace

CTQ740HSet1Dlg::CTQ740HSet1Dlg() : CDialogPage(kTemplateId) {}

CTQ740HSet1Dlg::~CTQ740HSet1Dlg() = default;

// ---- Controls --------------------------------------------------------------

void CTQ740HSet1Dlg::BuildControls() {
    PageBuilder b(this);
    // Sizes shared by the edits and send buttons below; every rectangle is left, top, width,
    // height.
    constexpr int kEditH = 13;
    constexpr int kSendW = 14, kSendH = 13;

    // Group boxes first: the controls inside lie above them.
    b.Group("Device Properties", {7, 4, 240, 150});
    b.Group("", {11, 36, 232, 40});  // around the two password rows
    b.Group("SMS Upload Setup", {7, 158, 240, 58});
    b.Group("Alarm Phone Number", {7, 220, 240, 72});
    b.Group("GSM Network", {255, 4, 237, 62});
    // The Flow Rate and Info groups start at the same corner; FillComboBoxes moves the Info box
    // down for the WM model so both fit.
    b.Group("Flow Rate Measuring Unit", {255, 70, 237, 30}, IDC_FLOW_GROUP, false);
    b.Group("Info", {255, 70, 237, 84}, IDC_INFO_GROUP);
    // Mode Setup and GPRS Upload Setup share one corner, as do their first list and send button
    // below. FillComboBoxes shows the Mode controls only for models L and WM.
    b.Group("Mode Setup", {255, 158, 237, 32}, IDC_MODE_GROUP, false);
    b.Group("GPRS Upload Setup", {255, 158, 237, 66}, 0, false);
    b.Group("GPRS Network Setup", {255, 194, 237, 138}, IDC_GPRS_NETWORK_GROUP, false);
    b.Group("ModBus Address Setup", {7, 296, 240, 34}, IDC_MODBUS_GROUP, false);

    // Device Properties.
    b.Caption("Station ID ", {15, 20, 82, 10});
    b.Edit(IDC_STATION_ID, {100, 18, 80, kEditH});
    b.SendButton(IDC_STATION_ID_SEND, {186, 18, kSendW, kSendH});
    b.Caption("Enquiry Password", {15, 45, 82, 10});
    b.PasswordEdit(IDC_ENQUIRY_PASSWORD, {100, 43, 80, kEditH});
    b.Caption("Setup Password", {15, 60, 82, 10});
    b.PasswordEdit(IDC_SETUP_PASSWORD, {100, 58, 80, kEditH});
    b.SendButton(IDC_PASSWORD_SEND, {186, 50, kSendW, kSendH});
    b.Caption("Date/Time", {15, 86, 82, 10});
    b.Edit(IDC_DATE_TIME, {100, 84, 62, kEditH});
    // Fills the date/time edit with the current clock through OnBnClickedNow; it sends nothing.
    b.Button(IDC_NOW, "...", {164, 84, 16, kEditH});
    b.SendButton(IDC_DATE_TIME_SEND, {186, 84, kSendW, kSendH});
    b.Caption("Data Logging Interval", {15, 106, 84, 10});
    b.List(IDC_LOGGING_INTERVAL, {100, 104, 80, kEditH});
    b.SendButton(IDC_LOGGING_INTERVAL_SEND, {186, 104, kSendW, kSendH});
    // Reset asks for confirmation before sending whenever a command can be built; see
    // OnBnClickedReset.
    b.Button(IDC_RESET, "Reset", {100, 128, 80, 16});

    // SMS Upload Setup.
    b.Caption("SMS Upload Interval", {15, 175, 84, 10});
    b.List(IDC_SMS_INTERVAL, {100, 173, 80, kEditH});
    b.Caption("Control Centre Number", {15, 195, 84, 10});
    b.Edit(IDC_CONTROL_CENTRE, {100, 193, 80, kEditH});
    b.SendButton(IDC_SMS_UPLOAD_SEND, {186, 184, kSendW, kSendH});
    // A small 8 by 8 send button, built with false like the model-dependent controls, and skinned
    // with the others in OnInitDialog.
    b.SendButton(IDC_DEFAULT_BUTTON, {220, 173, 8, 8}, false);

    // Alarm Phone Number.
    b.Caption("Alarm Phone 1", {15, 237, 82, 10});
    b.Edit(IDC_ALARM_PHONE_1, {100, 235, 80, kEditH});
    b.SendButton(IDC_ALARM_PHONE_1_SEND, {186, 235, kSendW, kSendH});
    b.Caption("Alarm Phone 2", {15, 255, 82, 10});
    b.Edit(IDC_ALARM_PHONE_2, {100, 253, 80, kEditH});
    b.SendButton(IDC_ALARM_PHONE_2_SEND, {186, 253, kSendW, kSendH});
    b.Caption("Alarm Type", {15, 274, 40, 10}, 0, false);
    b.List(IDC_ALARM_TYPE_1, {56, 272, 66, kEditH}, false);
    b.Caption("Alarm Type", {126, 274, 40, 10}, 0, false);
    b.List(IDC_ALARM_TYPE_2, {167, 272, 66, kEditH}, false);

    // GSM Network.
    b.Caption("Module Status:", {262, 19, 60, 10});
    b.Lamp(IDC_LAMP_GSM_MODULE, {324, 17, 12, 14});
    b.Caption("GSM Module", {338, 19, 52, 10});
    b.Lamp(IDC_LAMP_SIM_CARD, {394, 17, 12, 14});
    b.Caption("SIM Card", {408, 19, 50, 10});
    b.Lamp(IDC_LAMP_GSM_NETWORK, {324, 32, 12, 14}, false);
    b.Caption("GSM Network", {338, 34, 52, 10}, 0, false);
    b.Caption("Signal Strength:", {262, 48, 60, 10});
    // The signal bar is made directly rather than through the builder. Its 0 to 100 range is why
    // OnRead1Reply clamps the position before showing it.
    m_signal = WithId(new QProgressBar(this), IDC_SIGNAL);
    m_signal->setGeometry(Dlu(324, 47, 150, 10));
    m_signal->setRange(0, 100);
    m_signal->setValue(0);
    m_signal->setTextVisible(false);

    // Flow Rate Measuring Unit (model WM), above the Info box.
    b.Caption("Instant Flow Rate Unit", {262, 84, 90, 10}, IDC_FLOW_CAPTION, false);
    b.List(IDC_FLOW_UNIT, {355, 82, 80, kEditH}, false);
    b.SendButton(IDC_FLOW_UNIT_SEND, {440, 82, kSendW, kSendH}, false);

    // Info.
    m_info = WithId(new QPlainTextEdit(this), IDC_INFO);
    m_info->setGeometry(Dlu(262, 82, 223, 66));

    // Mode Setup (models L and WM).
    b.Caption("Operation Status", {262, 173, 80, 10}, IDC_OPERATION_CAPTION, false);
    b.List(IDC_OPERATION_STATUS, {345, 171, 90, kEditH}, false);
    b.SendButton(IDC_MODE_SEND, {440, 171, kSendW, kSendH}, false);

    // GPRS Upload Setup and the network connection type.
    b.Caption("GPRS Upload Interval", {262, 173, 80, 10}, 0, false);
    b.List(IDC_GPRS_INTERVAL, {345, 171, 90, kEditH}, false);
    b.SendButton(IDC_GPRS_UPLOAD_SEND, {440, 171, kSendW, kSendH}, false);
    b.Caption("GPRS Data Format", {262, 189, 80, 10}, 0, false);
    b.List(IDC_GPRS_FORMAT, {345, 187, 90, kEditH}, false);
    b.Caption("Record Count", {262, 205, 80, 10}, 0, false);
    b.List(IDC_RECORD_COUNT, {345, 203, 90, kEditH}, false);
    b.Caption("Network Connection Type:", {262, 228, 92, 10}, 0, false);
    b.Lamp(IDC_LAMP_FIXED_IP, {356, 226, 12, 14}, false);
    b.Caption("Fixed IP", {370, 228, 40, 10}, 0, false);
    b.Lamp(IDC_LAMP_DOMAIN, {412, 226, 12, 14}, false);
    b.Caption("Domain", {426, 228, 40, 10}, 0, false);

    // GPRS Network Setup.
    b.Caption("Access Point", {262, 210, 80, 10}, 0, false);
    b.Edit(IDC_ACCESS_POINT, {345, 208, 90, kEditH}, false);
    b.SendButton(IDC_ACCESS_POINT_SEND, {440, 208, kSendW, kSendH}, false);
    b.Caption("GPRS Server IP", {262, 226, 80, 10}, 0, false);
    b.Edit(IDC_SERVER_IP, {345, 224, 90, kEditH}, false);
    b.SendButton(IDC_SERVER_IP_SEND, {440, 224, kSendW, kSendH}, false);
    b.Caption("Domain Name", {262, 242, 80, 10}, 0, false);
    b.Edit(IDC_DOMAIN_NAME, {345, 240, 90, kEditH}, false);
    b.SendButton(IDC_DOMAIN_NAME_SEND, {440, 240, kSendW, kSendH}, false);
    b.Caption("Server Port", {262, 258, 80, 10}, 0, false);
    // The server port edit takes digits only.
    DigitsOnly(b.Edit(IDC_SERVER_PORT, {345, 256, 90, kEditH}, false));
    b.SendButton(IDC_SERVER_PORT_SEND, {440, 256, kSendW, kSendH}, false);
    b.Caption("Protocol", {262, 274, 80, 10}, 0, false);
    b.List(IDC_PROTOCOL, {345, 272, 90, kEditH}, false);
    b.SendButton(IDC_PROTOCOL_SEND, {440, 272, kSendW, kSendH}, false);
    b.Caption("Acknowledge Interval", {262, 290, 80, 10}, IDC_ACK_CAPTION, false);
    b.Edit(IDC_ACK_INTERVAL, {345, 288, 90, kEditH}, false);
    b.SendButton(IDC_ACK_INTERVAL_SEND, {440, 288, kSendW, kSendH}, false);
    b.Caption("Reconnect Interval", {262, 306, 80, 10}, IDC_RECONNECT_CAPTION, false);
    b.Edit(IDC_RECONNECT_INTERVAL, {345, 304, 90, kEditH}, false);
    b.SendButton(IDC_RECONNECT_INTERVAL_SEND, {440, 304, kSendW, kSendH}, false);

    // ModBus Address Setup (model S only, and never shown).
    b.Caption("ModBus Address", {15, 312, 82, 10}, IDC_MODBUS_CAPTION, false);
    b.Edit(IDC_MODBUS_ADDRESS, {100, 310, 80, kEditH}, false);
    b.SendButton(IDC_MODBUS_ADDRESS_SEND, {186, 310, kSendW, kSendH}, false);

    // Controls of the template that no command reads.
    b.List(IDC_HOUR, {470, 158, 20, kEditH}, false);
    b.Edit(IDC_UNUSED_EDIT_1, {470, 4, 16, 10}, false);
    b.Edit(IDC_UNUSED_EDIT_2, {470, 16, 16, 10}, false);

    // These lookups need the controls created above; the arrays keep the order of kLampIds and
    // kButtonIds.
    for (int i = 0; i < 5; ++i) m_lamps[i] = Control<QLabel>(kLampIds[i]);
    for (int i = 0; i < 19; ++i) m_buttons[i] = Control<CBitmapButton>(kButtonIds[i]);

    // Senders.
    auto onClick = [this](int id, void (CTQ740HSet1Dlg::*handler)()) {
        connect(Control<QPushButton>(id), &QPushButton::clicked, this, handler);
    };
    onClick(IDC_MODE_SEND, &CTQ740HSet1Dlg::OnBnClickedModeSend);
    onClick(IDC_STATION_ID_SEND, &CTQ740HSet1Dlg::OnBnClickedStationIdSend);
    onClick(IDC_PASSWORD_SEND, &CTQ740HSet1Dlg::OnBnClickedPasswordSend);
    onClick(IDC_DATE_TIME_SEND, &CTQ740HSet1Dlg::OnBnClickedDateTimeSend);
    onClick(IDC_LOGGING_INTERVAL_SEND, &CTQ740HSet1Dlg::OnBnClickedLoggingIntervalSend);
    onClick(IDC_GPRS_UPLOAD_SEND, &CTQ740HSet1Dlg::OnBnClickedGprsUploadSend);
    onClick(IDC_SMS_UPLOAD_SEND, &CTQ740HSet1Dlg::OnBnClickedSmsUploadSend);
    onClick(IDC_ALARM_PHONE_1_SEND, &CTQ740HSet1Dlg::OnBnClickedAlarmPhone1Send);
    onClick(IDC_ALARM_PHONE_2_SEND, &CTQ740HSet1Dlg::OnBnClickedAlarmPhone2Send);
    onClick(IDC_ACCESS_POINT_SEND, &CTQ740HSet1Dlg::OnBnClickedAccessPointSend);
    onClick(IDC_PROTOCOL_SEND, &CTQ740HSet1Dlg::OnBnClickedProtocolSend);
    onClick(IDC_SERVER_PORT_SEND, &CTQ740HSet1Dlg::OnBnClickedServerPortSend);
    onClick(IDC_SERVER_IP_SEND, &CTQ740HSet1Dlg::OnBnClickedServerIpSend);
    onClick(IDC_DOMAIN_NAME_SEND, &CTQ740HSet1Dlg::OnBnClickedDomainNameSend);
    onClick(IDC_ACK_INTERVAL_SEND, &CTQ740HSet1Dlg::OnBnClickedAckIntervalSend);
    onClick(IDC_RECONNECT_INTERVAL_SEND, &CTQ740HSet1Dlg::OnBnClickedReconnectIntervalSend);
    onClick(IDC_MODBUS_ADDRESS_SEND, &CTQ740HSet1Dlg::OnBnClickedModbusAddressSend);
    onClick(IDC_RESET, &CTQ740HSet1Dlg::OnBnClickedReset);
    onClick(IDC_FLOW_UNIT_SEND, &CTQ740HSet1Dlg::OnBnClickedFlowUnitSend);
    onClick(IDC_NOW, &CTQ740HSet1Dlg::OnBnClickedNow);

    // Field checks when an edit loses the focus.
    auto onKillFocus = [this](int id, FieldFix (*check)(const std::string&)) {
        CheckOnLeave(Control<QLineEdit>(id), check);
    };
    onKillFocus(IDC_STATION_ID, &CheckStationIdField);
    onKillFocus(IDC_ENQUIRY_PASSWORD, &CheckEnquiryPasswordField);
    onKillFocus(IDC_SETUP_PASSWORD, &CheckSetupPasswordField);
    onKillFocus(IDC_CONTROL_CENTRE, &CheckControlCentreNumberField);
    onKillFocus(IDC_ACK_INTERVAL, &CheckIntervalField);
    onKillFocus(IDC_RECONNECT_INTERVAL, &CheckIntervalField);
    onKillFocus(IDC_MODBUS_ADDRESS, &CheckModbusAddressField);

    // Length checks on every change, the program's own texts included.
    for (int id : {IDC_ALARM_PHONE_1, IDC_ALARM_PHONE_2, IDC_CONTROL_CENTRE}) {
        QLineEdit* edit = Control<QLineEdit>(id);
        // The model is read at every change rather than once, so the phone length limit follows
        // the profile current at that moment.
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
            ApplyFix(edit, CheckPhoneLength(FromQ(text), GetDeviceProfile().m_nModel));
        });
    }
    QLineEdit* accessPoint = Control<QLineEdit>(IDC_ACCESS_POINT);
    // The access point limit does not depend on the model.
    connect(accessPoint, &QLineEdit::textChanged, this, [this, accessPoint](const QString& text) {
        ApplyFix(accessPoint, CheckAccessPointLength(FromQ(text)));
    });
}

bool CTQ740HSet1Dlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("SET1"));
    // Skins all nineteen send buttons collected in BuildControls.
    for (CBitmapButton* button : m_buttons) SkinSendButton(button);
    OnIntervalCaptionsCtlColor(this);
    // Fills the lists and arranges the controls for the model of the profile current at this
    // moment.
    FillComboBoxes();
    return true;
}

void CTQ740HSet1Dlg::FillComboBoxes() {
    // Read once; the logging and GPRS interval lists and the layout changes below all follow this
    // model.
    const int model = GetDeviceProfile().m_nModel;
    Fill(Control<QComboBox>(IDC_OPERATION_STATUS), OperationStatusEntries());
    Fill(Control<QComboBox>(IDC_HOUR), HourEntries());
    Fill(Control<QComboBox>(IDC_LOGGING_INTERVAL), LoggingIntervalEntries(model));
    Fill(Control<QComboBox>(IDC_GPRS_INTERVAL), GprsUploadIntervalEntries(model));
    Fill(Control<QComboBox>(IDC_GPRS_FORMAT), GprsDataFormatEntries());
    Fill(Control<QComboBox>(IDC_SMS_INTERVAL), SmsUploadIntervalEntries());
    Fill(Control<QComboBox>(IDC_PROTOCOL), ProtocolEntries());
    Fill(Control<QComboBox>(IDC_ALARM_TYPE_1), AlarmTypeEntries());
    Fill(Control<QComboBox>(IDC_ALARM_TYPE_2), AlarmTypeEntries());
    Fill(Control<QComboBox>(IDC_RECORD_COUNT), RecordCountEntries());
    Fill(Control<QComboBox>(IDC_FLOW_UNIT), FlowUnitEntries());

    // Off the S model, the ModBus send button is hidden and its caption, edit and group are
    // disabled.
    if (model != MODEL_TQ740_S) {
        Control(IDC_MODBUS_ADDRESS_SEND)->hide();
        for (int id : {IDC_MODBUS_CAPTION, IDC_MODBUS_ADDRESS, IDC_MODBUS_GROUP})
            Control(id)->setEnabled(false);
    }
    // Models L and WM show the Mode Setup controls and hide the acknowledge and reconnect rows.
    // They also stretch the GPRS Network group to height 180, keeping its corner and width.
    if (model == MODEL_TQ740_L || model == MODEL_TQ740_WM) {
        for (int id : {IDC_MODE_SEND, IDC_OPERATION_CAPTION, IDC_OPERATION_STATUS, IDC_MODE_GROUP})
            Control(id)->show();
        for (int id : {IDC_ACK_CAPTION, IDC_RECONNECT_CAPTION, IDC_ACK_INTERVAL,
                       IDC_RECONNECT_INTERVAL, IDC_ACK_INTERVAL_SEND, IDC_RECONNECT_INTERVAL_SEND})
            Control(id)->hide();
        QWidget* network = Control(IDC_GPRS_NETWORK_GROUP);
        network->setGeometry(QRect(network->geometry().topLeft(), QSize(network->width(), 180)));
    }
    // WM also gets the flow-rate unit controls, on top of the L and WM changes above.
    if (model == MODEL_TQ740_WM) {
        for (int id : {IDC_FLOW_GROUP, IDC_FLOW_UNIT_SEND, IDC_FLOW_CAPTION, IDC_FLOW_UNIT})
            Control(id)->show();
        // The Info box moves down to make room for the flow-rate unit.
        auto moveDown = [](QWidget* w, int height) {
            const QRect g = w->geometry();
            w->setGeometry(g.left(), g.top() + 55, g.width(), height);
        };
        moveDown(Control(IDC_INFO_GROUP), 60);
        moveDown(m_info, 40);
    }

    // Intervals take up to 4 characters, the station ID and passwords 6, and the ModBus address 3.
    for (int id : {IDC_ACK_INTERVAL, IDC_RECONNECT_INTERVAL})
        LimitText(Control<QLineEdit>(id), 4, true);
    for (int id : {IDC_STATION_ID, IDC_ENQUIRY_PASSWORD, IDC_SETUP_PASSWORD})
        LimitText(Control<QLineEdit>(id), 6, true);
    LimitText(Control<QLineEdit>(IDC_MODBUS_ADDRESS), 3, false);
}

void CTQ740HSet1Dlg::ClearPage() {
    // Index -1 leaves each list without a selection.
    for (int id : {IDC_OPERATION_STATUS, IDC_HOUR, IDC_LOGGING_INTERVAL, IDC_GPRS_INTERVAL,
                   IDC_GPRS_FORMAT, IDC_SMS_INTERVAL, IDC_PROTOCOL, IDC_ALARM_TYPE_1,
                   IDC_ALARM_TYPE_2, IDC_RECORD_COUNT, IDC_FLOW_UNIT})
        Control<QComboBox>(id)->setCurrentIndex(-1);
    // These fourteen edits are emptied; clearing the alarm phones and control centre also fires
    // their length checks.
    for (int id : {IDC_STATION_ID, IDC_ENQUIRY_PASSWORD, IDC_SETUP_PASSWORD, IDC_DATE_TIME,
                   IDC_CONTROL_CENTRE, IDC_ACCESS_POINT, IDC_SERVER_PORT, IDC_DOMAIN_NAME,
                   IDC_ALARM_PHONE_1, IDC_ALARM_PHONE_2, IDC_MODBUS_ADDRESS, IDC_ACK_INTERVAL,
                   IDC_RECONNECT_INTERVAL, IDC_SERVER_IP})
        Control<QLineEdit>(id)->clear();
    m_info->clear();
    m_signal->setValue(0);
    for (int id : kLampIds) SetLamp(id, false);
}

// ---- Messages --------------------------------------------------------------

LRESULT CTQ740HSet1Dlg::OnMessage(unsigned msg, WPARAM, LPARAM lParam) {
    // Each reply handler receives the text carried in lParam; every message returns 0.
    switch (msg) {
        case WM_READ1_REPLY:
            OnRead1Reply(ParamText(lParam));
            break;
        case WM_VERSION_REPLY:
            OnInitReply(ParamText(lParam));
            break;
        case WM_CLEAR_PAGE:
            ClearPage();
            break;
        case WM_READ2_REPLY:
            // Block-2 replies go to the Info box, above what it already shows.
            OnShowInfoText(ParamText(lParam));
            break;
        case WM_STATION_REPLY:
            OnStationReply(ParamText(lParam));
            break;
        default:
            break;  // WM_ENABLE_BAND_SELECTION, WM_READ3_REPLY: ignored
    }
    return 0;
}

void CTQ740HSet1Dlg::OnRead1Reply(const std::string& reply) {
    // A reply that says nothing leaves every control as it is.
    if (SaysNothing(reply)) return;
    // The model selects the offsets and list mappings, and the current device's setup password
    // goes into each remembered command.
    const Read1Result r =
        ReadBlock1(reply, GetDeviceProfile().m_nModel, GetCurrentDevice().m_strSetupPassword);
    const Read1Fields& f = r.fields;

    // Writing the alarm phone and control-centre texts here fires their length checks from
    // BuildControls.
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
    SetText(IDC_ALARM_PHONE_1, f.m_strAlarmPhone1);
    SetText(IDC_ALARM_PHONE_2, f.m_strAlarmPhone2);
    SetText(IDC_MODBUS_ADDRESS, f.m_strModbusAddress);
    SetText(IDC_ACCESS_POINT, f.m_strAccessPoint);
    SetText(IDC_SERVER_IP, f.m_strServerIp);
    SetText(IDC_DOMAIN_NAME, f.m_strDomainName);
    SetText(IDC_SERVER_PORT, f.m_strServerPort);
    SetText(IDC_ACK_INTERVAL, f.m_strAckInterval);
    SetText(IDC_RECONNECT_INTERVAL, f.m_strReconnectInterval);
    SelectIndex(IDC_PROTOCOL, f.m_nProtocol);
    // The three module lamps change only when the reply held ER:; otherwise they keep their state.
    if (f.m_moduleLamps) {
        SetLamp(IDC_LAMP_GSM_MODULE, (*f.m_moduleLamps)[0]);
        SetLamp(IDC_LAMP_SIM_CARD, (*f.m_moduleLamps)[1]);
        SetLamp(IDC_LAMP_GSM_NETWORK, (*f.m_moduleLamps)[2]);
    }
    // Fixed IP and Domain are always set as opposites, and only when IA: gave 0 or 1.
    if (f.m_bFixedIp) {
        SetLamp(IDC_LAMP_FIXED_IP, *f.m_bFixedIp);
        SetLamp(IDC_LAMP_DOMAIN, !*f.m_bFixedIp);
    }
    SelectIndex(IDC_FLOW_UNIT, f.m_nFlowUnit);
    // The bar shows a position above its range as full.
    if (f.m_nSignal) m_signal->setValue(std::clamp(*f.m_nSignal, 0, 100));

    // Runs after the controls are filled, handing on the commands to remember and the codes to
    // forget.
    ApplyToMemory(r.remembered, r.forgotten);
}

void CTQ740HSet1Dlg::OnInitReply(const std::string& reply) {
    if (SaysNothing(reply)) return;
    // Replaces the Info box's text: a successful reset answer shows as the program's notice,
    // anything else as received.
    m_info->setPlainText(ToQ(InitReplyText(reply)));
}

void CTQ740HSet1Dlg::OnShowInfoText(const std::string& text) {
    if (SaysNothing(text)) return;
    // The new text goes above the old with a newline between: with "A" showing, the text "B" gives
    // "B\nA". On an empty box the result ends in a newline.
    m_info->setPlainText(ToQ(text + "\n" + FromQ(m_info->toPlainText())));
}

void CTQ740HSet1Dlg::OnStationReply(const std::string& reply) {
    if (SaysNothing(reply)) return;
    // Only a reply containing "#STC:" changes the station ID edit; other replies leave it.
    if (auto id = StationIdFromStc(reply)) Control<QLineEdit>(IDC_STATION_ID)->setText(ToQ(*id));
}

// Both lamp helpers pass the label found by ID to the free functions of the same name.
bool CTQ740HSet1Dlg::IsLampLit(int id) const { return ::IsLampLit(Control<QLabel>(id)); }

void CTQ740HSet1Dlg::SetLamp(int id, bool lit) { ::SetLamp(Control<QLabel>(id), lit); }

// ---- Sending ---------------------------------------------------------------

bool CTQ740HSet1Dlg::CanSendSetupCommand() {
    // The page's checks and texts are those of the other pages' ready check; a
    // phone number is an ordinary number whatever it reads.
    return CanSendCommand();
}

namespace {
// Read at each click, so every command uses the setup password of the device current at that time.
std::string SetupPassword() { return GetCurrentDevice().m_strSetupPassword; }
}  // namespace

void CTQ740HSet1Dlg::OnBnClickedModeSend() {
    // Every send handler starts with this check and sends nothing when it fails.
    if (!CanSendSetupCommand()) return;
    Send(BuildModeCommand(SetupPassword(), ListText(IDC_OPERATION_STATUS)));
}

void CTQ740HSet1Dlg::OnBnClickedStationIdSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildStationIdCommand(SetupPassword(), Text(IDC_STATION_ID)));
}

void CTQ740HSet1Dlg::OnBnClickedPasswordSend() {
    if (!CanSendSetupCommand()) return;
    // Both passwords go in one command, so a single button sends the pair.
    Send(BuildPasswordCommand(SetupPassword(), Text(IDC_ENQUIRY_PASSWORD),
                              Text(IDC_SETUP_PASSWORD)));
}

void CTQ740HSet1Dlg::OnBnClickedDateTimeSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildDateTimeCommand(SetupPassword(), Text(IDC_DATE_TIME)));
}

void CTQ740HSet1Dlg::OnBnClickedLoggingIntervalSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildLoggingIntervalCommand(SetupPassword(), ListText(IDC_LOGGING_INTERVAL)));
}

void CTQ740HSet1Dlg::OnBnClickedGprsUploadSend() {
    if (!CanSendSetupCommand()) return;
    // One command carries the interval, data format and record count from the three GPRS lists.
    Send(BuildGprsUploadCommand(SetupPassword(), ListText(IDC_GPRS_INTERVAL),
                                ListText(IDC_GPRS_FORMAT), ListText(IDC_RECORD_COUNT)));
}

void CTQ740HSet1Dlg::OnBnClickedSmsUploadSend() {
    if (!CanSendSetupCommand()) return;
    // The interval and the control-centre number travel together in one SMS upload command.
    Send(BuildSmsUploadCommand(SetupPassword(), ListText(IDC_SMS_INTERVAL),
                               Text(IDC_CONTROL_CENTRE)));
}

void CTQ740HSet1Dlg::OnBnClickedAlarmPhone1Send() {
    if (!CanSendSetupCommand()) return;
    // The slot number, 1 here and 2 in the next handler, selects which alarm phone the command
    // sets.
    Send(BuildAlarmPhoneCommand(SetupPassword(), 1, Text(IDC_ALARM_PHONE_1)));
}

void CTQ740HSet1Dlg::OnBnClickedAlarmPhone2Send() {
    if (!CanSendSetupCommand()) return;
    Send(BuildAlarmPhoneCommand(SetupPassword(), 2, Text(IDC_ALARM_PHONE_2)));
}

void CTQ740HSet1Dlg::OnBnClickedAccessPointSend() {
    if (!CanSendSetupCommand()) return;
    // Of these commands, only the access point command also takes the model.
    Send(BuildAccessPointCommand(SetupPassword(), Text(IDC_ACCESS_POINT),
                                 GetDeviceProfile().m_nModel));
}

void CTQ740HSet1Dlg::OnBnClickedProtocolSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildProtocolCommand(SetupPassword(), ListText(IDC_PROTOCOL)));
}

void CTQ740HSet1Dlg::OnBnClickedServerPortSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildServerPortCommand(SetupPassword(), Text(IDC_SERVER_PORT)));
}

void CTQ740HSet1Dlg::OnBnClickedServerIpSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildServerIpCommand(SetupPassword(), Text(IDC_SERVER_IP)));
}

void CTQ740HSet1Dlg::OnBnClickedDomainNameSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildDomainNameCommand(SetupPassword(), Text(IDC_DOMAIN_NAME)));
}

void CTQ740HSet1Dlg::OnBnClickedAckIntervalSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildAckIntervalCommand(SetupPassword(), Text(IDC_ACK_INTERVAL)));
}

void CTQ740HSet1Dlg::OnBnClickedReconnectIntervalSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildReconnectIntervalCommand(SetupPassword(), Text(IDC_RECONNECT_INTERVAL)));
}

void CTQ740HSet1Dlg::OnBnClickedModbusAddressSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildModbusAddressCommand(SetupPassword(), Text(IDC_MODBUS_ADDRESS)));
}

void CTQ740HSet1Dlg::OnBnClickedFlowUnitSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildFlowUnitCommand(SetupPassword(), ListText(IDC_FLOW_UNIT)));
}

void CTQ740HSet1Dlg::OnBnClickedReset() {
    if (!CanSendSetupCommand()) return;
    // Without a usable service password there is nothing to confirm.
    const SetupBuild build =
        BuildResetCommand(AppSettings::DeviceServicePassword(), AppSettings::FilePath());
    // Both paths pass the same build to Send; only a build with a command asks first.
    if (!build.command) {
        Send(build);
        return;
    }
    const MbResult answer =
        ShowMessageBox({kResetWarning, kResetWarningCaption, MbButtons::OkCancel, MbIcon::Warning});
    // Cancel, or closing the box, sends nothing.
    if (answer != MbResult::Ok) return;
    Send(build);
}

void CTQ740HSet1Dlg::OnBnClickedNow() {
    // Only fills the edit with the current clock time; the Date/Time send button must still be
    // pressed to set the device.
    Control<QLineEdit>(IDC_DATE_TIME)->setText(ToQ(ClockText(std::time(nullptr))));
}
