/*
 * Builds the analog channel page's controls in code, then fills and sends them: BuildControls lays
 * out the humidity row, the temperature rows, the sensor rows on the model-7 page and the channel
 * row, and connects the send buttons, the leave-field checks and the change rules. OnInitDialog
 * fills the mode lists, starts the 500 ms timer and disables controls by model. OnMessage routes
 * the read-back, the clear, the device status and command replies; replies go to the
 * CalibrationChain, which reuses the humidity send. The calibrated flag in the device profile is
 * shared state: OnTimer, OnChangeRule and the humidity send all read it, and the auto calibration
 * sets it.
 */
#include "pages/setup/analog/TQ740HSet2Dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "controls/BitmapButton.h"
#include "controls/Focus.h"
#include "controls/PageBuilder.h"
#include "controls/TableModel.h"
#include "link/CommandBuild.h"
#include "link/CommandState.h"
#include "link/MessageBox.h"
#include "link/PhoneBookEntry.h"
#include "link/Send.h"
#include "link/Text.h"
#include "link/Timer.h"
#include "pages/setup/analog/AnalogReply.h"
#include "pages/setup/analog/AnalogValidation.h"
#include "pages/setup/analog/HumidityCalibration.h"

namespace {

using P = CTQ740HSet2Dlg;
using F = ChannelField;

// Each row's limit edits in ChannelField order (0: none).
constexpr int kHumidityRow[5] = {P::IDC_HUMIDITY_UPPER, P::IDC_HUMIDITY_LOWER,
                                 P::IDC_HUMIDITY_START_ZERO, P::IDC_HUMIDITY_ALERT_HIGH,
                                 P::IDC_HUMIDITY_ALERT_LOW};
// The temperature rows have only the two alert edits; the zeros mark missing fields, so the row
// builder creates no edit there and Enable ignores them.
constexpr int kTemperatureRow[2][5] = {
    {0, 0, 0, P::IDC_TEMPERATURE_1_ALERT_HIGH, P::IDC_TEMPERATURE_1_ALERT_LOW},
    {0, 0, 0, P::IDC_TEMPERATURE_2_ALERT_HIGH, P::IDC_TEMPERATURE_2_ALERT_LOW}};
// The channel row over the list, also in ChannelField order, so Field(kAnalogRow, f) gives the
// edit of field f.
constexpr int kAnalogRow[5] = {P::IDC_ANALOG_UPPER, P::IDC_ANALOG_LOWER, P::IDC_ANALOG_START_ZERO,
                               P::IDC_ANALOG_ALERT_HIGH, P::IDC_ANALOG_ALERT_LOW};
// Used for the actual humidity edit, which belongs to no row: every Field lookup on it yields 0,
// which Enable skips.
constexpr int kNoRow[5] = {0, 0, 0, 0, 0};

// The period of OnTimer, which makes the humidity row follow the calibrated flag.
constexpr int kTimerMs = 500;
// The most characters a user may type into each limit edit and into the actual humidity edit.
constexpr int kFieldLimit = 5;
// The sheet shows about 335 dialog units of a page below its tabs: the list
// of the taller template ends there so that nothing is cut off.
constexpr int kSheetBottom = 332;
// The height of one sensor row: the upper group grows by this much per row, so six rows add 84
// units.
constexpr int kSensorRowStep = 14;

// Template geometry, dialog units.
constexpr int kSendW = 20, kSendH = 12, kEditH = 12;
// Limit columns sit 54 units apart with 50-unit edits, which leaves a 4-unit gap; the headings use
// the same x values.
constexpr int kCaptionX = 14, kSendX = 104, kModeX = 128, kUpperX = 222, kLowerX = 276,
              kStartZeroX = 330, kAlertHighX = 384, kAlertLowX = 438, kFieldW = 50, kModeW = 90;

// Reads a row's id for a field by the field's integer value; the result is 0 where the row has no
// edit for that field.
int Field(const int (&row)[5], F f) { return row[static_cast<int>(f)]; }

}  // namespace

// Sensors 3 to 8, with resource ids in SensorIds order: caption, send, mode, upper, lower, start
// zero, alert high, alert low. The read-back and the builders go by array position, so the order
// must stay.
const CTQ740HSet2Dlg::SensorIds CTQ740HSet2Dlg::kSensors[6] = {
    {3, 1164, 1153, 1146, 1179, 1177, 1178, 1147, 1148},
    {4, 1152, 1154, 1149, 1182, 1180, 1181, 1150, 1151},
    {5, 1165, 1162, 1155, 1185, 1183, 1184, 1156, 1157},
    {6, 1161, 1163, 1158, 1188, 1186, 1187, 1159, 1160},
    {7, 1176, 1174, 1167, 1191, 1189, 1190, 1168, 1169},
    {8, 1173, 1175, 1170, 1194, 1192, 1193, 1171, 1172},
};

