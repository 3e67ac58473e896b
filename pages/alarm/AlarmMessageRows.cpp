/*
 * Describes the four alarm message pages as fixed templates, each a function-local static built
 * once on its first call. A template holds an id, column x positions, its group boxes, headings,
 * line and notes as elements, and one row per channel with its texts, numbers, top and RowOffsets.
 * The rect helpers turn a template and one of its rows into widget geometry, and FindRow finds a
 * row by channel. AlarmLayoutFor lists what a given model changes on a template's rows and
 * elements, without touching the template itself.
 */
#include "pages/alarm/AlarmMessageRows.h"

#include "link/CommandState.h"
#include "link/Text.h"

namespace {

// The four templates share both notes; each places them with its own rect, and only the AD
// template gives them nonzero ids.
constexpr const char* kNote1 =
    "Alarm Text Message will be uploaded when \"Text Message\" is enabled.";
constexpr const char* kNote2 =
    "Live Data will be uploaded as default when \"Text Message\" is disabled.";

// Heading positions of one template: the row's y, then the x of "Set",
// the flag heading, "Message Content" and "Read".
std::vector<AlarmElement> Headings(int y, int setX, const char* flag, int flagX, int contentX,
                                   int readX) {
    // All four headings are 8 high with id 0. Set and Read are 23 wide, the flag heading 45 and
    // Message Content 56, so templates differ only in positions and the flag caption.
    return {{AlarmElement::Heading, "Set", 0, QRect(setX, y, 23, 8)},
            {AlarmElement::Heading, flag, 0, QRect(flagX, y, 45, 8)},
            {AlarmElement::Heading, "Message Content", 0, QRect(contentX, y, 56, 8)},
            {AlarmElement::Heading, "Read", 0, QRect(readX, y, 23, 8)}};
}

std::vector<AlarmElement> Elements(const AlarmElement& outer, const AlarmElement& inner,
                                   std::vector<AlarmElement> headings, const QRect& line,
                                   const AlarmElement& note1, const AlarmElement& note2) {
    // Keeps a fixed order: outer group, inner group, the four headings in the order given, a Line
    // with no text and id 0 at line, then the two notes.
    std::vector<AlarmElement> v{outer, inner};
    for (const AlarmElement& h : headings) v.push_back(h);
    v.push_back({AlarmElement::Line, "", 0, line});
    v.push_back(note1);
    v.push_back(note2);
    return v;
}

// These are offsets that the Box, Edit, Label and Read rects add to a row's top; the Set rect uses
// the top alone. Every AD row uses k159, every S-model row k164 and every full input row k162. The
// In template gives k163Edge to the power source, IN09 and IN10, and k163Input to IN01 to IN08.
constexpr RowOffsets k159{0, 2, 1, 3};
constexpr RowOffsets k164{0, 2, 1, 2};
constexpr RowOffsets k162{0, 2, 2, 2};
constexpr RowOffsets k163Edge{0, 2, 1, 3};  // power source, IN09 and IN10
constexpr RowOffsets k163Input{1, 1, 1, 1};

}  // namespace

