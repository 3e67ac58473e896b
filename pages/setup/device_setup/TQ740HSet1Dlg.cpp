#include "pages/setup/device_setup/TQ740HSet1Dlg.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <ctime>

#include "controls/BitmapButton.h"
#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/Send.h"
#include "link/Settings.h"
#include "link/Text.h"
#include "pages/setup/device_setup/DeviceSetupCommands.h"
#include "pages/setup/device_setup/DeviceSetupReply.h"
#include "pages/setup/device_setup/IntervalCaptions.h"
#include "res/Resources.h"
#include "storage/phone_book/AddressBook.h"

namespace {

// Resource ids of template 132.
enum : int {
    IDC_STATION_ID = 1042,
    IDC_ENQUIRY_PASSWORD = 1043,
    IDC_SETUP_PASSWORD = 1044,
    IDC_DATE_TIME = 1045,
    IDC_UNUSED_EDIT_1 = 1046,
    IDC_CONTROL_CENTRE = 1047,
    IDC_ACCESS_POINT = 1048,
    IDC_UNUSED_EDIT_2 = 1049,
    IDC_SERVER_PORT = 1050,
    IDC_ALARM_PHONE_1 = 1051,
    IDC_ALARM_PHONE_2 = 1052,
    IDC_MODBUS_ADDRESS = 1057,
    IDC_SERVER_IP = 1067,
    IDC_DOMAIN_NAME = 1021,
    IDC_ACK_INTERVAL = 1175,
    IDC_RECONNECT_INTERVAL = 1176,
    IDC_INFO = 1161,

    IDC_OPERATION_STATUS = 1037,
    IDC_HOUR = 1038,
    IDC_LOGGING_INTERVAL = 1039,
    IDC_GPRS_INTERVAL = 1040,
    IDC_GPRS_FORMAT = 1041,
    IDC_RECORD_COUNT = 1053,
    IDC_SMS_INTERVAL = 1013,
    IDC_PROTOCOL = 1022,
    IDC_ALARM_TYPE_1 = 1015,
    IDC_ALARM_TYPE_2 = 1017,
    IDC_FLOW_UNIT = 1028,

    IDC_LAMP_GSM_MODULE = 1083,
    IDC_LAMP_SIM_CARD = 1084,
    IDC_LAMP_GSM_NETWORK = 1085,
    IDC_LAMP_FIXED_IP = 1086,
    IDC_LAMP_DOMAIN = 1087,
    IDC_SIGNAL = 1026,

    IDC_MODE_SEND = 1066,
    IDC_STATION_ID_SEND = 1005,
    IDC_PASSWORD_SEND = 1006,
    IDC_DATE_TIME_SEND = 1007,
    IDC_LOGGING_INTERVAL_SEND = 1011,
    IDC_GPRS_UPLOAD_SEND = 1008,
    IDC_DEFAULT_BUTTON = 1010,
    IDC_SMS_UPLOAD_SEND = 1009,
    IDC_ALARM_PHONE_1_SEND = 1020,
    IDC_ALARM_PHONE_2_SEND = 1023,
    IDC_ACCESS_POINT_SEND = 1012,
    IDC_SERVER_IP_SEND = 1014,
    IDC_SERVER_PORT_SEND = 1018,
    IDC_DOMAIN_NAME_SEND = 1016,
    IDC_PROTOCOL_SEND = 1019,
    IDC_FLOW_UNIT_SEND = 1029,
    IDC_ACK_INTERVAL_SEND = 1055,
    IDC_RECONNECT_INTERVAL_SEND = 1056,
    IDC_MODBUS_ADDRESS_SEND = 1027,
    IDC_RESET = 1024,
    IDC_NOW = 1025,

    IDC_ACK_CAPTION = 1107,
    IDC_RECONNECT_CAPTION = 1108,
    IDC_OPERATION_CAPTION = 1172,
    IDC_MODBUS_CAPTION = 1270,
    IDC_FLOW_CAPTION = 1183,

