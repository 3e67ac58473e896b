/*
 * Runs the Relay Output page as a Qt dialog. It holds a relay combo, an on/off combo, a time-lapse
 * edit, send buttons and two report lists backed by RelayAlarmList and RelayOverview. Device
 * messages drive it. The status layout sizes the lists from the profile, and the read replies fill
 * the overview along with the per-relay memories m_strRelayTimeLapse and m_strRelayAlarmFlags.
 * Picking a relay entry copies its overview cells and stored flags into the detail controls. Each
 * send button builds one command from those controls through the RelayCommands functions.
 */
#include "pages/setup/relay/TQ740HSet4Dlg.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>

#include "controls/BitmapButton.h"
#include "controls/ListCtrlComboBox.h"
#include "controls/PageBuilder.h"
#include "controls/TableModel.h"
#include "link/CommandBuild.h"
#include "link/CommandState.h"
#include "link/PhoneBookEntry.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/setup/relay/RelayCommands.h"
#include "pages/setup/relay/RelayReply.h"

namespace {

std::string SetupPassword() { return GetCurrentDevice().m_strSetupPassword; }

// Column 0 of the alarm list is hidden at width 0, the names get 135 and the control column gets
// 125.
const std::vector<int> kAlarmWidths = {0, 135, 125};

// Clamped the same way as the reply reading, so a negative profile count means no relays and never
// a negative resize.
int RelayCount() { return std::clamp(GetDeviceProfile().m_nRelayCount, 0, kMaxRelays); }

std::vector<std::string> Entries(const QComboBox* combo) {
    std::vector<std::string> entries;
    // The combo's items are copied as std::string so that RelayNumber can accept only exact
    // entries.
    for (int i = 0; i < combo->count(); ++i) entries.push_back(FromQ(combo->itemText(i)));
    return entries;
}

}  // namespace

CTQ740HSet4Dlg::CTQ740HSet4Dlg()
    : CDialogPage(kTemplateId),
      m_alarmModel(new CTableModel(m_alarmRows, CTableModel::Rows::Zebra, this)),
      m_overviewModel(new CTableModel(m_overviewRows, CTableModel::Rows::Zebra, this)) {}

CTQ740HSet4Dlg::~CTQ740HSet4Dlg() = default;

// ---- Controls --------------------------------------------------------------

void CTQ740HSet4Dlg::BuildControls() {
    PageBuilder b(this);
    b.Group("Details Setup", {7, 4, 170, 300});
    b.Caption("Relay Channel No.", {14, 18, 70, 10});
    m_relay = b.List(IDC_RELAY, {88, 16, 70, 60});
    b.Caption("Turn On/Off", {14, 36, 70, 10});
    m_onOff = b.List(IDC_ON_OFF, {88, 34, 50, 40});
    m_buttons.push_back(b.SendButton(IDC_ON_OFF_SEND, {142, 34, 14, 13}));
    b.Caption("Time Lapse(Seconds)", {14, 54, 72, 10});
    b.Edit(IDC_TIME_LAPSE, {88, 52, 50, 13});
    m_buttons.push_back(b.SendButton(IDC_TIME_LAPSE_SEND, {142, 52, 14, 13}));
    b.Caption("Associated Alarms", {14, 72, 70, 10});
    m_buttons.push_back(b.SendButton(IDC_SET, {124, 70, 42, 14}, true, "Set"));
    m_alarmList = b.ReportList(IDC_ALARM_LIST, {12, 88, 160, 210}, m_alarmModel);
    b.Caption("Current status:", {185, 6, 80, 10});
    m_overview = b.ReportList(IDC_OVERVIEW, {185, 18, 305, 286}, m_overviewModel);
    b.Button(IDC_DEFAULT_BUTTON, "Button1", {10, 306, 40, 14}, false);
}

