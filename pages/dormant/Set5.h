#pragma once
// The pulse and relay settings page (template 136), the first page of the
// first hidden tab control: passwords, logging interval, server address,
// upload, four pulse start values, two relays with time lapses and associated
// alarms, the GSM band and an info list. Nothing in the program creates its
// window; the commands live in PulseSettingsCommands, this class only moves
// texts between them and the controls.

#include <string>

#include "controls/DialogPage.h"

class CBitmapButton;
struct CommandBuild;
class QListWidget;

class CSet5 : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 136;

    enum ControlId : int {
        IDC_LOGGING_INTERVAL = 1003,
        IDC_GPRS_FORMAT = 1004,
        IDC_GPRS_INTERVAL = 1005,
        IDC_ENQUIRY_PASSWORD = 1007,
        IDC_SETUP_PASSWORD = 1008,
        IDC_DOMAIN_NAME = 1009,
        IDC_PULSE_START_1 = 1010,
        IDC_PULSE_START_2 = 1011,
        IDC_PULSE_START_3 = 1012,
        IDC_PULSE_START_4 = 1014,
        IDC_TIME_LAPSE_1 = 1016,
        IDC_TIME_LAPSE_2 = 1018,
        IDC_INFO = 1027,
        IDC_ALARM_LINK_1 = 1036,  // relay 1: 1036 to 1043, relay 2: 1044 to 1051
        IDC_SERVER_IP = 1067,
        IDC_BAND = 1116,

        IDC_PASSWORD_SEND = 211,
        IDC_BAND_SEND = 212,
        IDC_GPRS_UPLOAD_SEND = 1052,
        IDC_PULSE_START_SEND_1 = 1062,
        IDC_PULSE_START_SEND_2 = 1063,
        IDC_PULSE_START_SEND_3 = 1064,
        IDC_RELAY_2_ON = 1065,
        IDC_RELAY_2_OFF = 1066,
        IDC_PULSE_START_SEND_4 = 1069,
        IDC_RELAY_1_ON = 1070,
        IDC_RELAY_1_OFF = 1071,
        IDC_TIME_LAPSE_SEND_1 = 1074,
        IDC_TIME_LAPSE_SEND_2 = 1075,
        IDC_ALARM_LINK_SEND_1 = 1076,
        IDC_ALARM_LINK_SEND_2 = 1077,
        IDC_LOGGING_INTERVAL_SEND = 1080,
        IDC_SERVER_IP_SEND = 1081,
        IDC_DOMAIN_NAME_SEND = 1082,
    };

    CSet5();
    ~CSet5() override;

    // A non-empty text goes on top of the info list.
    void OnShowInfoText(const std::string& text);
    // No selections, empty edits and info list, every box cleared; the server
    // address stays.
    void ClearPage();

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The ready check, then the command or its refusal.
    void SendIfReady(const CommandBuild& build);

    void OnBnClickedPasswordSend();
    void OnBnClickedLoggingIntervalSend();
    void OnBnClickedServerIpSend();
    void OnBnClickedDomainNameSend();
    void OnBnClickedGprsUploadSend();
    void OnBnClickedPulseStartSend(int input);
    void OnBnClickedRelay(int relay, bool on);
    void OnBnClickedTimeLapseSend(int relay);
    void OnBnClickedAlarmLinkSend(int relay);
    void OnBnClickedBandSend();

    CBitmapButton* m_buttons[18] = {};
    QListWidget* m_info = nullptr;
};
