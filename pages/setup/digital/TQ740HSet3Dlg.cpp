/*
 * Connects the Digital Channel page's widgets to the widget-free row, choice, command and
 * read-back functions. BuildControls creates the list, the pulse rows and the Set button.
 * OnInitDialog then sizes the list, hangs a drop-down over the mode column that asks
 * DigitalRowChoices per row, wires the buttons and edits, and trims the pulse group to the model.
 * Rows appear only with a device status message, which rebuilds them from the profile; a block-2
 * reply then fills their modes. m_list holds the row texts that the table model shows and the Set
 * command reads.
 */
#include "pages/setup/digital/TQ740HSet3Dlg.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "controls/BitmapButton.h"
#include "controls/ListCtrlComboBox.h"
#include "controls/PageBuilder.h"
#include "controls/TableModel.h"
#include "link/CommandBuild.h"
#include "link/CommandState.h"
#include "link/FieldRules.h"
#include "link/PhoneBookEntry.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/setup/digital/DigitalCommands.h"
#include "pages/setup/digital/DigitalReply.h"

namespace {

using C = CTQ740HSet3Dlg;

// Entry n - 1 belongs to pulse row n; PulseEditId and PulseSendId index these arrays, so n must be
// 1 to 6.
constexpr int kEditIds[C::kPulseRows] = {C::IDC_PULSE_EDIT_1, C::IDC_PULSE_EDIT_2,
                                         C::IDC_PULSE_EDIT_3, C::IDC_PULSE_EDIT_4,
                                         C::IDC_PULSE_EDIT_5, C::IDC_PULSE_EDIT_6};
constexpr int kSendIds[C::kPulseRows] = {C::IDC_PULSE_SEND_1, C::IDC_PULSE_SEND_2,
                                         C::IDC_PULSE_SEND_3, C::IDC_PULSE_SEND_4,
                                         C::IDC_PULSE_SEND_5, C::IDC_PULSE_SEND_6};
// Row 1 has no label id; its 0 makes the hide loop skip it.
constexpr int kLabelIds[C::kPulseRows] = {0,
                                          C::IDC_PULSE_LABEL_2,
                                          C::IDC_PULSE_LABEL_3,
                                          C::IDC_PULSE_LABEL_4,
                                          C::IDC_PULSE_LABEL_5,
                                          C::IDC_PULSE_LABEL_6};
constexpr int kRowHeight = 21;
const std::vector<int> kColumnWidths = {0, 165, 260};

// The password is read on every call, so each command carries the password of the device that is
// current at send time.
std::string SetupPassword() { return GetCurrentDevice().m_strSetupPassword; }

}  // namespace

int CTQ740HSet3Dlg::PulseEditId(int n) { return kEditIds[n - 1]; }
int CTQ740HSet3Dlg::PulseSendId(int n) { return kSendIds[n - 1]; }

// m_list is declared before m_model, so it already exists when the model is built over it.
CTQ740HSet3Dlg::CTQ740HSet3Dlg()
    : CDialogPage(kTemplateId), m_model(new CTableModel(m_list, CTableModel::Rows::Zebra, this)) {}

CTQ740HSet3Dlg::~CTQ740HSet3Dlg() = default;

// ---- Controls --------------------------------------------------------------

void CTQ740HSet3Dlg::BuildControls() {
    PageBuilder b(this);
    b.Group("Input Channel Setup", {7, 4, 250, 300}, 0, false);
    b.Group("Pulse Start Zero", {265, 4, 170, 150}, IDC_PULSE_GROUP, false);
    m_inputList = b.ReportList(IDC_INPUT_LIST, {10, 10, 232, 260}, m_model);
    for (int n = 1; n <= kPulseRows; ++n) {
        // Rows are 20 units apart: row 1 sits at 18 and row 6 at 118, inside the 150-high group.
        const int y = 18 + (n - 1) * 20;
        b.Caption(CFormat("Pulse Input_%02d", n).c_str(), {272, y + 2, 62, 10}, kLabelIds[n - 1],
                  false);
        b.Edit(kEditIds[n - 1], {336, y, 60, 13}, false);
        // m_buttons collects the six pulse send buttons and then Set, so the skin loop reaches all
        // seven.
        m_buttons.push_back(b.SendButton(kSendIds[n - 1], {400, y, 14, 13}, false));
    }
    m_buttons.push_back(b.SendButton(IDC_SET, {200, 276, 42, 16}, true, "Set"));
    b.Button(IDC_DEFAULT_BUTTON, "Button1", {10, 276, 40, 14}, false);
}

