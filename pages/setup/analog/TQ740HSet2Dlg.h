#pragma once
// The "Analog Channel" page: the humidity row with its auto calibration, two
// temperature rows, on the model-7 page six more temperature sensors, and
// the analog channel row over the channel list. It fills itself from
// read-parameter block 2 and sends one AD command per send button. One
// class for both variants of kAnalogPages: the page of models 0 to 5
// (template 148), which the window constructs and never creates, and the
// page of model 7 (template 165), the one that runs. The commands,
// the checks, the read-back, the list and the calibration's decisions live in
// the plain modules of this folder; this class moves texts between them and
// the controls.

#include <memory>
#include <string>

#include "controls/DialogPage.h"
#include "pages/setup/analog/AnalogCommands.h"
#include "pages/setup/analog/ChannelList.h"
#include "pages/setup/analog/HumidityCalibration.h"

class CTableModel;
class QComboBox;
class QLineEdit;
class TickTimer;
struct FieldRule;

class CTQ740HSet2Dlg : public CDialogPage {
    Q_OBJECT
public:
    // Resource ids of templates 148 and 165.
    enum ControlId : int {
        IDC_DEFAULT_BUTTON = 1004,
        IDC_ANALOG_MODE = 1061,
        IDC_ANALOG_LOWER = 1072,
        IDC_ANALOG_START_ZERO = 1073,
        IDC_ANALOG_ALERT_HIGH = 1074,
        IDC_ANALOG_ALERT_LOW = 1075,
        IDC_ANALOG_UPPER = 1076,
        IDC_AUTO_CALIBRATION = 1109,
        IDC_HUMIDITY_CAPTION = 1124,
        IDC_TEMPERATURE_1_CAPTION = 1125,
        IDC_TEMPERATURE_2_CAPTION = 1126,
        IDC_CHANNEL_LIST = 1127,
        IDC_HUMIDITY_MODE = 1128,
        IDC_HUMIDITY_LOWER = 1129,
        IDC_HUMIDITY_UPPER = 1130,
        IDC_HUMIDITY_START_ZERO = 1131,
        IDC_HUMIDITY_ALERT_HIGH = 1132,
        IDC_HUMIDITY_ALERT_LOW = 1133,
        IDC_ACTUAL_HUMIDITY = 1134,
        IDC_TEMPERATURE_1_ALERT_HIGH = 1135,
        IDC_TEMPERATURE_1_ALERT_LOW = 1136,
        IDC_TEMPERATURE_2_ALERT_HIGH = 1137,
        IDC_TEMPERATURE_2_ALERT_LOW = 1138,
        IDC_TEMPERATURE_1_MODE = 1139,
        IDC_TEMPERATURE_2_MODE = 1140,
        IDC_HUMIDITY_SEND = 1141,
        IDC_TEMPERATURE_1_SEND = 1142,
        IDC_TEMPERATURE_2_SEND = 1143,
        IDC_ANALOG_SEND = 1144,
        IDC_CHANNEL = 1145,
    };

    // One sensor row of the model-7 page (sensors 3 to 8).
    struct SensorIds {
        int sensor;
        int caption;
        int send;
        int mode;
        int upper;
        int lower;
        int startZero;
        int alertHigh;
        int alertLow;
    };
    static const SensorIds kSensors[6];

    explicit CTQ740HSet2Dlg(const AnalogPageVariant& variant);
    ~CTQ740HSet2Dlg() override;

    // Message handlers (the message map routes to them).
    void OnDeviceStatus();
    void OnRead2Reply(const std::string& reply);
    void ClearPage();
    void OnCommandReply(const std::string& reply);
    // Timer 1, every 500 ms: the humidity row follows the calibrated flag.
    void OnTimer();

    // Senders.
    void OnBnClickedAutoCalibration();
    void OnBnClickedHumiditySend();
    void OnBnClickedTemperature1Send();
    void OnBnClickedTemperature2Send();
    void OnBnClickedAnalogSend();
    void OnBnClickedSensorSend(int sensor);

    // The channel list as the page keeps it.
    const ChannelList& Channels() const { return m_list; }

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    AnalogVariant Variant() const;
    void OnChannelSelected(int index);

    // Field checks when an edit loses the focus, and the change rules.
    void Validate(int id, const FieldRule& rule, const int (&row)[5]);
    void OnChangeRule(int id);

    void Enable(int id, bool on);
    RowTexts Limits(const int (&row)[5]) const;
    void WriteRow(const int (&row)[5], int modeId, const std::string& mode, const RowTexts& l);

    const AnalogPageVariant& m_variant;
    const bool m_bSensors;
    std::string& m_strActualHumidity;  // saved at a calibration start, kept for the run
    CalibrationChain m_calibration;

    ChannelList m_list;
    std::unique_ptr<CTableModel> m_model;
    std::unique_ptr<TickTimer> m_timer;

    std::string m_strChannel;
    std::string m_strMode;
    std::string m_strLower;
    std::string m_strUpper;
    std::string m_strStartZero;
    std::string m_strAlertHigh;
    std::string m_strAlertLow;
    bool m_bCalibrating = false;
};

// The model-7 page (template 165), the variant the running program creates.
class CTQ740HSet2Dlg1 : public CTQ740HSet2Dlg {
public:
    static constexpr unsigned kTemplateId = 165;
    CTQ740HSet2Dlg1() : CTQ740HSet2Dlg(kAnalogPages[1]) {}
};
