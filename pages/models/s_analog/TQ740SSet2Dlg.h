#pragma once
// The "Analog Channel" page of the S model: the humidity row with its auto
// calibration, analog channels 1 to 6, the temperature-2 alarm, the eight
// MODBUS rows and the RS485 line's baud rate, parity and half-duplex delay.
// Rows, commands, checks and the reply reading live in SAnalogCommands and
// SAnalogReply; this class only moves texts between them and the controls.

#include <memory>
#include <string>

#include "controls/DialogPage.h"
#include "pages/models/s_analog/SAnalogCommands.h"
#include "pages/setup/analog/HumidityCalibration.h"

class CBitmapButton;
class QLineEdit;
class TickTimer;
struct SPageFill;

class CTQ740SSet2Dlg : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 161;

    // Controls outside the rows; the rows' ids are in SAnalogRows().
    enum ControlId : int {
        IDC_AUTO_CALIBRATION = SControl::AutoCalibration,
        IDC_ACTUAL_HUMIDITY = SControl::ActualHumidity,
        IDC_BAUD_RATE = SControl::BaudRate,
        IDC_PARITY = SControl::Parity,
        IDC_RS485_SEND = SControl::Rs485Send,
        IDC_DELAY_SEND = SControl::DelaySend,
        IDC_DELAY = SControl::Delay,
    };

    CTQ740SSet2Dlg();
    ~CTQ740SSet2Dlg() override;

    // Fills every combo; none has a selection afterwards.
    void FillComboBoxes();

    // Reply and request handlers (the message map routes to them).
    void OnDeviceStatus(const std::string& text);
    void OnRead2Reply(const std::string& reply);
    void OnCommandReply(const std::string& reply);
    void OnClearPage();
    // Timer 1, every 200 ms: the humidity row follows the calibrated flag.
    void OnTimer();

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildRow(const SRow& row, int top);
    void OnBnClickedAutoCalibration();
    void OnEnKillfocusActualHumidity();
    void OnRowSend(const SRow& row);
    void OnBnClickedHumiditySend();
    void OnBnClickedRs485Send();
    void OnBnClickedDelaySend();
    void OnEnKillfocusDelay();
    void OnEnChangeDelay();
    void OnEnKillfocusLimit(const SRow& row, ChannelField field);

    // Shows what a reply fills and remembers its commands.
    void Apply(const SPageFill& fill);
    SRowTexts RowTextsOf(const SRow& row) const;
    RowTexts LimitsOf(const SRow& row) const;

    bool m_bCalibrating = false;
    CalibrationChain m_calibration;
    std::unique_ptr<TickTimer> m_timer;
};