// Fifteen rows, AD00 to AD14 on channels 0 to 14, with tops 16 apart from 49 to 273. It is the
// only template whose rows, groups and notes all carry nonzero ids, and AlarmLayoutFor's element
// entries name its groups and notes by those ids. Its id is also what that function compares for
// the TQ740 models.
const AlarmTemplate& AdAlarmTemplate() {
    static const AlarmTemplate t{
        159,
        501,
        443,
        false,
        {52, 89, 219, 284, 406},
        " Content over 14 byte!",
        Elements({AlarmElement::Group, "Alarm Message Setup", 1269, QRect(7, 3, 493, 317)},
                 {AlarmElement::Group, "", 1266, QRect(33, 40, 432, 250)},
                 Headings(24, 60, "Text Message", 202, 310, 411), QRect(34, 37, 432, 1),
                 {AlarmElement::Note, kNote1, 1267, QRect(66, 300, 240, 11)},
                 {AlarmElement::Note, kNote2, 1268, QRect(66, 313, 240, 11)}),
        {
            {"Humidity: (AD00)", 1263, 0, 1004, 1036, 1007, 1005, "Humidity Channel", 49, k159},
            {"Analog Channel: (AD01)", 1265, 1, 1006, 1037, 1008, 1009, "Analog Channel AD01", 65,
             k159},
            {"Analog Channel: (AD02)", 1084, 2, 1024, 1042, 1025, 1026, "Analog Channel AD02", 81,
             k159},
            {"Analog Channel: (AD03)", 1085, 3, 1028, 1043, 1029, 1030, "Analog Channel AD03", 97,
             k159},
            {"Analog Channel: (AD04)", 1086, 4, 1032, 1044, 1033, 1034, "Analog Channel AD04", 113,
             k159},
            {"Analog Channel: (AD05)", 1087, 5, 1045, 1048, 1046, 1047, "Analog Channel AD05", 129,
             k159},
            {"Analog Channel: (AD06)", 1264, 6, 1050, 1053, 1051, 1052, "Analog Channel AD06", 145,
             k159},
            {"Temperature_3: (AD07)", 1259, 7, 1055, 1058, 1056, 1057, "Analog Channel AD07", 161,
             k159},
            {"Temperature_4: (AD08)", 1260, 8, 1060, 1063, 1061, 1062, "Analog Channel AD08", 177,
             k159},
            {"Temperature_5: (AD09)", 1261, 9, 1065, 1068, 1066, 1067, "Analog Channel AD09", 193,
             k159},
            {"Temperature_6: (AD10)", 1262, 10, 1070, 1073, 1071, 1072, "Analog Channel AD10", 209,
             k159},
            {"Temperature_7: (AD11)", 1250, 11, 1075, 1078, 1076, 1077, "Analog Channel AD11", 225,
             k159},
            {"Temperature_8: (AD12)", 1254, 12, 1080, 1083, 1081, 1082, "Analog Channel AD12", 241,
             k159},
            {"Temperature_1: (AD13)", 1255, 13, 1010, 1038, 1011, 1012, "Temperature 1 Channel",
             257, k159},
            {"Temperature_2: (AD14)", 1256, 14, 1013, 1039, 1014, 1015, "Temperature 2 Channel",
             273, k159},
        },
        {0, 7, 8, 9, 10, 11, 12, 13, 14},
    };
    return t;
}

