#pragma once
// The "Power Meter Setup" page of the P model: four meters, each enabled or
// disabled in a drop-down over its cell; "Set" sends the four modes in one RB
// command, "Reset" disables all four. Block 1 fills the modes. Commands and
// the read-back live in PowerMeterCommands.

#include "controls/DialogPage.h"
#include "pages/shared/ChannelModeList.h"

class CBitmapButton;
class CListCtrlComboBox;
class CTableModel;
class QTableView;

class CPowerMeterDlg : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 152;

    enum ControlId : int {
        IDC_METER_LIST = 1182,
        IDC_SET = 1147,
        IDC_RESET = 1148,
        IDC_DEFAULT_BUTTON = 1004,
    };

    CPowerMeterDlg();
    ~CPowerMeterDlg() override;

    QTableView* MeterList() const { return m_meterList; }
    CListCtrlComboBox* ModeEditor() const { return m_modeEditor; }

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnRead1Reply(const std::string& reply);
    void OnClearPage();
    void OnNMClickList(int row, int col);
    void OnBnClickedSet();
    void OnBnClickedReset();

    ChannelModeList m_list{"Power Meter"};
    CTableModel* m_model;
    QTableView* m_meterList = nullptr;
    CListCtrlComboBox* m_modeEditor = nullptr;
    std::vector<CBitmapButton*> m_buttons;
};