// Members start in declaration order, so m_strActualHumidity and the chain both refer to the same
// saved string of the variant before the chain starts. The chain's writeLimits passes mode id 0,
// so only the five limits change; its send reruns the button's handler with all its checks.
CTQ740HSet2Dlg::CTQ740HSet2Dlg(const AnalogPageVariant& variant)
    : CDialogPage(variant.templateId),
      m_variant(variant),
      m_bSensors(variant.sensors),
      m_strActualHumidity(*variant.savedHumidity),
      m_calibration(kAnalogCalibrationCodes, *variant.savedHumidity,
                    {[this](const HumidityRow& r) {
                         WriteRow(kHumidityRow, 0, {},
                                  {r.upper, r.lower, r.startZero, r.alertHigh, r.alertLow});
                     },
                     [this] { OnBnClickedHumiditySend(); }}) {}

// Defined here, where TableModel.h and Timer.h are included, so the unique_ptr members can delete
// their complete types.
CTQ740HSet2Dlg::~CTQ740HSet2Dlg() = default;

AnalogVariant CTQ740HSet2Dlg::Variant() const {
    // The model-7 page always reports the model-7 variant. Other pages read the profile's model on
    // every call, so a changed device shows at the next check, send or read-back.
    return m_bSensors ? ModelSevenVariant() : ModelVariant(GetDeviceProfile().m_nModel);
}

// ---- Controls --------------------------------------------------------------