// Eleven rows: the power source on channel 15, which is also the channel whose replies get ALM!
// written out, and IN01 to IN10 on channels 16 to 25. The first nine tops run from 46 to 245,
// about 25 apart, and IN09 and IN10 drop to 360 and 381. Only IN05 to IN10 carry a nonzero second
// value, and these are the same channels that MODEL_VELKOR flags in AlarmLayoutFor.
const AlarmTemplate& InAlarmTemplate() {
    static const AlarmTemplate t{
        163,
        498,
        429,
        false,
        {52, 89, 219, 280, 402},
        " Content over 14 byte!",
        Elements({AlarmElement::Group, "Alarm Message Setup", 0, QRect(7, 3, 472, 317)},
                 {AlarmElement::Group, "", 0, QRect(18, 15, 448, 266)},
                 Headings(25, 61, "Text Message", 202, 295, 408), QRect(53, 37, 378, 1),
                 {AlarmElement::Note, kNote1, 0, QRect(65, 287, 270, 9)},
                 {AlarmElement::Note, kNote2, 0, QRect(65, 301, 288, 8)}),
        {
            {"Power Source: (Power Alert)", 0, 15, 1004, 1036, 1007, 1005, "Power Source", 46,
             k163Edge},
            {"Digital Input Channel: (IN01)", 0, 16, 1006, 1037, 1017, 1009,
             "Digital Input Channel IN01", 70, k163Input},
            {"Digital Input Channel: (IN02)", 0, 17, 1024, 1042, 1025, 1026,
             "Digital Input Channel IN02", 95, k163Input},
            {"Digital Input Channel: (IN03)", 0, 18, 1028, 1043, 1029, 1030,
             "Digital Input Channel IN03", 120, k163Input},
            {"Digital Input Channel: (IN04)", 0, 19, 1032, 1044, 1033, 1034,
             "Digital Input Channel IN04", 145, k163Input},
            {"Digital Input Channel: (IN05)", 1250, 20, 1045, 1048, 1046, 1047,
             "Digital Input Channel IN05", 170, k163Input},
            {"Digital Input Channel: (IN06)", 1254, 21, 1050, 1053, 1051, 1052,
             "Digital Input Channel IN06", 195, k163Input},
            {"Digital Input Channel: (IN07)", 1255, 22, 1055, 1058, 1056, 1057,
             "Digital Input Channel IN07", 220, k163Input},
            {"Digital Input Channel: (IN08)", 1256, 23, 1060, 1063, 1061, 1062,
             "Digital Input Channel IN08", 245, k163Input},
            // IN09 and IN10 lie below the notes, outside both group boxes.
            {"Digital Input Channel: (IN09)", 1257, 24, 1065, 1068, 1066, 1067,
             "Digital Input Channel IN09", 360, k163Edge},
            {"Digital Input Channel: (IN10)", 1258, 25, 1070, 1073, 1071, 1072,
             "Digital Input Channel IN10", 381, k163Edge},
        },
        {},
    };
    return t;
}

// Twelve rows: AD00 to AD10 on channels 0 to 10, with tops 20 apart from 46 to 246, then AD14 on
// channel 14 at 266. Channels 11 to 13 have no row here, so FindRow gives null for them.
const AlarmTemplate& SModelAdAlarmTemplate() {
    static const AlarmTemplate t{
        164,
        502,
        351,
        false,
        {52, 89, 219, 280, 402},
        " Content over 14 byte!",
        Elements({AlarmElement::Group, "Alarm Message Setup", 0, QRect(7, 3, 473, 317)},
                 {AlarmElement::Group, "", 0, QRect(18, 15, 449, 273)},
                 Headings(25, 61, "Text Message", 202, 296, 408), QRect(53, 37, 378, 1),
                 {AlarmElement::Note, kNote1, 0, QRect(66, 295, 277, 8)},
                 {AlarmElement::Note, kNote2, 0, QRect(66, 311, 288, 8)}),
        {
            {"Humidity: (AD00)", 0, 0, 1004, 1036, 1007, 1005, "Humidity Channel", 46, k164},
            {"Analog Channel: (AD01)", 0, 1, 1006, 1037, 1008, 1009, "Analog Channel AD01", 66,
             k164},
            {"Analog Channel: (AD02)", 0, 2, 1024, 1042, 1025, 1026, "Analog Channel AD02", 86,
             k164},
            {"Analog Channel: (AD03)", 0, 3, 1028, 1043, 1029, 1030, "Analog Channel AD03", 106,
             k164},
            {"Analog Channel: (AD04)", 0, 4, 1032, 1044, 1033, 1034, "Analog Channel AD04", 126,
             k164},
            {"Analog Channel: (AD05)", 0, 5, 1045, 1048, 1046, 1047, "Analog Channel AD05", 146,
             k164},
            {"Analog Channel: (AD06)", 0, 6, 1050, 1053, 1051, 1052, "Analog Channel AD06", 166,
             k164},
            {"Analog Channel: (AD07)", 0, 7, 1055, 1058, 1056, 1057, "Analog Channel AD07", 186,
             k164},
            {"Analog Channel: (AD08)", 0, 8, 1060, 1063, 1061, 1062, "Analog Channel AD08", 206,
             k164},
            {"Analog Channel: (AD09)", 0, 9, 1065, 1068, 1066, 1067, "Analog Channel AD09", 226,
             k164},
            {"Analog Channel: (AD10)", 0, 10, 1070, 1073, 1071, 1072, "Analog Channel AD10", 246,
             k164},
            {"Temperature 2: (AD14)", 1085, 14, 1013, 1039, 1014, 1015, "Temperature 2 Channel",
             266, k164},
        },
        {},
    };
    return t;
}