    IDC_MODE_GROUP = 1173,
    IDC_INFO_GROUP = 1174,
    IDC_GPRS_NETWORK_GROUP = 1177,
    IDC_FLOW_GROUP = 1178,
    IDC_MODBUS_GROUP = 1271,
};

constexpr int kLampIds[5] = {IDC_LAMP_GSM_MODULE, IDC_LAMP_SIM_CARD, IDC_LAMP_GSM_NETWORK,
                             IDC_LAMP_FIXED_IP, IDC_LAMP_DOMAIN};

constexpr int kButtonIds[19] = {
    IDC_MODE_SEND,          IDC_STATION_ID_SEND,       IDC_PASSWORD_SEND,
    IDC_DATE_TIME_SEND,     IDC_LOGGING_INTERVAL_SEND, IDC_GPRS_UPLOAD_SEND,
    IDC_DEFAULT_BUTTON,     IDC_SMS_UPLOAD_SEND,       IDC_ALARM_PHONE_1_SEND,
    IDC_ALARM_PHONE_2_SEND, IDC_ACCESS_POINT_SEND,     IDC_SERVER_IP_SEND,
    IDC_SERVER_PORT_SEND,   IDC_DOMAIN_NAME_SEND,      IDC_PROTOCOL_SEND,
    IDC_FLOW_UNIT_SEND,     IDC_ACK_INTERVAL_SEND,     IDC_RECONNECT_INTERVAL_SEND,
    IDC_MODBUS_ADDRESS_SEND};

void Fill(QComboBox* list, const std::vector<std::string>& entries) {
    for (const std::string& e : entries) list->addItem(ToQ(e));
    list->setCurrentIndex(-1);  // the lists start without a selection
}

// Keeps typed and pasted text within limit characters (digits only when
// asked); a text the program sets is kept whole.
void LimitText(QLineEdit* edit, int limit, bool digitsOnly) {
    const QString pattern = QStringLiteral("%1{0,%2}")
                                .arg(digitsOnly ? QStringLiteral("[0-9]") : QStringLiteral("."))
                                .arg(limit);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

void DigitsOnly(QLineEdit* edit) {
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

}  // namespace

CTQ740HSet1Dlg::CTQ740HSet1Dlg() : CDialogPage(kTemplateId) {}

CTQ740HSet1Dlg::~CTQ740HSet1Dlg() = default;

// ---- Controls --------------------------------------------------------------

QLabel* CTQ740HSet1Dlg::Caption(const char* text, const QRect& rect, int id, bool shown) {
    auto* label = new QLabel(ToQ(text), this);
    if (id) WithId(label, id);
    label->setGeometry(rect);
    label->setVisible(shown);
    return label;
}

QLineEdit* CTQ740HSet1Dlg::Edit(int id, const QRect& rect, bool shown) {
    auto* edit = WithId(new QLineEdit(this), id);
    edit->setGeometry(rect);
    edit->setVisible(shown);
    return edit;
}

QComboBox* CTQ740HSet1Dlg::List(int id, const QRect& rect, bool shown) {
    auto* list = WithId(new QComboBox(this), id);
    list->setGeometry(rect);
    list->setVisible(shown);
    return list;
}

CBitmapButton* CTQ740HSet1Dlg::SendButton(int id, const QRect& rect, bool shown) {
    auto* button = WithId(new CBitmapButton(QString(), this), id);
    button->setGeometry(rect);
    button->setVisible(shown);
    return button;
}

QGroupBox* CTQ740HSet1Dlg::Group(const char* title, const QRect& rect, int id, bool shown) {
    auto* group = new QGroupBox(ToQ(title), this);
    if (id) WithId(group, id);
    group->setGeometry(rect);
    group->setVisible(shown);
    return group;
}

QLabel* CTQ740HSet1Dlg::Lamp(int id, const QRect& rect, bool shown) {
    auto* lamp = WithId(new QLabel(this), id);
    lamp->setGeometry(rect);
    lamp->setVisible(shown);
    return lamp;
}

void CTQ740HSet1Dlg::BuildControls() {
    constexpr int kEditH = 13;
    constexpr int kSendW = 14, kSendH = 13;

    // Group boxes first: the controls inside lie above them.
    Group("Device Properties", Dlu(7, 4, 240, 150));
    Group("", Dlu(11, 36, 232, 40));  // around the two password rows
    Group("SMS Upload Setup", Dlu(7, 158, 240, 58));
    Group("Alarm Phone Number", Dlu(7, 220, 240, 72));
    Group("GSM Network", Dlu(255, 4, 237, 62));
    Group("Flow Rate Measuring Unit", Dlu(255, 70, 237, 30), IDC_FLOW_GROUP, false);
    Group("Info", Dlu(255, 70, 237, 84), IDC_INFO_GROUP);
    Group("Mode Setup", Dlu(255, 158, 237, 32), IDC_MODE_GROUP, false);
    Group("GPRS Upload Setup", Dlu(255, 158, 237, 66), 0, false);
    Group("GPRS Network Setup", Dlu(255, 194, 237, 138), IDC_GPRS_NETWORK_GROUP, false);
    Group("ModBus Address Setup", Dlu(7, 296, 240, 34), IDC_MODBUS_GROUP, false);

    // Device Properties.
    Caption("Station ID ", Dlu(15, 20, 82, 10));
    Edit(IDC_STATION_ID, Dlu(100, 18, 80, kEditH));
    SendButton(IDC_STATION_ID_SEND, Dlu(186, 18, kSendW, kSendH));
    Caption("Enquiry Password", Dlu(15, 45, 82, 10));
    Edit(IDC_ENQUIRY_PASSWORD, Dlu(100, 43, 80, kEditH));
    Caption("Setup Password", Dlu(15, 60, 82, 10));
    Edit(IDC_SETUP_PASSWORD, Dlu(100, 58, 80, kEditH));
    SendButton(IDC_PASSWORD_SEND, Dlu(186, 50, kSendW, kSendH));
    Caption("Date/Time", Dlu(15, 86, 82, 10));
    Edit(IDC_DATE_TIME, Dlu(100, 84, 62, kEditH));
    auto* now = WithId(new QPushButton(QStringLiteral("..."), this), IDC_NOW);
    now->setGeometry(Dlu(164, 84, 16, kEditH));
    SendButton(IDC_DATE_TIME_SEND, Dlu(186, 84, kSendW, kSendH));
    Caption("Data Logging Interval", Dlu(15, 106, 84, 10));
    List(IDC_LOGGING_INTERVAL, Dlu(100, 104, 80, kEditH));
    SendButton(IDC_LOGGING_INTERVAL_SEND, Dlu(186, 104, kSendW, kSendH));
    auto* reset = WithId(new QPushButton(QStringLiteral("Reset"), this), IDC_RESET);
    reset->setGeometry(Dlu(100, 128, 80, 16));

    // SMS Upload Setup.
    Caption("SMS Upload Interval", Dlu(15, 175, 84, 10));
    List(IDC_SMS_INTERVAL, Dlu(100, 173, 80, kEditH));
    Caption("Control Centre Number", Dlu(15, 195, 84, 10));
    Edit(IDC_CONTROL_CENTRE, Dlu(100, 193, 80, kEditH));
    SendButton(IDC_SMS_UPLOAD_SEND, Dlu(186, 184, kSendW, kSendH));
    SendButton(IDC_DEFAULT_BUTTON, Dlu(220, 173, 8, 8), false);

    // Alarm Phone Number.
    Caption("Alarm Phone 1", Dlu(15, 237, 82, 10));
    Edit(IDC_ALARM_PHONE_1, Dlu(100, 235, 80, kEditH));
    SendButton(IDC_ALARM_PHONE_1_SEND, Dlu(186, 235, kSendW, kSendH));
    Caption("Alarm Phone 2", Dlu(15, 255, 82, 10));
    Edit(IDC_ALARM_PHONE_2, Dlu(100, 253, 80, kEditH));
    SendButton(IDC_ALARM_PHONE_2_SEND, Dlu(186, 253, kSendW, kSendH));
    Caption("Alarm Type", Dlu(15, 274, 40, 10), 0, false);
    List(IDC_ALARM_TYPE_1, Dlu(56, 272, 66, kEditH), false);
    Caption("Alarm Type", Dlu(126, 274, 40, 10), 0, false);
    List(IDC_ALARM_TYPE_2, Dlu(167, 272, 66, kEditH), false);

    // GSM Network.
    Caption("Module Status:", Dlu(262, 19, 60, 10));
    Lamp(IDC_LAMP_GSM_MODULE, Dlu(324, 17, 12, 14));
    Caption("GSM Module", Dlu(338, 19, 52, 10));
    Lamp(IDC_LAMP_SIM_CARD, Dlu(394, 17, 12, 14));
    Caption("SIM Card", Dlu(408, 19, 50, 10));
    Lamp(IDC_LAMP_GSM_NETWORK, Dlu(324, 32, 12, 14), false);
    Caption("GSM Network", Dlu(338, 34, 52, 10), 0, false);
    Caption("Signal Strength:", Dlu(262, 48, 60, 10));
    m_signal = WithId(new QProgressBar(this), IDC_SIGNAL);
    m_signal->setGeometry(Dlu(324, 47, 150, 10));
    m_signal->setRange(0, 100);
    m_signal->setValue(0);
    m_signal->setTextVisible(false);

    // Flow Rate Measuring Unit (model WM), above the Info box.
    Caption("Instant Flow Rate Unit", Dlu(262, 84, 90, 10), IDC_FLOW_CAPTION, false);
    List(IDC_FLOW_UNIT, Dlu(355, 82, 80, kEditH), false);
    SendButton(IDC_FLOW_UNIT_SEND, Dlu(440, 82, kSendW, kSendH), false);

    // Info.
    m_info = WithId(new QPlainTextEdit(this), IDC_INFO);
    m_info->setGeometry(Dlu(262, 82, 223, 66));

    // Mode Setup (models L and WM).
    Caption("Operation Status", Dlu(262, 173, 80, 10), IDC_OPERATION_CAPTION, false);
    List(IDC_OPERATION_STATUS, Dlu(345, 171, 90, kEditH), false);
    SendButton(IDC_MODE_SEND, Dlu(440, 171, kSendW, kSendH), false);

    // GPRS Upload Setup and the network connection type.
    Caption("GPRS Upload Interval", Dlu(262, 173, 80, 10), 0, false);
    List(IDC_GPRS_INTERVAL, Dlu(345, 171, 90, kEditH), false);
    SendButton(IDC_GPRS_UPLOAD_SEND, Dlu(440, 171, kSendW, kSendH), false);
    Caption("GPRS Data Format", Dlu(262, 189, 80, 10), 0, false);
    List(IDC_GPRS_FORMAT, Dlu(345, 187, 90, kEditH), false);
    Caption("Record Count", Dlu(262, 205, 80, 10), 0, false);
    List(IDC_RECORD_COUNT, Dlu(345, 203, 90, kEditH), false);
    Caption("Network Connection Type:", Dlu(262, 228, 92, 10), 0, false);
    Lamp(IDC_LAMP_FIXED_IP, Dlu(356, 226, 12, 14), false);
    Caption("Fixed IP", Dlu(370, 228, 40, 10), 0, false);
    Lamp(IDC_LAMP_DOMAIN, Dlu(412, 226, 12, 14), false);
    Caption("Domain", Dlu(426, 228, 40, 10), 0, false);

    // GPRS Network Setup.
    Caption("Access Point", Dlu(262, 210, 80, 10), 0, false);
    Edit(IDC_ACCESS_POINT, Dlu(345, 208, 90, kEditH), false);
    SendButton(IDC_ACCESS_POINT_SEND, Dlu(440, 208, kSendW, kSendH), false);
    Caption("GPRS Server IP", Dlu(262, 226, 80, 10), 0, false);
    Edit(IDC_SERVER_IP, Dlu(345, 224, 90, kEditH), false);
    SendButton(IDC_SERVER_IP_SEND, Dlu(440, 224, kSendW, kSendH), false);
    Caption("Domain Name", Dlu(262, 242, 80, 10), 0, false);
    Edit(IDC_DOMAIN_NAME, Dlu(345, 240, 90, kEditH), false);
    SendButton(IDC_DOMAIN_NAME_SEND, Dlu(440, 240, kSendW, kSendH), false);
    Caption("Server Port", Dlu(262, 258, 80, 10), 0, false);
    DigitsOnly(Edit(IDC_SERVER_PORT, Dlu(345, 256, 90, kEditH), false));
    SendButton(IDC_SERVER_PORT_SEND, Dlu(440, 256, kSendW, kSendH), false);
    Caption("Protocol", Dlu(262, 274, 80, 10), 0, false);
    List(IDC_PROTOCOL, Dlu(345, 272, 90, kEditH), false);
    SendButton(IDC_PROTOCOL_SEND, Dlu(440, 272, kSendW, kSendH), false);
    Caption("Acknowledge Interval", Dlu(262, 290, 80, 10), IDC_ACK_CAPTION, false);
    Edit(IDC_ACK_INTERVAL, Dlu(345, 288, 90, kEditH), false);
    SendButton(IDC_ACK_INTERVAL_SEND, Dlu(440, 288, kSendW, kSendH), false);
    Caption("Reconnect Interval", Dlu(262, 306, 80, 10), IDC_RECONNECT_CAPTION, false);
    Edit(IDC_RECONNECT_INTERVAL, Dlu(345, 304, 90, kEditH), false);
    SendButton(IDC_RECONNECT_INTERVAL_SEND, Dlu(440, 304, kSendW, kSendH), false);

    // ModBus Address Setup (model S only, and never shown).
    Caption("ModBus Address", Dlu(15, 312, 82, 10), IDC_MODBUS_CAPTION, false);
    Edit(IDC_MODBUS_ADDRESS, Dlu(100, 310, 80, kEditH), false);
    SendButton(IDC_MODBUS_ADDRESS_SEND, Dlu(186, 310, kSendW, kSendH), false);

    // Controls of the template that no command reads.
    List(IDC_HOUR, Dlu(470, 158, 20, kEditH), false);
    Edit(IDC_UNUSED_EDIT_1, Dlu(470, 4, 16, 10), false);
    Edit(IDC_UNUSED_EDIT_2, Dlu(470, 16, 16, 10), false);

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
        QLineEdit* edit = Control<QLineEdit>(id);
        OnKillFocus(edit, [this, edit, check] { ApplyFix(edit, check(FromQ(edit->text()))); });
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
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
            ApplyFix(edit, CheckPhoneLength(FromQ(text), GetDeviceProfile().m_nModel));
        });
    }
    QLineEdit* accessPoint = Control<QLineEdit>(IDC_ACCESS_POINT);
    connect(accessPoint, &QLineEdit::textChanged, this, [this, accessPoint](const QString& text) {
        ApplyFix(accessPoint, CheckAccessPointLength(FromQ(text)));
    });

    // The passwords are masked except while the operator edits them.
    for (int id : {IDC_ENQUIRY_PASSWORD, IDC_SETUP_PASSWORD}) {
        QLineEdit* edit = Control<QLineEdit>(id);
        edit->setEchoMode(QLineEdit::Password);
        edit->installEventFilter(this);
    }
}

