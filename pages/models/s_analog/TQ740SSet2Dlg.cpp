/*
 * Builds and runs the S model's Analog Channel page in Qt. BuildControls lays out group boxes, the
 * non-MODBUS rows, the RS485 line and the MODBUS rows from SAnalogRows(). OnInitDialog then skins
 * the buttons, fills the combos and starts a 200 ms timer. Device texts arrive through OnMessage,
 * become an SPageFill via the SAnalogReply readers, and Apply writes and remembers them. Send
 * buttons read their controls through RowTextsOf and pass the texts to a command builder. The
 * humidity row depends on m_calibration, the profile's calibrated flag and m_bCalibrating.
 */
#include "pages/models/s_analog/TQ740SSet2Dlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "controls/BitmapButton.h"
#include "controls/Focus.h"
#include "controls/KeyState.h"
#include "controls/PageBuilder.h"
#include "link/CommandBuild.h"
#include "link/CommandState.h"
#include "link/FieldRules.h"
#include "link/MessageBox.h"
#include "link/PhoneBookEntry.h"
#include "link/Send.h"
#include "link/Text.h"
#include "link/Timer.h"
#include "pages/models/s_analog/SAnalogReply.h"
#include "pages/setup/analog/AnalogCommands.h"
#include "pages/setup/analog/HumidityCalibration.h"

namespace {

constexpr int kTimerPeriodMs = 200;

// Rows step 14 pixels while edits are 13 high, leaving one pixel between rows.
constexpr int kEditH = 13;
constexpr int kRowH = 14;
// Left edges of a row: send button, label, mode combo, the five columns.
constexpr int kSendX = 10, kLabelX = 28, kModeX = 106;
// Columns start 60 pixels apart and are 56 wide, leaving 4 pixels between neighbouring edits.
constexpr int kColumnX[kRowColumns] = {196, 256, 316, 376, 436};
constexpr int kColumnW = 56;

// The layout, the timer and the calibration all take the first entry of SAnalogRows() to be the
// humidity row.
const SRow& TheHumidityRow() { return SAnalogRows().front(); }

}  // namespace

// The calibration chain gets two callbacks: one writes a calibration row's upper, lower, start
// zero and alert values into the humidity row's five columns, the other sends the humidity row.
CTQ740SSet2Dlg::CTQ740SSet2Dlg()
    : CDialogPage(kTemplateId),
      m_calibration(kSCalibrationCodes, g_strActualHumiditySSet2,
                    {[this](const HumidityRow& r) {
                         const SRow& row = TheHumidityRow();
                         SetText(row.ids[0], r.upper);
                         SetText(row.ids[1], r.lower);
                         SetText(row.ids[2], r.startZero);
                         SetText(row.ids[3], r.alertHigh);
                         SetText(row.ids[4], r.alertLow);
                     },
                     [this] { OnBnClickedHumiditySend(); }}) {}

CTQ740SSet2Dlg::~CTQ740SSet2Dlg() = default;

// ---- Controls --------------------------------------------------------------

void CTQ740SSet2Dlg::BuildRow(const SRow& row, int top) {
    PageBuilder b(this);
    CBitmapButton* send = b.SendButton(row.sendId, {kSendX, top, 16, 13});
    // Pressing a send button takes the focus first, so a field's check runs
    // before the send reads it.
    send->setFocusPolicy(Qt::StrongFocus);
    // The lambda keeps a reference to the row, so that SRow must stay where it is for as long as
    // the button can be clicked.
    connect(send, &QPushButton::clicked, this, [this, &row] { OnRowSend(row); });
    b.Caption(row.label, {kLabelX, top + 2, 76, 10});
    b.List(row.modeId, {kModeX, top, 86, kEditH});
    for (std::size_t col = 0; col < kRowColumns; ++col) {
        const int id = row.ids[col];
        // An id of 0 marks a column the row does not have; RowTextsOf and LimitsOf skip such
        // columns the same way.
        if (!id) continue;
        const QRect at{kColumnX[col], top, kColumnW, kEditH};
        // A MODBUS row's data type column is a list, not an edit.
        if (row.IsModbus() && col == kDataTypeColumn) {
            b.List(id, at);
            continue;
        }
        QLineEdit* edit = b.Edit(id, at, id != SControl::Temperature2StartZero);
        // Only columns that have a field rule get a check when their edit loses focus.
        if (SFieldRule(row, ColumnField(col)))
            OnKillFocus(edit, [this, &row, col] { OnEnKillfocusLimit(row, ColumnField(col)); });
    }
}