// Seventeen rows: the power source on channel 15 and IN01 to IN16 on channels 16 to 31, which
// fills AlarmChannelKey's range up to 31, with tops 15 apart from 36 to 276. It is the only
// template with true in its fourth place and with Test Message as its flag heading.
const AlarmTemplate& FullInAlarmTemplate() {
    // Its messages name no input: every IN row reports as "Input Channel".
    static const AlarmTemplate t{
        162,
        497,
        347,
        true,
        {50, 87, 222, 278, 400},
        " Content is too Long!",
        Elements({AlarmElement::Group, "Alarm Message Setup", 0, QRect(6, 4, 472, 323)},
                 {AlarmElement::Group, "", 0, QRect(18, 12, 448, 281)},
                 Headings(20, 59, "Test Message", 205, 277, 406), QRect(51, 30, 378, 1),
                 {AlarmElement::Note, kNote1, 0, QRect(63, 296, 273, 8)},
                 {AlarmElement::Note, kNote2, 0, QRect(63, 310, 273, 8)}),
        {
            {"Power Source: (Power Alert)", 0, 15, 1004, 1036, 1007, 1005, "Power Channel", 36,
             k162},
            {"Digital Input Channel (IN01)", 0, 16, 1006, 1037, 1017, 1009, "Input Channel", 51,
             k162},
            {"Digital Input Channel: (IN02)", 0, 17, 1024, 1042, 1025, 1026, "Input Channel", 66,
             k162},
            {"Digital Input Channel: (IN03)", 0, 18, 1028, 1043, 1029, 1030, "Input Channel", 81,
             k162},
            {"Digital Input Channel: (IN04)", 0, 19, 1032, 1044, 1033, 1034, "Input Channel", 96,
             k162},
            {"Digital Input Channel: (IN05)", 0, 20, 1045, 1048, 1046, 1047, "Input Channel", 111,
             k162},
            {"Digital Input Channel: (IN06)", 0, 21, 1050, 1053, 1051, 1052, "Input Channel", 126,
             k162},
            {"Digital Input Channel: (IN07)", 0, 22, 1055, 1058, 1056, 1057, "Input Channel", 141,
             k162},
            {"Digital Input Channel: (IN08)", 0, 23, 1060, 1063, 1061, 1062, "Input Channel", 156,
             k162},
            {"Digital Input Channel: (IN09)", 0, 24, 1065, 1068, 1066, 1067, "Input Channel", 171,
             k162},
            {"Digital Input Channel: (IN10)", 0, 25, 1070, 1073, 1071, 1072, "Input Channel", 186,
             k162},
            {"Digital Input Channel: (IN11)", 0, 26, 1075, 1078, 1076, 1077, "Input Channel", 201,
             k162},
            {"Digital Input Channel: (IN12)", 0, 27, 1080, 1083, 1081, 1082, "Input Channel", 216,
             k162},
            {"Digital Input Channel: (IN13)", 0, 28, 1010, 1038, 1242, 1012, "Input Channel", 231,
             k162},
            {"Digital Input Channel: (IN14)", 0, 29, 1013, 1039, 1239, 1015, "Input Channel", 246,
             k162},
            {"Digital Input Channel: (IN15)", 0, 30, 1016, 1040, 1240, 1018, "Input Channel", 261,
             k162},
            {"Digital Input Channel: (IN16)", 0, 31, 1020, 1041, 1241, 1022, "Input Channel", 276,
             k162},
        },
        {},
    };
    return t;
}