bool CTQ740HSet1Dlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("SET1"));
    m_bmpLit = LoadBitmap(IDB_SUCCESS);
    m_bmpUnlit = LoadBitmap(IDB_FAILURE);
    for (QLabel* lamp : m_lamps) lamp->setPixmap(m_bmpUnlit);
    for (CBitmapButton* button : m_buttons) SkinSendButton(button);
    OnIntervalCaptionsCtlColor(this);
    FillComboBoxes();
    return true;
}

void CTQ740HSet1Dlg::FillComboBoxes() {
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

    if (model != MODEL_TQ740_S) {
        Control(IDC_MODBUS_ADDRESS_SEND)->hide();
        for (int id : {IDC_MODBUS_CAPTION, IDC_MODBUS_ADDRESS, IDC_MODBUS_GROUP})
            Control(id)->setEnabled(false);
    }
    if (model == MODEL_TQ740_L || model == MODEL_TQ740_WM) {
        for (int id : {IDC_MODE_SEND, IDC_OPERATION_CAPTION, IDC_OPERATION_STATUS, IDC_MODE_GROUP})
            Control(id)->show();
        for (int id : {IDC_ACK_CAPTION, IDC_RECONNECT_CAPTION, IDC_ACK_INTERVAL,
                       IDC_RECONNECT_INTERVAL, IDC_ACK_INTERVAL_SEND, IDC_RECONNECT_INTERVAL_SEND})
            Control(id)->hide();
        QWidget* network = Control(IDC_GPRS_NETWORK_GROUP);
        network->setGeometry(QRect(network->geometry().topLeft(), QSize(network->width(), 180)));
    }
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

    for (int id : {IDC_ACK_INTERVAL, IDC_RECONNECT_INTERVAL})
        LimitText(Control<QLineEdit>(id), 4, true);
    for (int id : {IDC_STATION_ID, IDC_ENQUIRY_PASSWORD, IDC_SETUP_PASSWORD})
        LimitText(Control<QLineEdit>(id), 6, true);
    LimitText(Control<QLineEdit>(IDC_MODBUS_ADDRESS), 3, false);
}

