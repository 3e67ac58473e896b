#pragma once
// The " Digital Channel " page: one row per digital input (the power source
// first), each with an operation mode chosen in a drop-down over the cell;
// "Set" sends every mode in one PA command. Block 2 fills the modes. The
// "Pulse Start Zero" group is built hidden and nothing shows it. Rows,
// choices, commands and the read-back live in DigitalCommands and
// DigitalReply; this class moves texts between them and the controls.

#include "controls/DialogPage.h"
#include "pages/shared/ChannelModeList.h"

class CBitmapButton;
class CListCtrlComboBox;
class CTableModel;
class QTableView;

class CTQ740HSet3Dlg : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 149;
    static constexpr int kPulseRows = 6;

    enum ControlId : int {
        IDC_INPUT_LIST = 1160,
        IDC_SET = 1147,
        IDC_PULSE_GROUP = 1178,
        IDC_DEFAULT_BUTTON = 1004,
        IDC_PULSE_LABEL_2 = 1084,
        IDC_PULSE_LABEL_3 = 1085,
        IDC_PULSE_LABEL_4 = 1086,
        IDC_PULSE_LABEL_5 = 1179,
        IDC_PULSE_LABEL_6 = 1180,
        IDC_PULSE_EDIT_1 = 1169,
        IDC_PULSE_EDIT_2 = 1170,
        IDC_PULSE_EDIT_3 = 1171,
        IDC_PULSE_EDIT_4 = 1013,
        IDC_PULSE_EDIT_5 = 1173,
        IDC_PULSE_EDIT_6 = 1015,
        IDC_PULSE_SEND_1 = 1166,
        IDC_PULSE_SEND_2 = 1167,
        IDC_PULSE_SEND_3 = 1168,
        IDC_PULSE_SEND_4 = 1012,
        IDC_PULSE_SEND_5 = 1172,
        IDC_PULSE_SEND_6 = 1014,
    };
    // The start-zero edit and send button of pulse row n (1 to 6).
    static int PulseEditId(int n);
    static int PulseSendId(int n);

    CTQ740HSet3Dlg();
    ~CTQ740HSet3Dlg() override;

    QTableView* InputList() const { return m_inputList; }
    CListCtrlComboBox* ModeEditor() const { return m_modeEditor; }

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnDeviceStatus();
    void OnRead2Reply(const std::string& reply);
    void OnClearPage();
    void OnNMClickInputList(int row, int col);
    void OnBnClickedSetInputModes();
    void SendPulseStartZero(int n);
    void OnEnKillfocusPulseStartZero(int n);

    ChannelModeList m_list{"Channel List"};
    CTableModel* m_model;
    QTableView* m_inputList = nullptr;
    CListCtrlComboBox* m_modeEditor = nullptr;
    std::vector<CBitmapButton*> m_buttons;
};