// A linear search that returns the first row on that channel, or null. The pointer points into
// t.rows and stays valid while t does, which for these static templates is the whole run.
const AlarmRow* FindRow(const AlarmTemplate& t, int channel) {
    for (const AlarmRow& r : t.rows)
        if (r.channel == channel) return &r;
    return nullptr;
}

// Set sits at the row's top with no offset. For AD01 in the AD template, top 65 with k159, the Set
// rect is at y 65 and the other four controls fall between y 65 and 68.
QRect SetRect(const AlarmTemplate& t, const AlarmRow& r) {
    return QRect(t.columns.setX, r.top, kRowButtonW, kRowButtonH);
}

// Read, Box, Edit and Label each take the template's column x, the row's top plus their own
// offset, and a fixed size for their kind. Rows of one template therefore differ only in top and
// offsets.
QRect ReadRect(const AlarmTemplate& t, const AlarmRow& r) {
    return QRect(t.columns.readX, r.top + r.offsets.read, kRowButtonW, kRowButtonH);
}

QRect BoxRect(const AlarmTemplate& t, const AlarmRow& r) {
    return QRect(t.columns.boxX, r.top + r.offsets.box, kRowBoxW, kRowBoxH);
}

QRect EditRect(const AlarmTemplate& t, const AlarmRow& r) {
    return QRect(t.columns.editX, r.top + r.offsets.edit, kRowEditW, kRowEditH);
}

QRect LabelRect(const AlarmTemplate& t, const AlarmRow& r) {
    return QRect(t.columns.labelX, r.top + r.offsets.label, kRowLabelW, kRowLabelH);
}

// ---- Model adjustments -----------------------------------------------------

AlarmLayout AlarmLayoutFor(const AlarmTemplate& t, int model) {
    // Starts empty, so any template and model pair not matched below changes nothing. Templates
    // are told apart by id alone.
    AlarmLayout layout;
    if (t.id == AdAlarmTemplate().id) {
        // TQ740_S: channel 14's entry has the second value true, and channel 13's entry gets a new
        // caption; both have 0 as the last value.
        if (model == MODEL_TQ740_S) {
            // The second temperature sensor reports on the first one's channel.
            layout.rows.push_back({14, true, std::nullopt, 0});
            layout.rows.push_back({13, false, "Temperature 2:( AD14)", 0});
        }
        // TQ740_H: channels 7 to 12 get the second value true. Channels 0 to 6 get 10, 20 and so
        // on up to 70 as the last value, and channels 13 and 14 get -85 and -75.
        if (model == MODEL_TQ740_H) {
            for (int channel = 7; channel <= 12; ++channel)
                layout.rows.push_back({channel, true, std::nullopt, 0});
            // The nine rows left close up into the smaller box.
            for (int channel = 0; channel <= 6; ++channel)
                layout.rows.push_back({channel, false, std::nullopt, 10 * (channel + 1)});
            layout.rows.push_back({13, false, std::nullopt, -85});
            layout.rows.push_back({14, false, std::nullopt, -75});
            // Each entry names one of AdAlarmTemplate's element ids (the inner group 1266, the
            // notes 1267 and 1268, the outer group 1269) together with two numbers.
            layout.elements = {{1266, 0, -65}, {1267, -55, 0}, {1268, -45, 0}, {1269, 0, -45}};
        }
        // TQ740_HX: channels 7 to 12 keep their rows but change caption; channel 7, for one, reads
        // Analog Channel: (AD07) in place of Temperature_3: (AD07).
        if (model == MODEL_TQ740_HX) {
            for (int channel = 7; channel <= 12; ++channel)
                layout.rows.push_back(
                    {channel, false, CFormat("Analog Channel: (AD%02d)", channel), 0});
        }
    } else if (t.id == InAlarmTemplate().id && model == MODEL_VELKOR) {
        // The In template with MODEL_VELKOR gives the second value true to channels 20 to 25,
        // which are IN05 to IN10.
        for (int channel = 20; channel <= 25; ++channel)
            layout.rows.push_back({channel, true, std::nullopt, 0});
    }
    return layout;
}