void CTQ740HSet2Dlg::BuildControls() {
    PageBuilder b(this);
    const int sensorRows = m_bSensors ? 6 : 0;
    // The upper group's bottom: 94 without sensor rows, 94 + 14 × 6 = 178 on the model-7 page.
    const int upperBottom = 94 + kSensorRowStep * sensorRows;

    // Starting at y 4 with height upperBottom - 4, the group ends exactly at upperBottom.
    b.Group(m_variant.upperGroupTitle, {7, 4, 485, upperBottom - 4});
    b.Group("", {10, 12, 479, 47});
    b.SendButton(IDC_AUTO_CALIBRATION, {kCaptionX, 18, kSendW, kSendH});
    b.Caption("Auto Calibration ", {38, 20, 64, 10});
    b.Edit(IDC_ACTUAL_HUMIDITY, {kSendX, 18, 40, kEditH});
    b.Caption("(RH)", {148, 20, 20, 10});
    const char* headings[] = {"Operation Mode", "Upper Limit", "Lower Limit",
                              "Start Zero",     "Alert High",  "Alert Low"};
    const int headingX[] = {kModeX, kUpperX, kLowerX, kStartZeroX, kAlertHighX, kAlertLowX};
    for (int i = 0; i < 6; ++i) b.Caption(headings[i], {headingX[i], 34, 52, 10});

    // Lays out one sensor row at height y; zero ids in the limit array get no edit.
    auto row = [&b](int y, const char* caption, int captionId, int send, int mode,
                    const int(&ids)[5], bool limitsShown) {
        b.Caption(caption, {kCaptionX, y + 2, 88, 10}, captionId);
        b.SendButton(send, {kSendX, y, kSendW, kSendH});
        b.List(mode, {kModeX, y, kModeW, kEditH});
        const int xs[5] = {kUpperX, kLowerX, kStartZeroX, kAlertHighX, kAlertLowX};
        for (int i = 0; i < 5; ++i)
            if (ids[i]) b.Edit(ids[i], {xs[i], y, kFieldW, kEditH}, i >= 3 || limitsShown);
    };
    row(46, "Humidity Sensor", IDC_HUMIDITY_CAPTION, IDC_HUMIDITY_SEND, IDC_HUMIDITY_MODE,
        kHumidityRow, true);
    row(62, "Temperature Sensor_1", IDC_TEMPERATURE_1_CAPTION, IDC_TEMPERATURE_1_SEND,
        IDC_TEMPERATURE_1_MODE, kTemperatureRow[0], true);
    row(76, "Temperature Sensor_2", IDC_TEMPERATURE_2_CAPTION, IDC_TEMPERATURE_2_SEND,
        IDC_TEMPERATURE_2_MODE, kTemperatureRow[1], true);
    for (int i = 0; i < sensorRows; ++i) {
        const SensorIds& s = kSensors[i];
        const std::string caption = CFormat("Temperature Sensor_%d", s.sensor);
        const int ids[5] = {s.upper, s.lower, s.startZero, s.alertHigh, s.alertLow};
        // Sensor rows start at y 90, below the second temperature row at 76, and go down to 160 in
        // steps of 14.
        row(90 + kSensorRowStep * i, caption.c_str(), s.caption, s.send, s.mode, ids, true);
    }

    // Example on the model-7 page with a template at least 332 tall: top 182, group height 332 -
    // 182 - 6 = 144, and the list at y 214 with height 106, ending at 320.
    const int top = upperBottom + 4;
    const int height = std::min(m_variant.height, kSheetBottom);
    b.Group("Analog Channel Setup", {7, top, 485, height - top - 6});
    QComboBox* channel = b.List(IDC_CHANNEL, {kCaptionX, top + 14, 86, kEditH});
    // Editable, so a channel name can be typed as well as picked; the analog send reads whatever
    // text it shows.
    channel->setEditable(true);
    channel->setInsertPolicy(QComboBox::NoInsert);  // a typed name never becomes an entry
    b.SendButton(IDC_ANALOG_SEND, {kSendX, top + 14, kSendW, kSendH});
    b.List(IDC_ANALOG_MODE, {kModeX, top + 14, kModeW, kEditH});
    const int xs[5] = {kUpperX, kLowerX, kStartZeroX, kAlertHighX, kAlertLowX};
    for (int i = 0; i < 5; ++i) b.Edit(kAnalogRow[i], {xs[i], top + 14, kFieldW, kEditH});
    // The table model shows m_list; list changes later go through its Update or Refresh so the
    // view follows.
    m_model = std::make_unique<CTableModel>(m_list, CTableModel::Rows::Zebra);
    QTableView* list = b.ReportList(IDC_CHANNEL_LIST, {kCaptionX, top + 32, 474, height - top - 44},
                                    m_model.get());
    list->verticalHeader()->setDefaultSectionSize(21);  // the rows' height of the template
    for (int c = 0; c < ChannelList::kColumns; ++c)
        list->setColumnWidth(c, ChannelList::ColumnWidth(c));
    list->horizontalHeader()->setSectionsMovable(true);

    b.Button(IDC_DEFAULT_BUTTON, "Button1", {440, 4, 40, 12}, false);

    // Controls the template creates disabled or read-only.
    for (int id :
         {int(IDC_HUMIDITY_MODE), int(IDC_HUMIDITY_ALERT_HIGH), int(IDC_HUMIDITY_ALERT_LOW),
          int(IDC_TEMPERATURE_1_ALERT_LOW), int(IDC_TEMPERATURE_2_ALERT_LOW), int(IDC_ANALOG_LOWER),
          int(IDC_ANALOG_START_ZERO), int(IDC_ANALOG_ALERT_HIGH), int(IDC_ANALOG_ALERT_LOW)})
        Enable(id, false);
    // Each sensor's Alert Low starts disabled; only the change rule of its Alert High enables it.
    for (const SensorIds& s : kSensors)
        if (m_bSensors) Enable(s.alertLow, false);
    // These three humidity limits take no typing; only the read-back and the calibration write
    // them.
    for (int id : {int(IDC_HUMIDITY_UPPER), int(IDC_HUMIDITY_LOWER), int(IDC_HUMIDITY_START_ZERO)})
        Control<QLineEdit>(id)->setReadOnly(true);

    // Senders.
    auto onClick = [this](int id, auto handler) {
        // The handler runs with the page as context, so the connection ends with the page.
        connect(Control<QPushButton>(id), &QPushButton::clicked, this, handler);
    };
    onClick(IDC_AUTO_CALIBRATION, [this] { OnBnClickedAutoCalibration(); });
    onClick(IDC_HUMIDITY_SEND, [this] { OnBnClickedHumiditySend(); });
    onClick(IDC_TEMPERATURE_1_SEND, [this] { OnBnClickedTemperature1Send(); });
    onClick(IDC_TEMPERATURE_2_SEND, [this] { OnBnClickedTemperature2Send(); });
    onClick(IDC_ANALOG_SEND, [this] { OnBnClickedAnalogSend(); });
    if (m_bSensors)
        for (const SensorIds& s : kSensors)
            onClick(s.send, [this, n = s.sensor] { OnBnClickedSensorSend(n); });
    // activated fires only on a user's choice, not when the list is refilled or cleared in code.
    connect(Control<QComboBox>(IDC_CHANNEL), &QComboBox::activated, this,
            &CTQ740HSet2Dlg::OnChannelSelected);

    // Checks when the user leaves a field; the model index is read then.
    auto onLeave = [this](int id, auto rule, const int(&rowIds)[5]) {
        // The rule is built when focus leaves, not when connected, so a temperature rule sees the
        // model at that moment. rowIds refers to namespace arrays that outlive the page.
        OnKillFocus(Control<QLineEdit>(id),
                    [this, id, rule, &rowIds] { Validate(id, rule(), rowIds); });
    };
    onLeave(
        IDC_ACTUAL_HUMIDITY, [] { return ActualHumidityRule(); }, kNoRow);
    onLeave(
        IDC_HUMIDITY_ALERT_HIGH, [] { return HumidityRule(F::AlertHigh); }, kHumidityRow);
    onLeave(
        IDC_HUMIDITY_ALERT_LOW, [] { return HumidityRule(F::AlertLow); }, kHumidityRow);
    for (int t = 0; t < 2; ++t) {
        for (F f : {F::AlertHigh, F::AlertLow})
            onLeave(
                Field(kTemperatureRow[t], f),
                [this, t, f] { return TemperatureRule(t + 1, f, Variant().model); },
                kTemperatureRow[t]);
    }
    for (F f : {F::Upper, F::Lower, F::StartZero, F::AlertHigh, F::AlertLow})
        onLeave(
            Field(kAnalogRow, f), [f] { return ChannelRule(f); }, kAnalogRow);
    if (m_bSensors) {
        for (const SensorIds& s : kSensors) {
            for (F f : {F::AlertHigh, F::AlertLow}) {
                const int id = f == F::AlertHigh ? s.alertHigh : s.alertLow;
                const int n = s.sensor;
                // s refers into the static kSensors, so the reference stays valid; sensor rows are
                // always checked with the rules of MODEL_VELKOR.
                OnKillFocus(Control<QLineEdit>(id), [this, id, n, f, &s] {
                    const int rowIds[5] = {s.upper, s.lower, s.startZero, s.alertHigh, s.alertLow};
                    Validate(id, TemperatureRule(n, f, MODEL_VELKOR), rowIds);
                });
            }
        }
    }

    // Change rules: a filled field enables the next one.
    for (int id : {int(IDC_ANALOG_UPPER), int(IDC_ANALOG_LOWER), int(IDC_ANALOG_START_ZERO),
                   int(IDC_ANALOG_ALERT_HIGH), int(IDC_TEMPERATURE_1_ALERT_HIGH),
                   int(IDC_TEMPERATURE_2_ALERT_HIGH), int(IDC_HUMIDITY_ALERT_HIGH)})
        connect(Control<QLineEdit>(id), &QLineEdit::textChanged, this,
                [this, id] { OnChangeRule(id); });
    // Only the model-7 page connects the sensor change rules; the other page has no such edits.
    if (m_bSensors)
        for (const SensorIds& s : kSensors)
            connect(Control<QLineEdit>(s.alertHigh), &QLineEdit::textChanged, this,
                    [this, id = s.alertHigh] { OnChangeRule(id); });
}