bool CTQ740HSet3Dlg::OnInitDialog() {
    // Rows 21 pixels high; column 0 stays out of sight.
    m_inputList->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_inputList->horizontalHeader()->setSectionsMovable(true);
    SetColumnWidths(m_inputList, kColumnWidths);

    // Each row offers its own modes, whichever way its edit begins.
    m_modeEditor = CreateCellEditor(
        m_inputList, [](int row) { return DigitalRowChoices(GetDeviceProfile().m_nModel, row); },
        [this](int row, int col) { OnNMClickInputList(row, col); });

    for (CBitmapButton* button : m_buttons) SkinSendButton(button);
    connect(Control<QPushButton>(IDC_SET), &QPushButton::clicked, this,
            [this] { OnBnClickedSetInputModes(); });
    for (int n = 1; n <= kPulseRows; ++n) {
        auto* edit = Control<QLineEdit>(PulseEditId(n));
        // Eight characters, the start-zero length the device takes.
        LimitText(edit, static_cast<int>(kPulseStartZeroLength), false);
        // Leaving the edit runs the check and may rewrite its text.
        OnKillFocus(edit, [this, n] { OnEnKillfocusPulseStartZero(n); });
        connect(Control<QPushButton>(PulseSendId(n)), &QPushButton::clicked, this,
                [this, n] { SendPulseStartZero(n); });
    }

    // The model's pulse layout: a shorter group, rows beyond the count hidden.
    const int model = GetDeviceProfile().m_nModel;
    QWidget* group = Control(IDC_PULSE_GROUP);
    // The model's shortening comes off the group's current height; models with zero shortening
    // keep it whole.
    group->resize(group->width(), group->height() - PulseGroupShortening(model));
    // For example, the L keeps rows 1 to 4 and hides 5 and 6, while the WM keeps only row 1.
    for (int n = PulseRowCount(model) + 1; n <= kPulseRows; ++n) {
        for (int id : {kLabelIds[n - 1], kEditIds[n - 1], kSendIds[n - 1]})
            if (id) Control(id)->hide();
    }
    return true;
}

// ---- Messages --------------------------------------------------------------

LRESULT CTQ740HSet3Dlg::OnMessage(unsigned msg, WPARAM, LPARAM lParam) {
    // Other messages are ignored, and every message returns 0.
    switch (msg) {
        case WM_DEVICE_STATUS:
            OnDeviceStatus();
            break;
        case WM_READ2_REPLY:
            OnRead2Reply(ParamText(lParam));
            break;
        case WM_CLEAR_PAGE:
            OnClearPage();
            break;
        default:
            break;
    }
    return 0;
}

void CTQ740HSet3Dlg::OnDeviceStatus() {
    const DeviceProfile profile = GetDeviceProfile();
    // An open drop-down is closed before the rows under it are replaced.
    m_modeEditor->CancelEdit();
    m_model->Update(
        [&] { m_list.SetRows(DigitalRowNames(profile.m_nModel, profile.m_nInputCount)); });
    // The widths are set again after the rebuild so that column 0 stays hidden.
    SetColumnWidths(m_inputList, kColumnWidths);
}

void CTQ740HSet3Dlg::OnRead2Reply(const std::string& reply) {
    // The row count is the list's current one. Without rows from a status message every mode is
    // dropped, though the PA command is still remembered.
    const std::optional<DigitalReadBack> r =
        ReadDigitalModes(reply, GetDeviceProfile().m_nModel, m_list.RowCount(), SetupPassword());
    // An empty reply leaves both the memory and the list as they are.
    if (!r) return;
    ApplyToMemory({r->remembered});
    m_model->Refresh([&] { m_list.ApplyModes(r->modes); });
}

void CTQ740HSet3Dlg::OnClearPage() {
    m_modeEditor->CancelEdit();
    m_model->Refresh([&] { m_list.ClearModes(); });
    // The pulse edits are emptied too; the remembered commands stay.
    for (int id : kEditIds) Control<QLineEdit>(id)->clear();
}

void CTQ740HSet3Dlg::OnNMClickInputList(int row, int col) {
    // Only the mode column opens the drop-down; the other columns are not edited.
    if (col == ChannelModeList::kModeColumn) m_modeEditor->BeginEdit(row, col);
}

// ---- Sending ---------------------------------------------------------------

void CTQ740HSet3Dlg::OnBnClickedSetInputModes() {
    // Nothing is built or sent while the ready check fails.
    if (!CanSendCommand()) return;
    // With no rows in the list, the build refuses with kModeIncomplete.
    Send(BuildInputModesCommand(SetupPassword(), GetDeviceProfile().m_nModel, m_list.Modes()));
}

void CTQ740HSet3Dlg::SendPulseStartZero(int n) {
    if (!CanSendCommand()) return;
    // The edit's text goes as shown, which is the text left by its last focus-out check.
    Send(BuildPulseStartZeroCommand(SetupPassword(), n,
                                    FromQ(Control<QLineEdit>(PulseEditId(n))->text())));
}

void CTQ740HSet3Dlg::OnEnKillfocusPulseStartZero(int n) {
    QLineEdit* edit = Control<QLineEdit>(PulseEditId(n));
    ApplyFix(edit, CheckPulseStartZero(FromQ(edit->text())));
}