void CTQ740SSet2Dlg::BuildControls() {
    PageBuilder b(this);
    const std::vector<SRow>& rows = SAnalogRows();

    // Group boxes first: the controls inside lie above them.
    b.Group("Analog Channel Setup", {5, 3, 493, 152});
    b.Group("", {8, 22, 487, 36});  // the calibration and the humidity row
    b.Group("Modbus Device RS485 protocol:", {5, 158, 300, 28});
    b.Group("Half Duplex Delay:", {310, 158, 188, 28});
    b.Group("MODBUS Setup", {5, 189, 493, 145});

    const char* adHeadings[] = {"Upper Limit", "Lower Limit", "Start Zero", "Alert High",
                                "Alert Low"};
    const char* modbusHeadings[] = {"SADR", "Data ADR", "Data type", "Alert High", "Alert Low"};
    b.Caption("Channel :", {kLabelX, 13, 60, 8});
    b.Caption("Operation Mode", {kModeX, 13, 80, 8});
    for (std::size_t col = 0; col < kRowColumns; ++col)
        b.Caption(adHeadings[col], {kColumnX[col], 13, kColumnW, 8});

    // Auto calibration sits inside the humidity group box, on the line above the humidity row at
    // 42.
    b.SendButton(IDC_AUTO_CALIBRATION, {kSendX, 28, 16, 13});
    b.Caption("Auto Calibration ", {kLabelX, 30, 76, 10});
    OnKillFocus(b.Edit(IDC_ACTUAL_HUMIDITY, {kModeX, 28, 50, kEditH}),
                [this] { OnEnKillfocusActualHumidity(); });
    b.Caption("(RH)", {kModeX + 54, 30, 20, 10});

    // Humidity, analog 1 to 6 and temperature 2; then the MODBUS rows.
    int top = 42;
    // i is shared by both row loops: the first stops at the first MODBUS row, and the second
    // carries on from there in the MODBUS group. SAnalogRows() must therefore list every MODBUS
    // row after the others.
    std::size_t i = 0;
    for (; i < rows.size() && !rows[i].IsModbus(); ++i, top += kRowH)
        BuildRow(rows[i], i == 0 ? top : top + 2);

    b.Caption("Baud Rate:", {12, 172, 40, 10});
    b.List(IDC_BAUD_RATE, {54, 170, 70, kEditH});
    b.Caption("Parity:", {134, 172, 30, 10});
    b.List(IDC_PARITY, {166, 170, 60, kEditH});
    b.SendButton(IDC_RS485_SEND, {236, 170, 16, 13});
    b.SendButton(IDC_DELAY_SEND, {318, 170, 16, 13});
    b.Edit(IDC_DELAY, {340, 170, 40, kEditH});
    b.Caption("ms", {384, 172, 14, 10});

    b.Caption("Channel", {kLabelX, 199, 60, 8});
    b.Caption("Operation Mode", {kModeX, 199, 80, 8});
    for (std::size_t col = 0; col < kRowColumns; ++col)
        b.Caption(modbusHeadings[col], {kColumnX[col], 199, kColumnW, 8});
    // MODBUS rows start at 210, below their headings at 199, and step 14 pixels.
    for (top = 210; i < rows.size(); ++i, top += kRowH) BuildRow(rows[i], top);

    // These buttons take focus on click for the same reason as the row send buttons: pending field
    // checks run before the send.
    for (int id : {IDC_AUTO_CALIBRATION, IDC_RS485_SEND, IDC_DELAY_SEND})
        Control<QPushButton>(id)->setFocusPolicy(Qt::StrongFocus);
    connect(Control<QPushButton>(IDC_AUTO_CALIBRATION), &QPushButton::clicked, this,
            &CTQ740SSet2Dlg::OnBnClickedAutoCalibration);
    connect(Control<QPushButton>(IDC_RS485_SEND), &QPushButton::clicked, this,
            &CTQ740SSet2Dlg::OnBnClickedRs485Send);
    connect(Control<QPushButton>(IDC_DELAY_SEND), &QPushButton::clicked, this,
            &CTQ740SSet2Dlg::OnBnClickedDelaySend);
    QLineEdit* delay = Control<QLineEdit>(IDC_DELAY);
    OnKillFocus(delay, [this] { OnEnKillfocusDelay(); });
    // Also on the program's own writes: a read-back of five characters is refused too.
    connect(delay, &QLineEdit::textChanged, this, &CTQ740SSet2Dlg::OnEnChangeDelay);

    // The humidity row is usable only once calibrated; its limits never by hand.
    Control(TheHumidityRow().modeId)->setEnabled(false);
    // All five humidity columns stay disabled here; OnTimer later enables only the mode combo and
    // columns 3 and 4 when calibrated.
    for (int id : TheHumidityRow().ids) Control(id)->setEnabled(false);
}