bool CTQ740HSet2Dlg::OnInitDialog() {
    // No calibration send is in progress when the page starts.
    m_bCalibrating = false;
    if (m_bSensors) {
        for (const SensorIds& s : kSensors)
            for (int id : {s.upper, s.lower, s.startZero}) Control(id)->hide();
    }
    std::vector<int> modes = {IDC_HUMIDITY_MODE, IDC_TEMPERATURE_1_MODE, IDC_TEMPERATURE_2_MODE,
                              IDC_ANALOG_MODE};
    if (m_bSensors)
        for (const SensorIds& s : kSensors) modes.push_back(s.mode);
    for (int id : modes) Fill(Control<QComboBox>(id), ModeEntries());

    std::vector<int> sends = {IDC_AUTO_CALIBRATION, IDC_HUMIDITY_SEND, IDC_TEMPERATURE_1_SEND,
                              IDC_TEMPERATURE_2_SEND, IDC_ANALOG_SEND};
    if (m_bSensors)
        for (const SensorIds& s : kSensors) sends.push_back(s.send);
    for (int id : sends) SkinSendButton(Control<CBitmapButton>(id));

    // Typing stops at five characters; the program's own texts stay whole.
    for (int id :
         {IDC_ACTUAL_HUMIDITY, IDC_HUMIDITY_ALERT_HIGH, IDC_HUMIDITY_ALERT_LOW,
          IDC_TEMPERATURE_1_ALERT_HIGH, IDC_TEMPERATURE_1_ALERT_LOW, IDC_TEMPERATURE_2_ALERT_HIGH,
          IDC_TEMPERATURE_2_ALERT_LOW, IDC_ANALOG_UPPER, IDC_ANALOG_LOWER, IDC_ANALOG_START_ZERO,
          IDC_ANALOG_ALERT_HIGH, IDC_ANALOG_ALERT_LOW})
        LimitText(Control<QLineEdit>(id), kFieldLimit, false);

    // Created here, not in the constructor; the page that is constructed but never created has no
    // timer.
    m_timer = MakeTickTimer();
    m_timer->onTick = [this] { OnTimer(); };
    m_timer->Start(kTimerMs);

    if (!m_bSensors) {
        const int model = GetDeviceProfile().m_nModel;
        if (model == MODEL_TQ740_P) {
            // On the TQ740_P the channel row and list are disabled from the start.
            for (int id : {IDC_CHANNEL, IDC_ANALOG_MODE, IDC_ANALOG_UPPER, IDC_CHANNEL_LIST})
                Enable(id, false);
        } else if (model == MODEL_TQ740_WM) {
            Control<QLabel>(IDC_TEMPERATURE_1_CAPTION)
                ->setText(QStringLiteral("Temperature Sensor"));
            Control<QLabel>(IDC_TEMPERATURE_2_CAPTION)
                ->setText(QStringLiteral("Instant Flow Rate"));
            // With the edit disabled, the auto calibration reads only what the read-back restored
            // into it.
            Enable(IDC_ACTUAL_HUMIDITY, false);
        }
    }
    return true;
}