bool CTQ740HSet4Dlg::OnInitDialog() {
    // Both lists get 18-pixel rows and columns the user can drag to reorder.
    for (QTableView* list : {m_alarmList, m_overview}) {
        list->verticalHeader()->setDefaultSectionSize(18);
        list->horizontalHeader()->setSectionsMovable(true);
    }
    SetColumnWidths(m_alarmList, kAlarmWidths);
    SetColumnWidths(m_overview, m_overviewWidths);

    // Both combos take typed text; only an entry names a relay or a state.
    for (QComboBox* combo : {m_relay, m_onOff}) {
        combo->setEditable(true);
        // NoInsert keeps typed text out of the item list, so SelectedRelay returns nullopt for
        // text that matches no entry.
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    Fill(m_onOff, {kRelayOn, kRelayOff});
    // RelayEntries(0) still gives the first two entries, matching the overview's starting two
    // relay columns. OnStatusLayout appends any later ones.
    Fill(m_relay, RelayEntries(0));
    // activated fires only on a user choice, so clearing the page does not reload the details.
    connect(m_relay, &QComboBox::activated, this, [this] { OnCbnSelchangeRelayChannel(); });

    // The editor offers only On and Off, and the click handler opens it only on the control
    // column.
    m_controlEditor = CreateCellEditor(m_alarmList, {kRelayOn, kRelayOff},
                                       [this](int row, int col) { OnNMClickAlarmList(row, col); });

    for (CBitmapButton* button : m_buttons) SkinSendButton(button);
    connect(Control<QPushButton>(IDC_ON_OFF_SEND), &QPushButton::clicked, this,
            [this] { OnBnClickedRelaySwitchSend(); });
    connect(Control<QPushButton>(IDC_TIME_LAPSE_SEND), &QPushButton::clicked, this,
            [this] { OnBnClickedTimeLapseSend(); });
    connect(Control<QPushButton>(IDC_SET), &QPushButton::clicked, this,
            [this] { OnBnClickedAssociatedAlarmsSet(); });
    auto* timeLapse = Control<QLineEdit>(IDC_TIME_LAPSE);
    // Four characters, matching the four digits that FormatTimeLapse pads to.
    LimitText(timeLapse, 4, true);
    OnKillFocus(timeLapse, [this] { OnEnKillfocusTimeLapse(); });
    // The details stay disabled until a relay entry is picked in OnCbnSelchangeRelayChannel.
    SetDetailsEnabled(false);
    return true;
}

void CTQ740HSet4Dlg::SetDetailsEnabled(bool enabled) {
    m_onOff->setEnabled(enabled);
    Control(IDC_TIME_LAPSE)->setEnabled(enabled);
    m_alarmList->setEnabled(enabled);
}

// ---- Messages --------------------------------------------------------------

LRESULT CTQ740HSet4Dlg::OnMessage(unsigned msg, WPARAM, LPARAM lParam) {
    // Each reply message carries its text in lParam; any other message is ignored and 0 is
    // returned.
    switch (msg) {
        case WM_DEVICE_STATUS:
            OnStatusLayout();
            break;
        case WM_READ1_REPLY:
            OnRelayTimeLapses(ParamText(lParam));
            break;
        case WM_READ3_REPLY:
            OnRelayAlarmLinks(ParamText(lParam));
            break;
        case WM_STATUS_REPLY:
            OnRelayStates(ParamText(lParam));
            break;
        case WM_CLEAR_PAGE:
            OnClearPage();
            break;
        default:
            break;
    }
    return 0;
}

void CTQ740HSet4Dlg::OnStatusLayout() {
    const int relays = RelayCount();
    const int model = GetDeviceProfile().m_nModel;
    // The rows are rebuilt below, so an open cell edit is ended first.
    m_controlEditor->CancelEdit();
    m_overviewModel->Update([&] {
        // The old column count marks where new columns begin. Going from 2 to 4 relays adds
        // Relay_3 and Relay_4.
        const int before = m_overviewRows.RelayColumns();
        m_overviewRows.SetRelayCount(relays);
        m_overviewRows.SetRows(RelayAlarmRows(model));
        // Relays beyond the first two get a column and an entry, never removed.
        for (int k = before + 1; k <= m_overviewRows.RelayColumns(); ++k) {
            m_relay->addItem(ToQ(CFormat("Relay_%d", k)));
            m_overviewWidths.push_back(80);
        }
    });
    // A device without relays divides nothing.
    if (relays > 0) {
        // Worked example: an overview 455 pixels wide with 4 relays gives (455 - 135) / 4 = 80 for
        // widths 2 to 5. Columns of relays beyond the current count keep their old widths.
        const int width = (m_overview->width() - 135) / relays;
        for (int column = 2; column <= relays + 1; ++column)
            m_overviewWidths[static_cast<std::size_t>(column)] = width;
    }
    SetColumnWidths(m_overview, m_overviewWidths);
    // Rebuilding the alarm rows drops every control text shown for the selected relay.
    m_alarmModel->Update([&] { m_alarmRows.SetRows(RelayAlarmRows(model)); });
    SetColumnWidths(m_alarmList, kAlarmWidths);
    // resize keeps the memories of the remaining relays and pads new relays with empty strings.
    m_strRelayAlarmFlags.resize(static_cast<std::size_t>(relays));
    m_strRelayTimeLapse.resize(static_cast<std::size_t>(relays));
}

void CTQ740HSet4Dlg::OnRelayStates(const std::string& reply) {
    // The states' length follows the reply. SetFlag ignores relays beyond the overview's columns.
    const std::optional<RelayStates> r = ReadRelayStates(reply, SetupPassword());
    if (!r) return;
    m_overviewModel->Refresh([&] {
        for (std::size_t j = 0; j < r->states.size(); ++j)
            m_overviewRows.SetFlag(RelayOverview::kStateRow, static_cast<int>(j) + 1, r->states[j]);
    });
    ApplyToMemory(r->remembered);
}

void CTQ740HSet4Dlg::OnRelayTimeLapses(const std::string& reply) {
    const std::optional<RelayValues> r = ReadRelayTimeLapses(reply, RelayCount(), SetupPassword());
    if (!r) return;
    ApplyToMemory(r->remembered);
    // The memory is replaced wholesale, and its size is the relay count at the time of reading.
    m_strRelayTimeLapse = r->values;
    m_overviewModel->Refresh([&] {
        for (std::size_t n = 0; n < m_strRelayTimeLapse.size(); ++n)
            m_overviewRows.SetCell(RelayOverview::kTimeLapseRow, static_cast<int>(n) + 1,
                                   m_strRelayTimeLapse[n]);
    });
}

void CTQ740HSet4Dlg::OnRelayAlarmLinks(const std::string& reply) {
    const std::optional<RelayValues> r = ReadRelayAlarmLinks(reply, RelayCount(), SetupPassword());
    if (!r) return;
    ApplyToMemory(r->remembered);
    const int model = GetDeviceProfile().m_nModel;
    // The flags are kept in their trimmed form so that later selections map positions the same way
    // as the overview.
    m_strRelayAlarmFlags.clear();
    for (const std::string& received : r->values)
        m_strRelayAlarmFlags.push_back(StoredAlarmFlags(model, received));
    // The alarm rows are the overview rows after the state and time-lapse rows.
    const int alarmRows = m_overviewRows.RowCount() - RelayOverview::kFirstAlarmRow;
    m_overviewModel->Refresh([&] {
        for (std::size_t n = 0; n < m_strRelayAlarmFlags.size(); ++n) {
            // A nullopt state leaves that overview cell's previous flag in place.
            const auto states = OverviewAlarmStates(model, m_strRelayAlarmFlags[n], alarmRows);
            for (std::size_t row = 0; row < states.size(); ++row)
                m_overviewRows.SetFlag(static_cast<int>(row) + RelayOverview::kFirstAlarmRow,
                                       static_cast<int>(n) + 1, states[row]);
        }
    });
}

void CTQ740HSet4Dlg::OnClearPage() {
    m_controlEditor->CancelEdit();
    // Only the shown cells and controls are cleared; m_strRelayAlarmFlags and m_strRelayTimeLapse
    // are kept.
    m_overviewModel->Refresh([&] { m_overviewRows.ClearRelays(); });
    m_alarmModel->Refresh([&] { m_alarmRows.ClearControls(); });
    Control<QLineEdit>(IDC_TIME_LAPSE)->clear();
    for (QComboBox* combo : {m_relay, m_onOff}) {
        combo->setCurrentIndex(-1);
        combo->setEditText({});
    }
}

std::optional<int> CTQ740HSet4Dlg::SelectedRelay() const {
    // Text that is not exactly one of the combo's entries gives nullopt.
    return RelayNumber(FromQ(m_relay->currentText()), Entries(m_relay));
}

void CTQ740HSet4Dlg::OnCbnSelchangeRelayChannel() {
    SetDetailsEnabled(false);
    // An index of -1 means nothing is selected, as after OnClearPage, so the details stay
    // disabled.
    const std::optional<int> relay = m_relay->currentIndex() >= 0 ? SelectedRelay() : std::nullopt;
    if (!relay) return;
    SetDetailsEnabled(true);
    const std::string state = m_overviewRows.Cell(RelayOverview::kStateRow, *relay);
    // State "1" gives index 0 ("On") and "0" gives index 1 ("Off"). An empty state or any value
    // outside 0 and 1 leaves no selection.
    const long index = 1 - AtoL(state);
    m_onOff->setCurrentIndex(!state.empty() && (index == 0 || index == 1) ? int(index) : -1);
    Control<QLineEdit>(IDC_TIME_LAPSE)
        ->setText(ToQ(m_overviewRows.Cell(RelayOverview::kTimeLapseRow, *relay)));
    const std::size_t i = static_cast<std::size_t>(*relay) - 1;
    // A relay whose flags have not been read yet gets an empty string, so its controls come out
    // empty.
    const std::string flags = i < m_strRelayAlarmFlags.size() ? m_strRelayAlarmFlags[i] : "";
    m_alarmModel->Refresh([&] {
        m_alarmRows.SetControls(
            SelectedRelayControl(GetDeviceProfile().m_nModel, flags, m_alarmRows.RowCount()));
    });
}

void CTQ740HSet4Dlg::OnNMClickAlarmList(int row, int col) {
    // Only the control column opens the editor, so the names are never edited.
    if (col == RelayAlarmList::kControlColumn) m_controlEditor->BeginEdit(row, col);
}

// ---- Sending ---------------------------------------------------------------

void CTQ740HSet4Dlg::OnBnClickedRelaySwitchSend() {
    if (!CheckReadyToSend()) return;
    // The relay and the state are read from the combos at send time, so a relay that is not an
    // entry passes nullopt.
    Send(BuildRelaySwitchCommand(SetupPassword(), SelectedRelay(), FromQ(m_onOff->currentText())));
}

void CTQ740HSet4Dlg::OnBnClickedTimeLapseSend() {
    if (!CheckReadyToSend()) return;
    Send(BuildTimeLapseCommand(SetupPassword(), SelectedRelay(),
                               FromQ(Control<QLineEdit>(IDC_TIME_LAPSE)->text())));
}

void CTQ740HSet4Dlg::OnBnClickedAssociatedAlarmsSet() {
    if (!CheckReadyToSend()) return;
    // Every control text in the alarm list is sent, and the model lets the builder place the
    // padding positions.
    Send(BuildAssociatedAlarmsCommand(SetupPassword(), SelectedRelay(), GetDeviceProfile().m_nModel,
                                      m_alarmRows.Controls()));
}

void CTQ740HSet4Dlg::OnEnKillfocusTimeLapse() {
    QLineEdit* edit = Control<QLineEdit>(IDC_TIME_LAPSE);
    const std::string formatted = FormatTimeLapse(FromQ(edit->text()));
    // The text is set only when formatting changed it, for example "5" to "0005".
    if (formatted != FromQ(edit->text())) edit->setText(ToQ(formatted));
}