bool CTQ740SSet2Dlg::OnInitDialog() {
    for (CBitmapButton* button : findChildren<CBitmapButton*>()) SkinSendButton(button);
    FillComboBoxes();
    // The timer is owned by m_timer for the page's lifetime; each tick runs OnTimer.
    m_timer = MakeTickTimer();
    m_timer->onTick = [this] { OnTimer(); };
    m_timer->Start(kTimerPeriodMs);
    return true;
}

void CTQ740SSet2Dlg::FillComboBoxes() {
    for (const SRow& row : SAnalogRows()) {
        Fill(Control<QComboBox>(row.modeId), ModeEntries());
        if (row.IsModbus())
            Fill(Control<QComboBox>(row.ids[kDataTypeColumn]), DataTypeEntries(row.kind));
    }
    Fill(Control<QComboBox>(IDC_BAUD_RATE), BaudRateEntries());
    Fill(Control<QComboBox>(IDC_PARITY), ParityEntries());
}

// ---- Messages --------------------------------------------------------------

LRESULT CTQ740SSet2Dlg::OnMessage(unsigned msg, WPARAM, LPARAM lParam) {
    // Status texts and block-1 replies both go to the RS485 reader; every message returns 0.
    switch (msg) {
        case WM_DEVICE_STATUS:
        case WM_READ1_REPLY:  // block 1: the RS485 settings
            OnDeviceStatus(ParamText(lParam));
            break;
        case WM_READ2_REPLY:
            OnRead2Reply(ParamText(lParam));
            break;
        case WM_ANALOG_REPLY:
            OnCommandReply(ParamText(lParam));
            break;
        case WM_CLEAR_PAGE:
            OnClearPage();
            break;
        case WM_LINK_CLOSED:  // the calibration ends with the link
            m_calibration.Cancel();
            break;
        default:
            break;
    }
    return 0;
}

void CTQ740SSet2Dlg::OnDeviceStatus(const std::string& text) {
    // The setup password is read at reply time, so the remembered commands carry the current
    // device's password.
    Apply(ReadRs485Settings(text, GetCurrentDevice().m_strSetupPassword));
}

void CTQ740SSet2Dlg::OnRead2Reply(const std::string& reply) {
    Apply(ReadSBlock2(reply, GetCurrentDevice().m_strSetupPassword));
}