// ---- Messages --------------------------------------------------------------

LRESULT CTQ740HSet2Dlg::OnMessage(unsigned msg, WPARAM, LPARAM lParam) {
    // Every message answers 0, handled or not.
    switch (msg) {
        case WM_DEVICE_STATUS:
            OnDeviceStatus();
            break;
        case WM_READ2_REPLY:
            OnRead2Reply(ParamText(lParam));
            break;
        case WM_CLEAR_PAGE:
            ClearPage();
            break;
        case WM_ANALOG_REPLY:
            OnCommandReply(ParamText(lParam));
            break;
        case WM_LINK_CLOSED:  // the calibration ends with the link
            m_calibration.Cancel();
            break;
        default:
            break;
    }
    return 0;
}

void CTQ740HSet2Dlg::OnDeviceStatus() {
    auto* combo = Control<QComboBox>(IDC_CHANNEL);
    // The combo is emptied first; the list is rebuilt inside Update so the view sees one reset,
    // then the names are refilled with no channel selected.
    combo->clear();
    m_model->Update([&] { m_list.Rebuild(Variant(), GetDeviceProfile().m_nAnalogCount); });
    for (const std::string& name : m_list.Names()) combo->addItem(ToQ(name));
    combo->setCurrentIndex(-1);
}

void CTQ740HSet2Dlg::OnRead2Reply(const std::string& reply) {
    // An empty reply changes nothing on the page.
    if (reply.empty()) return;
    const Read2Result r = ReadBlock2(reply, Variant(), GetDeviceProfile().m_nAnalogCount,
                                     GetCurrentDevice().m_strSetupPassword);
    if (r.hasHumidity)
        WriteRow(kHumidityRow, IDC_HUMIDITY_MODE, r.humidity.mode, r.humidity.limits);
    // The i-th sensor result goes to the i-th entry of kSensors.
    for (std::size_t i = 0; i < r.sensors.size(); ++i) {
        const SensorIds& s = kSensors[i];
        const int ids[5] = {s.upper, s.lower, s.startZero, s.alertHigh, s.alertLow};
        WriteRow(ids, s.mode, r.sensors[i].mode, r.sensors[i].limits);
    }
    WriteRow(kTemperatureRow[0], IDC_TEMPERATURE_1_MODE, r.temperature1.mode,
             r.temperature1.limits);
    WriteRow(kTemperatureRow[1], IDC_TEMPERATURE_2_MODE, r.temperature2.mode,
             r.temperature2.limits);
    m_model->Refresh([&] { m_list.Fill(r.list); });
    // The values the reply names as remembered go to the command memory.
    ApplyToMemory(r.remembered);
    // The reply holds no actual humidity, so the value saved at the last calibration start goes
    // back into its edit.
    SetText(IDC_ACTUAL_HUMIDITY, m_strActualHumidity);
}

