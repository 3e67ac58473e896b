/*
 * Hosts the power meter table page. It builds the list, the buttons and the cell editor, routes
 * the Set and Reset clicks through the ready check to the command builders, and feeds block 1
 * replies and the clear-page message back into the row list. The rows live in m_list and the table
 * model m_model redraws them. Each change to m_list shown here goes through the model's Update or
 * Refresh callback.
 */
#include "pages/models/power_meter/PowerMeterDlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "controls/BitmapButton.h"
#include "controls/ListCtrlComboBox.h"
#include "controls/PageBuilder.h"
#include "controls/TableModel.h"
#include "link/CommandBuild.h"
#include "link/PhoneBookEntry.h"
#include "link/Send.h"
#include "pages/models/power_meter/PowerMeterCommands.h"

namespace {

// Read at each call, so a send or read-back uses the password of the device that is current at
// that moment.
std::string SetupPassword() { return GetCurrentDevice().m_strSetupPassword; }

}  // namespace

CPowerMeterDlg::CPowerMeterDlg()
    : CDialogPage(kTemplateId), m_model(new CTableModel(m_list, CTableModel::Rows::Zebra, this)) {}

CPowerMeterDlg::~CPowerMeterDlg() = default;

void CPowerMeterDlg::BuildControls() {
    PageBuilder b(this);
    b.Group("Power Meter Setup", {7, 4, 230, 150});
    m_meterList = b.ReportList(IDC_METER_LIST, {14, 18, 216, 100}, m_model);
    // Only Set and Reset go into m_buttons, so only these two get the send-button skin in
    // OnInitDialog.
    m_buttons.push_back(b.SendButton(IDC_SET, {140, 126, 42, 16}, true, "Set"));
    m_buttons.push_back(b.SendButton(IDC_RESET, {188, 126, 42, 16}, true, "Reset"));
    b.Button(IDC_DEFAULT_BUTTON, "Button1", {14, 126, 40, 14}, false);
}

bool CPowerMeterDlg::OnInitDialog() {
    m_meterList->verticalHeader()->setDefaultSectionSize(21);
    m_meterList->horizontalHeader()->setSectionsMovable(true);
    // The editor offers Disable then Enable and is opened only through OnNMClickList, that is, by
    // a click in the mode column.
    m_modeEditor = CreateCellEditor(m_meterList, PowerMeterModes(),
                                    [this](int row, int col) { OnNMClickList(row, col); });
    for (CBitmapButton* button : m_buttons) SkinSendButton(button);
    connect(Control<QPushButton>(IDC_SET), &QPushButton::clicked, this,
            [this] { OnBnClickedSet(); });
    connect(Control<QPushButton>(IDC_RESET), &QPushButton::clicked, this,
            [this] { OnBnClickedReset(); });
    // The four row labels are filled once here; later replies change only the modes.
    m_model->Update([&] { m_list.SetRows(PowerMeterRows()); });
    SetColumnWidths(m_meterList, {0, 165, 220});
    return true;
}

LRESULT CPowerMeterDlg::OnMessage(unsigned msg, WPARAM, LPARAM lParam) {
    switch (msg) {
        case WM_READ1_REPLY:
            OnRead1Reply(ParamText(lParam));
            break;
        case WM_CLEAR_PAGE:
            OnClearPage();
            break;
        default:
            break;
    }
    return 0;
}

void CPowerMeterDlg::OnRead1Reply(const std::string& reply) {
    const std::optional<PowerMeterReadBack> r = ReadPowerMeterModes(reply, SetupPassword());
    // A reply without an RB field changes neither the remembered commands nor the rows.
    if (!r) return;
    // The reported modes are remembered under the power meter code before the table shows them.
    ApplyToMemory({r->remembered});
    m_model->Refresh([&] { m_list.ApplyModes(r->modes); });
}

void CPowerMeterDlg::OnClearPage() {
    // An open drop-down is closed before the modes are cleared.
    m_modeEditor->CancelEdit();
    m_model->Refresh([&] { m_list.ClearModes(); });
}

void CPowerMeterDlg::OnNMClickList(int row, int col) {
    if (col == ChannelModeList::kModeColumn) m_modeEditor->BeginEdit(row, col);
}

void CPowerMeterDlg::OnBnClickedSet() {
    // When the ready check fails, no command is built and nothing is sent.
    if (!CanSendCommand()) return;
    Send(BuildPowerMeterSetCommand(SetupPassword(), m_list.Modes()));
}

void CPowerMeterDlg::OnBnClickedReset() {
    if (!CanSendCommand()) return;
    Send(BuildPowerMeterResetCommand(SetupPassword()));
}