void CTQ740SSet2Dlg::OnClearPage() {
    // Index -1 leaves every combo, baud and parity included, with no selection.
    for (QComboBox* list : findChildren<QComboBox*>()) list->setCurrentIndex(-1);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (edit != Control<QLineEdit>(IDC_ACTUAL_HUMIDITY)) edit->clear();
    m_calibration.Cancel();
}

void CTQ740SSet2Dlg::OnTimer() {
    // Columns 0 to 2 of the humidity row never follow the flag; they stay disabled from
    // BuildControls.
    const bool calibrated = GetDeviceProfile().m_bHumidityCalibrated;
    const SRow& humidity = TheHumidityRow();
    for (int id : {humidity.modeId, humidity.ids[3], humidity.ids[4]})
        SetEnabledKeepingFocus(Control(id), calibrated, this);
}

// ---- Humidity auto calibration ---------------------------------------------

void CTQ740SSet2Dlg::OnBnClickedAutoCalibration() {
    if (!CanSendCommand()) return;
    // The reading is stored in the global the calibration chain was built with, before the empty
    // check, so an empty edit also empties the global.
    g_strActualHumiditySSet2 = Text(IDC_ACTUAL_HUMIDITY);
    if (g_strActualHumiditySSet2.empty()) {
        ShowMessage(CalibrationTexts().empty);
        return;
    }
    // The profile is marked calibrated before the row's first send.
    g_DeviceProfile.m_bHumidityCalibrated = true;
    // The row is set to the default calibration values, which the send below reads back from the
    // controls.
    const HumidityRow start = DefaultCalibrationRow();
    const SRow& row = TheHumidityRow();
    QComboBox* mode = Control<QComboBox>(row.modeId);
    // findText gives -1 when the default mode text is not in the list, leaving the combo
    // unselected.
    mode->setCurrentIndex(mode->findText(ToQ(start.mode)));
    SetText(row.ids[0], start.upper);
    SetText(row.ids[1], start.lower);
    SetText(row.ids[3], start.alertHigh);
    SetText(row.ids[4], start.alertLow);
    SetText(row.ids[2], start.startZero);
    // m_bCalibrating is true only across this one send; the row's own send button builds the same
    // command with it false.
    m_bCalibrating = true;
    OnBnClickedHumiditySend();
    m_bCalibrating = false;
    // Alert high is enabled at once, without waiting for the next timer tick.
    Control(row.ids[3])->setEnabled(true);
}

void CTQ740SSet2Dlg::OnEnKillfocusActualHumidity() {
    // The empty third argument means no row limits take part in this check.
    const FieldCheck check = ValidateField(ActualHumidityRule(), Text(IDC_ACTUAL_HUMIDITY), {});
    ApplyFix(Control<QLineEdit>(IDC_ACTUAL_HUMIDITY), {check.message, true, check.text});
}

void CTQ740SSet2Dlg::OnCommandReply(const std::string& reply) {
    // The chain gets the code of the command this reply answers, the model and the current
    // actual-humidity text.
    m_calibration.OnReply(GetCommandState().m_nCommandCode, reply, GetDeviceProfile().m_nModel,
                          Text(IDC_ACTUAL_HUMIDITY));
}

// ---- Senders ---------------------------------------------------------------

void CTQ740SSet2Dlg::OnRowSend(const SRow& row) {
    // The humidity row's own button goes through the humidity sender, so the calibrated and
    // calibrating flags reach the builder; that sender checks CanSendCommand itself.
    if (row.kind == SRowKind::Humidity) {
        OnBnClickedHumiditySend();
        return;
    }
    if (!CanSendCommand()) return;
    Send(BuildRowCommand(row, GetCurrentDevice().m_strSetupPassword, RowTextsOf(row)));
}

void CTQ740SSet2Dlg::OnBnClickedHumiditySend() {
    if (!CanSendCommand()) return;
    const SRow& row = TheHumidityRow();
    Send(BuildRowCommand(row, GetCurrentDevice().m_strSetupPassword, RowTextsOf(row),
                         GetDeviceProfile().m_bHumidityCalibrated, m_bCalibrating));
}