void CTQ740HSet2Dlg::ClearPage() {
    std::vector<int> combos = {IDC_HUMIDITY_MODE, IDC_TEMPERATURE_1_MODE, IDC_TEMPERATURE_2_MODE,
                               IDC_ANALOG_MODE, IDC_CHANNEL};
    std::vector<int> edits = {IDC_ACTUAL_HUMIDITY,
                              IDC_HUMIDITY_UPPER,
                              IDC_HUMIDITY_LOWER,
                              IDC_HUMIDITY_START_ZERO,
                              IDC_HUMIDITY_ALERT_HIGH,
                              IDC_HUMIDITY_ALERT_LOW,
                              IDC_TEMPERATURE_1_ALERT_HIGH,
                              IDC_TEMPERATURE_1_ALERT_LOW,
                              IDC_TEMPERATURE_2_ALERT_HIGH,
                              IDC_TEMPERATURE_2_ALERT_LOW,
                              IDC_ANALOG_UPPER,
                              IDC_ANALOG_LOWER,
                              IDC_ANALOG_START_ZERO,
                              IDC_ANALOG_ALERT_HIGH,
                              IDC_ANALOG_ALERT_LOW};
    if (m_bSensors) {
        for (const SensorIds& s : kSensors) {
            combos.push_back(s.mode);
            edits.push_back(s.alertHigh);
            edits.push_back(s.alertLow);
        }
    }
    // Index -1 shows no entry; the combos keep their items.
    for (int id : combos) Control<QComboBox>(id)->setCurrentIndex(-1);
    for (int id : edits) Control<QLineEdit>(id)->clear();
    m_model->Refresh([&] { m_list.ClearValues(); });
    // A calibration step waiting for its pause is dropped, so nothing of it goes out after the
    // clear.
    m_calibration.Cancel();
}

void CTQ740HSet2Dlg::OnTimer() {
    // The flag is read from the profile on each tick, so a change by the calibration or by the
    // main window shows within 500 ms.
    const bool calibrated = GetDeviceProfile().m_bHumidityCalibrated;
    Enable(IDC_HUMIDITY_MODE, calibrated);
    Enable(IDC_HUMIDITY_ALERT_HIGH, calibrated);
    // Alert Low follows its change rule, never the timer, once calibrated.
    if (!calibrated) Enable(IDC_HUMIDITY_ALERT_LOW, false);
}

// A channel picked from the list fills the channel row with its stored mode and limits and
// remembers them in the page's members.
void CTQ740HSet2Dlg::OnChannelSelected(int index) {
    auto* combo = Control<QComboBox>(IDC_CHANNEL);
    const std::string name = FromQ(combo->itemText(index));
    const std::optional<ChannelSelection> s = SelectChannel(m_list, Variant(), name);
    if (!s) return;
    // The mode is kept as its index in decimal text, while the analog send stores the list's text.
    m_strMode = std::to_string(s->modeIndex);
    m_strLower = s->limits.lower;
    m_strUpper = s->limits.upper;
    m_strStartZero = s->limits.startZero;
    m_strAlertHigh = s->limits.alertHigh;
    m_strAlertLow = s->limits.alertLow;
    Control<QComboBox>(IDC_ANALOG_MODE)->setCurrentIndex(s->modeIndex);
    SetText(IDC_ANALOG_LOWER, m_strLower);
    SetText(IDC_ANALOG_UPPER, m_strUpper);
    SetText(IDC_ANALOG_START_ZERO, m_strStartZero);
    SetText(IDC_ANALOG_ALERT_LOW, m_strAlertLow);
    SetText(IDC_ANALOG_ALERT_HIGH, m_strAlertHigh);
    // The change rules enable them again one after the other.
    for (int id :
         {IDC_ANALOG_LOWER, IDC_ANALOG_START_ZERO, IDC_ANALOG_ALERT_LOW, IDC_ANALOG_ALERT_HIGH})
        Enable(id, false);
    // Set only after the row is filled; an unknown name leaves it and the row unchanged.
    m_strChannel = name;
}

// ---- Senders ---------------------------------------------------------------