void CTQ740HSet1Dlg::ClearPage() {
    for (int id : {IDC_OPERATION_STATUS, IDC_HOUR, IDC_LOGGING_INTERVAL, IDC_GPRS_INTERVAL,
                   IDC_GPRS_FORMAT, IDC_SMS_INTERVAL, IDC_PROTOCOL, IDC_ALARM_TYPE_1,
                   IDC_ALARM_TYPE_2, IDC_RECORD_COUNT, IDC_FLOW_UNIT})
        Control<QComboBox>(id)->setCurrentIndex(-1);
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
    if (reply.empty()) return;
    const Read1Result r =
        ReadBlock1(reply, GetDeviceProfile().m_nModel, GetCurrentDevice().m_strSetupPassword);
    const Read1Fields& f = r.fields;

    auto setText = [this](int id, const std::optional<std::string>& v) {
        if (v) Control<QLineEdit>(id)->setText(ToQ(*v));
    };
    auto select = [this](int id, const std::optional<int>& index) {
        if (index) Control<QComboBox>(id)->setCurrentIndex(*index);
    };
    setText(IDC_STATION_ID, f.m_strStationId);
    setText(IDC_DATE_TIME, f.m_strDateTime);
    setText(IDC_ENQUIRY_PASSWORD, f.m_strEnquiryPassword);
    setText(IDC_SETUP_PASSWORD, f.m_strSetupPassword);
    select(IDC_LOGGING_INTERVAL, f.m_nLoggingInterval);
    select(IDC_GPRS_INTERVAL, f.m_nGprsInterval);
    select(IDC_GPRS_FORMAT, f.m_nGprsFormat);
    select(IDC_RECORD_COUNT, f.m_nRecordCount);
    setText(IDC_CONTROL_CENTRE, f.m_strControlCentre);
    select(IDC_SMS_INTERVAL, f.m_nSmsInterval);
    setText(IDC_ALARM_PHONE_1, f.m_strAlarmPhone1);
    setText(IDC_ALARM_PHONE_2, f.m_strAlarmPhone2);
    setText(IDC_MODBUS_ADDRESS, f.m_strModbusAddress);
    setText(IDC_ACCESS_POINT, f.m_strAccessPoint);
    setText(IDC_SERVER_IP, f.m_strServerIp);
    setText(IDC_DOMAIN_NAME, f.m_strDomainName);
    setText(IDC_SERVER_PORT, f.m_strServerPort);
    setText(IDC_ACK_INTERVAL, f.m_strAckInterval);
    setText(IDC_RECONNECT_INTERVAL, f.m_strReconnectInterval);
    select(IDC_PROTOCOL, f.m_nProtocol);
    if (f.m_moduleLamps) {
        SetLamp(IDC_LAMP_GSM_MODULE, (*f.m_moduleLamps)[0]);
        SetLamp(IDC_LAMP_SIM_CARD, (*f.m_moduleLamps)[1]);
        SetLamp(IDC_LAMP_GSM_NETWORK, (*f.m_moduleLamps)[2]);
    }
    if (f.m_bFixedIp) {
        SetLamp(IDC_LAMP_FIXED_IP, *f.m_bFixedIp);
        SetLamp(IDC_LAMP_DOMAIN, !*f.m_bFixedIp);
    }
    select(IDC_FLOW_UNIT, f.m_nFlowUnit);
    // The bar shows a position above its range as full.
    if (f.m_nSignal) m_signal->setValue(std::clamp(*f.m_nSignal, 0, 100));

    for (const auto& [code, text] : r.remembered) RememberCommand(code, text);
    for (int code : r.forgotten) ForgetCommand(code);
}