void CTQ740SSet2Dlg::OnBnClickedRs485Send() {
    if (!CanSendCommand()) return;
    // The combo indexes are passed, not their texts; an empty combo gives -1.
    Send(BuildRs485Command(GetCurrentDevice().m_strSetupPassword,
                           Control<QComboBox>(IDC_BAUD_RATE)->currentIndex(),
                           Control<QComboBox>(IDC_PARITY)->currentIndex()));
}

void CTQ740SSet2Dlg::OnBnClickedDelaySend() {
    if (!CanSendCommand()) return;
    // Sending the delay needs Ctrl held; without it only a notice shows and nothing is sent.
    if (!IsCtrlKeyDown()) {
        ShowNotice(kPressCtrl);
        return;
    }
    const std::string delay = Text(IDC_DELAY);
    // A delay too long to send is emptied before its message shows.
    if (DelayTooLong(delay)) SetText(IDC_DELAY, std::string());
    Send(BuildDelayCommand(GetCurrentDevice().m_strSetupPassword, delay));
}

// Leaving the edit rewrites the delay in its padded form.
void CTQ740SSet2Dlg::OnEnKillfocusDelay() { SetText(IDC_DELAY, PaddedDelay(Text(IDC_DELAY))); }

void CTQ740SSet2Dlg::OnEnChangeDelay() {
    if (!DelayTooLong(Text(IDC_DELAY))) return;
    ShowMessage(kDelayTooLong);
    // Clearing changes the text again, so this handler runs once more on the empty text.
    Control<QLineEdit>(IDC_DELAY)->clear();
}

void CTQ740SSet2Dlg::OnEnKillfocusLimit(const SRow& row, ChannelField field) {
    // ChannelField values double as column indexes into row.ids.
    const int id = row.ids[static_cast<std::size_t>(field)];
    // The rule is there because only columns with a rule got this handler; the value is checked
    // against the row's other columns as LimitsOf gathers them.
    const FieldCheck check = ValidateField(*SFieldRule(row, field), Text(id), LimitsOf(row));
    ApplyFix(Control<QLineEdit>(id), {check.message, true, check.text});
}

// ---- Reading the controls --------------------------------------------------

void CTQ740SSet2Dlg::Apply(const SPageFill& fill) {
    // Edits are written first, then selections, and memory is updated last.
    for (const auto& [id, text] : fill.edits) SetText(id, text);
    for (const auto& [id, index] : fill.selections) SelectIndex(id, index);
    ApplyToMemory(fill.remembered);
}

SRowTexts CTQ740SSet2Dlg::RowTextsOf(const SRow& row) const {
    SRowTexts t;
    t.mode = ListText(row.modeId);
    for (std::size_t col = 0; col < kRowColumns; ++col) {
        const int id = row.ids[col];
        if (!id) continue;
        if (row.IsModbus() && col == kDataTypeColumn) {
            t.columns[col] = ListText(id);
            continue;
        }
        const QString typed = Control<QLineEdit>(id)->text();
        t.columns[col] = FromQ(typed);
        // Marks a column whose typed text FromQExact could not convert exactly.
        t.unencodable[col] = !FromQExact(typed);
    }
    return t;
}

RowTexts CTQ740SSet2Dlg::LimitsOf(const SRow& row) const {
    // MODBUS rows compare their alerts only.
    const bool limits = !row.IsModbus();
    auto at = [&](std::size_t col) {
        // Example: a MODBUS row gives empty columns 0 to 2 (SADR, Data ADR, Data type) and only
        // its alerts; a column with id 0 is always empty.
        return row.ids[col] && (limits || col >= 3) ? Text(row.ids[col]) : std::string();
    };
    return {at(0), at(1), at(2), at(3), at(4)};
}