void CTQ740HSet2Dlg::OnBnClickedHumiditySend() {
    const AnalogVariant v = Variant();
    // Pages without a humidity row send nothing, and nothing goes out while another command is in
    // progress.
    if (!HasHumidityRow(v) || !CanSendCommand()) return;
    // m_bCalibrating is true only during the auto calibration's own call, so the builder can tell
    // the calibration's first command from a button press.
    Send(BuildHumidityCommand(v, GetCurrentDevice().m_strSetupPassword,
                              {ListText(IDC_HUMIDITY_MODE), Limits(kHumidityRow)},
                              GetDeviceProfile().m_bHumidityCalibrated, m_bCalibrating));
}

void CTQ740HSet2Dlg::OnBnClickedTemperature1Send() {
    if (!CanSendCommand()) return;
    Send(BuildTemperatureCommand(Variant(), GetCurrentDevice().m_strSetupPassword, 1,
                                 {ListText(IDC_TEMPERATURE_1_MODE), Limits(kTemperatureRow[0])}));
}

void CTQ740HSet2Dlg::OnBnClickedTemperature2Send() {
    if (!CanSendCommand()) return;
    Send(BuildTemperatureCommand(Variant(), GetCurrentDevice().m_strSetupPassword, 2,
                                 {ListText(IDC_TEMPERATURE_2_MODE), Limits(kTemperatureRow[1])}));
}

void CTQ740HSet2Dlg::OnBnClickedSensorSend(int sensor) {
    if (!CanSendCommand()) return;
    // The sensor number is turned back into its position in kSensors.
    const SensorIds& s = kSensors[sensor - kFirstSensor];
    const int ids[5] = {s.upper, s.lower, s.startZero, s.alertHigh, s.alertLow};
    Send(BuildSensorCommand(GetCurrentDevice().m_strSetupPassword, sensor,
                            {ListText(s.mode), Limits(ids)}));
}

void CTQ740HSet2Dlg::OnBnClickedAnalogSend() {
    const AnalogVariant v = Variant();
    if (!HasChannelRow(v) || !CanSendCommand()) return;
    auto* combo = Control<QComboBox>(IDC_CHANNEL);
    m_strChannel = ListText(IDC_CHANNEL);
    m_strMode = ListText(IDC_ANALOG_MODE);
    const RowTexts l = Limits(kAnalogRow);
    m_strLower = l.lower;
    m_strUpper = l.upper;
    m_strStartZero = l.startZero;
    m_strAlertLow = l.alertLow;
    m_strAlertHigh = l.alertHigh;
    std::vector<std::string> names;
    // Every channel name in the combo goes to the builder along with the typed or picked one.
    for (int i = 0; i < combo->count(); ++i) names.push_back(FromQ(combo->itemText(i)));
    Send(BuildChannelCommand(GetCurrentDevice().m_strSetupPassword, m_strChannel, names,
                             {m_strMode, l}, GetDeviceProfile().m_nAnalogCount));
}

// ---- Humidity auto calibration ---------------------------------------------

void CTQ740HSet2Dlg::OnBnClickedAutoCalibration() {
    // The same checks as the humidity send run first, so a refused start changes neither the flag
    // nor the saved value.
    if (!HasHumidityRow(Variant()) || !CanSendCommand()) return;
    // Saved into the variant's string, which outlives the page, so OnRead2Reply can restore it
    // later.
    m_strActualHumidity = Text(IDC_ACTUAL_HUMIDITY);
    if (m_strActualHumidity.empty()) {
        ShowMessage(CalibrationTexts{}.empty);
        return;
    }
    // Set before the send so the command is built with the flag true; OnTimer then enables the
    // mode and Alert High.
    g_DeviceProfile.m_bHumidityCalibrated = true;
    const HumidityRow row = DefaultCalibrationRow();
    auto* mode = Control<QComboBox>(IDC_HUMIDITY_MODE);
    // If no entry matches the default row's mode text, findText gives -1 and the combo shows none.
    mode->setCurrentIndex(mode->findText(ToQ(row.mode)));
    WriteRow(kHumidityRow, 0, {},
             {row.upper, row.lower, row.startZero, row.alertHigh, row.alertLow});
    // The flag wraps only this call and is cleared as soon as the send returns; the chain's later
    // sends go with it false.
    m_bCalibrating = true;
    OnBnClickedHumiditySend();
    m_bCalibrating = false;
    // Enabled right away instead of waiting for the next tick.
    Enable(IDC_HUMIDITY_ALERT_HIGH, true);
}