void CTQ740HSet1Dlg::OnInitReply(const std::string& reply) {
    if (reply.empty()) return;
    m_info->setPlainText(ToQ(InitReplyText(reply)));
}

void CTQ740HSet1Dlg::OnShowInfoText(const std::string& text) {
    if (text.empty()) return;
    m_info->setPlainText(ToQ(text + "\n" + FromQ(m_info->toPlainText())));
}

void CTQ740HSet1Dlg::OnStationReply(const std::string& reply) {
    if (reply.empty()) return;
    if (auto id = StationIdFromStc(reply)) Control<QLineEdit>(IDC_STATION_ID)->setText(ToQ(*id));
}

bool CTQ740HSet1Dlg::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        for (int id : {IDC_ENQUIRY_PASSWORD, IDC_SETUP_PASSWORD}) {
            QLineEdit* edit = Control<QLineEdit>(id);
            if (watched == edit)
                edit->setEchoMode(e->type() == QEvent::FocusIn ? QLineEdit::Normal
                                                               : QLineEdit::Password);
        }
    }
    return CDialogPage::eventFilter(watched, e);
}

bool CTQ740HSet1Dlg::IsLampLit(int id) const {
    const QLabel* lamp = Control<QLabel>(id);
    return lamp && !m_bmpLit.isNull() && lamp->pixmap().cacheKey() == m_bmpLit.cacheKey();
}

