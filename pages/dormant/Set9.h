#pragma once
// The network and power-meter settings page (template 146), the first page of
// the second hidden tab control: device properties, GPRS and SMS upload, the
// GPRS network with its lamps and signal, four power meters, the GSM band and
// an info list of every reply. Nothing in the program creates its window; the
// commands and replies live in NetworkSettingsCommands and
// NetworkSettingsReply, this class only moves texts between them and the
// controls.

#include <optional>
#include <string>

#include "controls/DialogPage.h"

class CBitmapButton;
struct CommandBuild;
class PageBuilder;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

// The IP-address field of the dormant settings pages: four numbers, its text
// through IpAddressText.
QLineEdit* IpAddressEdit(PageBuilder& b, int id, const QRect& dlu);

class CSet9 : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 146;

    enum ControlId : int {
        IDC_STATION_ID = 1090,
        IDC_ENQUIRY_PASSWORD = 1091,
        IDC_SETUP_PASSWORD = 1092,
        IDC_DATE_TIME = 1093,
        IDC_UNUSED_EDIT = 1094,
        IDC_CONTROL_CENTRE = 1017,
        IDC_ACCESS_POINT = 1021,
        IDC_SERVER_PORT = 1022,
        IDC_DOMAIN_NAME = 1023,
        IDC_ACK_INTERVAL = 1025,
        IDC_RECONNECT_INTERVAL = 1027,
        IDC_METER_1 = 1028,  // meters 1 to 4: 1028 to 1031
        IDC_SERVER_IP = 1096,

        IDC_LOGGING_INTERVAL = 1043,
        IDC_GPRS_INTERVAL = 1095,
        IDC_GPRS_FORMAT = 1013,
        IDC_RECORD_COUNT = 1014,
        IDC_UPLOAD_TIME = 1019,
        IDC_SMS_INTERVAL = 1016,
        IDC_PROTOCOL = 1024,
        IDC_BAND = 1117,

        IDC_SIGNAL = 1097,
        IDC_LAMP_FIXED_IP = 1098,
        IDC_LAMP_DOMAIN = 1099,
        IDC_LAMP_GSM_MODULE = 1100,
        IDC_LAMP_SIM_CARD = 1101,
        IDC_LAMP_GPRS_NETWORK = 1102,
        IDC_METER_READ_1 = 1103,  // meters 1 to 4: 1103 to 1106
        IDC_ACK_CAPTION = 1107,
        IDC_RECONNECT_CAPTION = 1108,
        IDC_INFO = 1088,

        IDC_STATION_ID_SEND = 1089,
        IDC_PASSWORD_SEND = 1005,
        IDC_DATE_TIME_SEND = 1006,
        IDC_NOW = 1007,
        IDC_RESET = 1008,
        IDC_LOGGING_INTERVAL_SEND = 1012,
        IDC_GPRS_UPLOAD_SEND = 1015,
        IDC_UPLOAD_TIME_SEND = 1018,
        IDC_SMS_UPLOAD_SEND = 1020,
        IDC_ACCESS_POINT_SEND = 1032,
        IDC_SERVER_IP_SEND = 1033,
        IDC_SERVER_PORT_SEND = 1034,
        IDC_DOMAIN_NAME_SEND = 1035,
        IDC_PROTOCOL_SEND = 1036,
        IDC_ACK_INTERVAL_SEND = 1037,
        IDC_RECONNECT_INTERVAL_SEND = 1038,
        IDC_METER_SEND_1 = 1039,  // meters 1 to 4: 1039 to 1042
        IDC_BAND_SEND = 1004,
    };

    CSet9();
    ~CSet9() override;

    // Reply handlers (the message map routes to them); an empty text does nothing.
    void OnDevicePropertiesReply(const std::string& reply);
    void OnPowerMeterReply(const std::string& reply);
    void OnGprsNetworkReply(const std::string& reply);
    void OnShowInfoText(const std::string& text);
    // Back to the opening state: no selections, empty fields, lamps unlit,
    // signal 0, an empty info list.
    void ClearPage();

    // The info list's horizontal extent in pixels.
    int InfoExtent() const { return m_nInfoExtent; }

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The ready check, then the command or its refusal.
    void SendIfReady(const CommandBuild& build);
    void FillComboBoxes();
    void AddInfoText(const std::string& reply);
    void SetLamp(int id, bool lit);

    void OnBnClickedStationIdSend();
    void OnBnClickedPasswordSend();
    void OnBnClickedDateTimeSend();
    void OnBnClickedLoggingIntervalSend();
    void OnBnClickedGprsUploadSend();
    void OnBnClickedUploadTimeSend();
    void OnBnClickedSmsUploadSend();
    void OnBnClickedAccessPointSend();
    void OnBnClickedServerIpSend();
    void OnBnClickedServerPortSend();
    void OnBnClickedDomainNameSend();
    void OnBnClickedProtocolSend();
    void OnBnClickedAckIntervalSend();
    void OnBnClickedReconnectIntervalSend();
    void OnBnClickedPowerMeterSend(int meter);
    void OnBnClickedReset();
    void OnBnClickedBandSend();
    void OnBnClickedNow();

    CBitmapButton* m_buttons[19] = {};
    QListWidget* m_info = nullptr;
    QProgressBar* m_signal = nullptr;
    int m_nInfoExtent = 0;
};