void CTQ740HSet2Dlg::OnCommandReply(const std::string& reply) {
    // The code of the command in progress picks the chain's step; the actual humidity is the
    // edit's current text, not the saved one.
    m_calibration.OnReply(GetCommandState().m_nCommandCode, reply, Variant().model,
                          Text(IDC_ACTUAL_HUMIDITY));
}

// ---- Field checks ----------------------------------------------------------

void CTQ740HSet2Dlg::Validate(int id, const FieldRule& rule, const int (&row)[5]) {
    // Applies a field check's outcome to the row: which follower to disable, clear or enable, a
    // message, or a corrected text.
    const FieldCheck c = ValidateField(rule, Text(id), Limits(row));
    // The Tab that left the field may have brought the focus to the follower.
    QWidget* follower = c.disabled ? Control(Field(row, *c.disabled)) : nullptr;
    // Checked before disabling, since disabling the follower moves the focus away from it.
    const bool followerFocused = follower && HoldsFocus(follower);
    if (c.disabled) Enable(Field(row, *c.disabled), false);
    if (!c.message.empty()) ShowError(c.message);
    if (c.cleared) SetText(Field(row, *c.cleared), "");
    if (c.text) {
        SetText(id, *c.text);
        // An unchanged text sends no change notice; the rule runs all the same.
        OnChangeRule(id);
    }
    // Enabling comes after the message and the text, so the message cannot leave the follower
    // enabled with a rejected value.
    if (c.enabled) Enable(Field(row, *c.enabled), true);
    // Enabled again by the accepted value, it takes back the focus.
    if (followerFocused && follower->isEnabled()) follower->setFocus(Qt::TabFocusReason);
}

void CTQ740HSet2Dlg::OnChangeRule(int id) {
    // An emptied field enables nothing and disables nothing; disabling is left to the field
    // checks.
    if (Text(id).empty()) return;
    int next = 0;
    switch (id) {
        case IDC_ANALOG_UPPER:
            next = IDC_ANALOG_LOWER;
            break;
        case IDC_ANALOG_LOWER:
            next = IDC_ANALOG_START_ZERO;
            break;
        case IDC_ANALOG_START_ZERO:
            next = IDC_ANALOG_ALERT_HIGH;
            break;
        case IDC_ANALOG_ALERT_HIGH:
            next = IDC_ANALOG_ALERT_LOW;
            break;
        case IDC_TEMPERATURE_1_ALERT_HIGH:
            next = IDC_TEMPERATURE_1_ALERT_LOW;
            break;
        case IDC_TEMPERATURE_2_ALERT_HIGH:
            next = IDC_TEMPERATURE_2_ALERT_LOW;
            break;
        case IDC_HUMIDITY_ALERT_HIGH:
            // Humidity Alert Low opens only on a calibrated device; otherwise next stays 0 and
            // nothing is enabled.
            if (GetDeviceProfile().m_bHumidityCalibrated) next = IDC_HUMIDITY_ALERT_LOW;
            break;
        default:
            // Any other id is looked up among the sensors' Alert High edits; an id not found
            // leaves next at 0.
            for (const SensorIds& s : kSensors)
                if (id == s.alertHigh) next = s.alertLow;
            break;
    }
    Enable(next, true);
}

// ---- Helpers ---------------------------------------------------------------

void CTQ740HSet2Dlg::Enable(int id, bool on) {
    // 0 stands for no control in the row tables and the change rules, so it is ignored here.
    if (id == 0) return;
    if (QWidget* w = Control(id)) SetEnabledKeepingFocus(w, on, this);
}

RowTexts CTQ740HSet2Dlg::Limits(const int (&row)[5]) const {
    // The five texts in ChannelField order, in the same order as the row tables.
    return {Text(row[0]), Text(row[1]), Text(row[2]), Text(row[3]), Text(row[4])};
}

// Writes the five texts in field order; a mode id of 0 leaves the mode combo as it is.
void CTQ740HSet2Dlg::WriteRow(const int (&row)[5], int modeId, const std::string& mode,
                              const RowTexts& l) {
    const std::string* texts[5] = {&l.upper, &l.lower, &l.startZero, &l.alertHigh, &l.alertLow};
    for (int i = 0; i < 5; ++i) SetText(row[i], *texts[i]);
    if (modeId) Control<QComboBox>(modeId)->setCurrentIndex(ModeIndexOf(mode));
}
