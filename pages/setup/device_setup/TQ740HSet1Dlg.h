#pragma once
// The "Device Setup" page: station ID, passwords, clock, logging interval,
// SMS upload, alarm phones, the GSM network lamps and signal, the Info box and
// the reset. It fills itself from read-parameter block 1 and sends one set
// command per send button. The commands and the reply reading live in
// DeviceSetupCommands and DeviceSetupReply; this class only moves texts
// between them and the controls.

#include "controls/DialogPage.h"
#include "link/Messages.h"

class CBitmapButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;

class CTQ740HSet1Dlg : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 132;

    // Resource ids of template 132.
    enum ControlId : int {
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

    CTQ740HSet1Dlg();
    ~CTQ740HSet1Dlg() override;

    // Fills the lists, shows and hides the groups of the model index and sets
    // the edit limits; once, when the page opens.
    void FillComboBoxes();
    // Back to the opening state: no selections, empty edits, lamps unlit,
    // signal 0. The remembered commands stay.
    void ClearPage();
    // The ready check before every command of the page; shows the refusal.
    bool CanSendSetupCommand();

    // Reply handlers (the message map routes to them).
    void OnRead1Reply(const std::string& reply);
    void OnInitReply(const std::string& reply);
    void OnShowInfoText(const std::string& text);
    void OnStationReply(const std::string& reply);

    // Lamps 1083-1087: whether one shows the lit image.
    bool IsLampLit(int id) const;

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Senders, one per button.
    void OnBnClickedModeSend();
    void OnBnClickedStationIdSend();
    void OnBnClickedPasswordSend();
    void OnBnClickedDateTimeSend();
    void OnBnClickedLoggingIntervalSend();
    void OnBnClickedGprsUploadSend();
    void OnBnClickedSmsUploadSend();
    void OnBnClickedAlarmPhone1Send();
    void OnBnClickedAlarmPhone2Send();
    void OnBnClickedAccessPointSend();
    void OnBnClickedProtocolSend();
    void OnBnClickedServerPortSend();
    void OnBnClickedServerIpSend();
    void OnBnClickedDomainNameSend();
    void OnBnClickedAckIntervalSend();
    void OnBnClickedReconnectIntervalSend();
    void OnBnClickedModbusAddressSend();
    void OnBnClickedReset();
    void OnBnClickedFlowUnitSend();
    void OnBnClickedNow();

    void SetLamp(int id, bool lit);

    QLabel* m_lamps[5] = {};
    CBitmapButton* m_buttons[19] = {};
    QPlainTextEdit* m_info = nullptr;
    QProgressBar* m_signal = nullptr;
};
