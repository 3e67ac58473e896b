#pragma once
// The S-model Analog Channel page's rows and commands, without widgets: the
// row table (labels, control ids, device keys, codes), the combo contents,
// every row's set command with its check list, the RS485 line and delay
// commands, the delay edit's rules and the field checks of the numeric edits.
//
// The page's AD rows send the analog pages' AD command; the MODBUS rows send
// "MUS<n>:" with the instrument's address (SADR), the data address (DADR), the
// data type, the mode and, on analog rows, the two alerts. Every command
// carries the setup password; the page sends first and remembers afterwards.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "link/CommandBuild.h"
#include "link/CommandCodes.h"
#include "pages/setup/analog/AnalogValidation.h"
#include "pages/setup/analog/HumidityCalibration.h"

// ---- Rows ------------------------------------------------------------------

enum class SRowKind {
    Humidity,      // AD00, six fields, usable once calibrated
    Analog,        // AD01 to AD06, six fields
    Temperature2,  // AD14, three fields
    ModbusAnalog,  // MUS1 to MUS4: SADR, DADR, data type, mode, Alert High, Alert Low
    ModbusPulse,   // MUS5 to MUS8: SADR, DADR, data type, mode
};

// The columns of a row after its mode combo. AD rows: Upper, Lower, Start
// Zero, Alert High, Alert Low (the ChannelField order); MODBUS rows: SADR,
// DADR, data type, Alert High, Alert Low.
constexpr std::size_t kRowColumns = 5;
constexpr std::size_t kSadrColumn = 0;
constexpr std::size_t kDadrColumn = 1;
constexpr std::size_t kDataTypeColumn = 2;

struct SRow {
    SRowKind kind;
    const char* label;  // on the page
    std::string name;   // in the messages ("Puls Channel 3" for "Pulse Channel 3:")
    std::string key;    // "AD00", "MUS5"
    int code;           // sent and remembered under
    int sendId;
    int modeId;
    // Control ids by column; 0 where the row has none. A MODBUS row's data
    // type column is a combo.
    std::array<int, kRowColumns> ids;

    bool IsModbus() const {
        return kind == SRowKind::ModbusAnalog || kind == SRowKind::ModbusPulse;
    }
};

// The sixteen rows in page order: humidity, analog 1 to 6, temperature 2,
// MODBUS analog 7 to 10, MODBUS pulse 3 to 6.
const std::vector<SRow>& SAnalogRows();

// Controls outside the rows.
namespace SControl {
constexpr int AutoCalibration = 1109;
constexpr int ActualHumidity = 1238;
constexpr int BaudRate = 1235;
constexpr int Parity = 1239;
constexpr int Rs485Send = 1240;
constexpr int DelaySend = 1243;
constexpr int Delay = 1241;
constexpr int Temperature2StartZero = 1174;  // exists, never shown
}  // namespace SControl

// ---- Combos ----------------------------------------------------------------

// "03_1200" ... "04_19200": the position is the baud code.
std::vector<std::string> BaudRateEntries();
// "None", "Odd", "Even": the position is the parity code.
std::vector<std::string> ParityEntries();
// "0" to "3" on MODBUS analog rows, "0" to "7" on pulse rows.
std::vector<std::string> DataTypeEntries(SRowKind kind);

// The selection a read-back field gives a combo of count entries: the
// field's leading number, 0 when it has none, -1 (no selection) outside the list.
int ComboIndexOf(const std::string& field, int count);

// ---- Commands --------------------------------------------------------------

// The calibration chain of this page.
inline constexpr CalibrationCodes kSCalibrationCodes{CODE_S_CALIBRATION_1, CODE_S_CALIBRATION_2,
                                                     CODE_S_HUMIDITY};

// The texts a row's send reads: its mode combo's text and its columns (the
// data type as the combo's text; "" for no selection).
struct SRowTexts {
    std::string mode;
    std::array<std::string, kRowColumns> columns;
    // The columns whose edit holds a character the 8-bit set cannot carry.
    std::array<bool, kRowColumns> unencodable{};
};

// Every command is sent first and remembered afterwards, also after a failed
// write; refusals show in the "Error" box.

// A row's command after the ready check. The humidity row needs the
// calibrated flag and, while the calibration sends its default row, goes out
// under the calibration's code and is not remembered.
CommandBuild BuildRowCommand(const SRow& row, const std::string& password, const SRowTexts& texts,
                             bool calibrated = false, bool calibrating = false);

// The RS485 line: the baud and parity positions, -1 for no selection. Sent
// as 12151 and remembered under a code of its own.
CommandBuild BuildRs485Command(const std::string& password, int baud, int parity);

// The half-duplex delay, sent only while the Ctrl key is down at the click
// (else kPressCtrl, a notice: program name, no icon). A delay that is too
// long is emptied from its edit before its refusal shows. Sent as 12152 and
// remembered under a code of its own.
CommandBuild BuildDelayCommand(const std::string& password, const std::string& delay);
inline constexpr const char* kPressCtrl = "Please Press + <Ctrl> Key ";

// "%s#BT:%s,%s#" and "%s#DY:%s#", for the senders and the read-back.
std::string Rs485Text(const std::string& password, const std::string& baud,
                      const std::string& parity);
std::string DelayText(const std::string& password, const std::string& delay);

// ---- Delay edit ------------------------------------------------------------

// On focus loss: one to three characters get zeros in front up to four; any
// other text stays.
std::string PaddedDelay(const std::string& text);

// Five or more characters. On every change, the program's own writes
// included, such a text shows kDelayTooLong (program name, warning icon) and
// then the edit is emptied.
bool DelayTooLong(const std::string& text);
inline constexpr const char* kDelayTooLong = "Half Duplex Delay over 4 Number!";

// ---- Field checks ----------------------------------------------------------

// The check of a row's numeric edit when it loses the focus, or nullopt for
// an edit without one (SADR, DADR, the pulse rows, the hidden start zero).
// Humidity and analog rows check all five limits, temperature 2 and the
// MODBUS analog rows their two alerts. The value is compared as typed with
// the row's filled partners; the edit keeps the five-character form.
std::optional<FieldRule> SFieldRule(const SRow& row, ChannelField field);

// The column's field of a row (the AD column order).
ChannelField ColumnField(std::size_t column);