void CTQ740HSet1Dlg::SetLamp(int id, bool lit) {
    Control<QLabel>(id)->setPixmap(lit ? m_bmpLit : m_bmpUnlit);
}

// ---- Sending ---------------------------------------------------------------

bool CTQ740HSet1Dlg::CanSendSetupCommand() {
    // The page's checks and texts are those of the other pages' ready check; a
    // phone number is an ordinary number whatever it reads.
    return CanSendCommand();
}

void CTQ740HSet1Dlg::Send(const SetupBuild& build) {
    if (!build.command) {
        ShowMessage(build.refusal);
        return;
    }
    const SetupCommand& c = *build.command;
    if (c.remember) RememberCommand(c.code, c.text);
    if (c.forget) ForgetCommand(c.forget);
    if (WriteCommand(c.code, c.text)) NotifyCommandSent();
}

void CTQ740HSet1Dlg::ApplyFix(QLineEdit* edit, const FieldFix& fix) {
    if (!fix.message.empty()) {
        if (fix.errorBox)
            ShowError(fix.message);
        else
            ShowMessage(fix.message);
    }
    if (fix.text) edit->setText(ToQ(*fix.text));
}

std::string CTQ740HSet1Dlg::Text(int id) const { return FromQ(Control<QLineEdit>(id)->text()); }

