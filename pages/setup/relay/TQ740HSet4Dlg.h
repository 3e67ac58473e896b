#pragma once
// The "  Relay Output  " page: for every relay its switch state, time lapse
// and associated alarm channels in an overview, and for the selected relay
// the three commands O (switch), OT (time lapse) and OC (associated alarms,
// edited in place in the alarm list). The status reply builds the layout and
// later ones bring the switch states; blocks 1 and 3 bring time lapses and
// alarm flags. Rows, flag strings, commands and read-backs live in
// RelayCommands, RelayReply and RelayLists.

#include <string>
#include <vector>

#include "controls/DialogPage.h"
#include "pages/setup/relay/RelayLists.h"

class CBitmapButton;
class CListCtrlComboBox;
class CTableModel;
class QComboBox;
class QTableView;

class CTQ740HSet4Dlg : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 150;

    enum ControlId : int {
        IDC_ALARM_LIST = 1156,
        IDC_OVERVIEW = 1157,
        IDC_RELAY = 1158,
        IDC_ON_OFF = 1159,
        IDC_TIME_LAPSE = 1154,
        IDC_ON_OFF_SEND = 1006,
        IDC_TIME_LAPSE_SEND = 1005,
        IDC_SET = 1147,
        IDC_DEFAULT_BUTTON = 1004,
    };

    CTQ740HSet4Dlg();
    ~CTQ740HSet4Dlg() override;

    QTableView* AlarmList() const { return m_alarmList; }
    QTableView* Overview() const { return m_overview; }
    CListCtrlComboBox* ControlEditor() const { return m_controlEditor; }
    const RelayOverview& OverviewCells() const { return m_overviewRows; }

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnStatusLayout();
    void OnRelayStates(const std::string& reply);
    void OnRelayTimeLapses(const std::string& reply);
    void OnRelayAlarmLinks(const std::string& reply);
    void OnClearPage();
    void OnCbnSelchangeRelayChannel();
    void OnNMClickAlarmList(int row, int col);
    void OnBnClickedRelaySwitchSend();
    void OnBnClickedTimeLapseSend();
    void OnBnClickedAssociatedAlarmsSet();
    void OnEnKillfocusTimeLapse();

    void SetDetailsEnabled(bool enabled);
    std::optional<int> SelectedRelay() const;

    RelayAlarmList m_alarmRows;
    RelayOverview m_overviewRows;
    CTableModel* m_alarmModel;
    CTableModel* m_overviewModel;
    QTableView* m_alarmList = nullptr;
    QTableView* m_overview = nullptr;
    QComboBox* m_relay = nullptr;
    QComboBox* m_onOff = nullptr;
    CListCtrlComboBox* m_controlEditor = nullptr;
    std::vector<CBitmapButton*> m_buttons;
    std::vector<int> m_overviewWidths = {0, 130, 160, 160};
    // Per relay (index N - 1), as last read from the device.
    std::vector<std::string> m_strRelayAlarmFlags;
    std::vector<std::string> m_strRelayTimeLapse;
};
