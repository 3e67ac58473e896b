#pragma once
// The rows and layouts of the four alarm message pages, as data: one page
// design, four templates. Every row has a channel code (00 humidity, 01-12
// analog, 13 and 14 temperatures, 15 power source, 16-31 inputs 1-16), the
// control ids of its five controls and the name its error messages start with.
//
// Template geometry is in dialog units; the model adjustments of the AD page
// are in pixels, as the page moves its controls after they are placed.

#include <QRect>
#include <optional>
#include <string>
#include <vector>

// How far below the row's top (the Set button's y) each control sits.
struct RowOffsets {
    int read = 0;
    int box = 0;
    int edit = 0;
    int label = 0;
};

struct AlarmRow {
    const char* label;
    int labelId;  // 0: the label has no id
    int channel;  // two digits in commands
    int setId;
    int boxId;
    int editId;
    int readId;
    const char* messageName;  // "Analog Channel AD05" ...
    int top;                  // dialog units
    RowOffsets offsets;
};

// A caption or box of the template outside the rows.
struct AlarmElement {
    enum Kind { Group, Heading, Line, Note };
    Kind kind;
    const char* text;
    int id;      // 0: none
    QRect rect;  // dialog units
};

// The x positions and sizes of a row's controls, in dialog units.
struct RowColumns {
    int setX, labelX, boxX, editX, readX;
};

struct AlarmTemplate {
    int id;  // dialog template id
    int width, height;
    bool verticalScrollBar;
    RowColumns columns;
    // What follows the message name when the content is too long.
    const char* tooLongSuffix;
    std::vector<AlarmElement> elements;
    std::vector<AlarmRow> rows;
    // Channels whose boxes the Clear button unchecks.
    std::vector<int> clearUnchecks;
};

// Control sizes shared by every template.
inline constexpr int kRowButtonW = 31, kRowButtonH = 13;
inline constexpr int kRowLabelW = 95, kRowLabelH = 12;
inline constexpr int kRowBoxW = 8, kRowBoxH = 10;
inline constexpr int kRowEditW = 112, kRowEditH = 12;

// The " AD Alarm Message " page (159), the " IN Alarm Message " page (163),
// the model-6 AD page (164) and the page that is only constructed (162).
const AlarmTemplate& AdAlarmTemplate();
const AlarmTemplate& InAlarmTemplate();
const AlarmTemplate& SModelAdAlarmTemplate();
const AlarmTemplate& FullInAlarmTemplate();

// The row of a channel code, or null when the template has none.
const AlarmRow* FindRow(const AlarmTemplate& t, int channel);

// Where each control of a row lies, in dialog units.
QRect SetRect(const AlarmTemplate& t, const AlarmRow& r);
QRect ReadRect(const AlarmTemplate& t, const AlarmRow& r);
QRect BoxRect(const AlarmTemplate& t, const AlarmRow& r);
QRect EditRect(const AlarmTemplate& t, const AlarmRow& r);
QRect LabelRect(const AlarmTemplate& t, const AlarmRow& r);

// ---- Model adjustments -----------------------------------------------------

struct RowAdjustment {
    int channel;
    bool hidden = false;
    std::optional<std::string> label;  // new label text
    int moveY = 0;                     // pixels, positive down, size kept
    bool operator==(const RowAdjustment&) const = default;
};

// A template element (by id) moved or resized, in pixels.
struct ElementAdjustment {
    int id;
    int moveY = 0;        // top and bottom move together
    int bottomMoveY = 0;  // only the bottom edge moves
    bool operator==(const ElementAdjustment&) const = default;
};

struct AlarmLayout {
    std::vector<RowAdjustment> rows;
    std::vector<ElementAdjustment> elements;
    bool operator==(const AlarmLayout&) const = default;
};

// The adjustments a page makes at initialisation for a model index; empty
// for the templates that make none.
AlarmLayout AlarmLayoutFor(const AlarmTemplate& t, int model);