std::string CTQ740HSet1Dlg::ListText(int id) const {
    return FromQ(Control<QComboBox>(id)->currentText());
}

namespace {
std::string SetupPassword() { return GetCurrentDevice().m_strSetupPassword; }
}  // namespace

void CTQ740HSet1Dlg::OnBnClickedModeSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildModeCommand(SetupPassword(), ListText(IDC_OPERATION_STATUS)));
}

void CTQ740HSet1Dlg::OnBnClickedStationIdSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildStationIdCommand(SetupPassword(), Text(IDC_STATION_ID)));
}

void CTQ740HSet1Dlg::OnBnClickedPasswordSend() {
    if (!CanSendSetupCommand()) return;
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
    Send(BuildGprsUploadCommand(SetupPassword(), ListText(IDC_GPRS_INTERVAL),
                                ListText(IDC_GPRS_FORMAT), ListText(IDC_RECORD_COUNT)));
}

void CTQ740HSet1Dlg::OnBnClickedSmsUploadSend() {
    if (!CanSendSetupCommand()) return;
    Send(BuildSmsUploadCommand(SetupPassword(), ListText(IDC_SMS_INTERVAL),
                               Text(IDC_CONTROL_CENTRE)));
}

void CTQ740HSet1Dlg::OnBnClickedAlarmPhone1Send() {
    if (!CanSendSetupCommand()) return;
    Send(BuildAlarmPhoneCommand(SetupPassword(), 1, Text(IDC_ALARM_PHONE_1)));
}

void CTQ740HSet1Dlg::OnBnClickedAlarmPhone2Send() {
    if (!CanSendSetupCommand()) return;
    Send(BuildAlarmPhoneCommand(SetupPassword(), 2, Text(IDC_ALARM_PHONE_2)));
}

void CTQ740HSet1Dlg::OnBnClickedAccessPointSend() {
    if (!CanSendSetupCommand()) return;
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
    if (!build.command) {
        ShowMessage(build.refusal);
        return;
    }
    const MbResult answer =
        ShowMessageBox({kResetWarning, kResetWarningCaption, MbButtons::OkCancel, MbIcon::Warning});
    if (answer != MbResult::Ok) return;
    Send(build);
}

void CTQ740HSet1Dlg::OnBnClickedNow() {
    Control<QLineEdit>(IDC_DATE_TIME)->setText(ToQ(ClockText(std::time(nullptr))));
}
