#pragma once
// Builds a page's controls from its template: each call makes one control on
// the page at a rectangle in dialog units, gives it its resource id as
// objectName (0: none) and shows or hides it. A page's BuildControls is a list
// of these calls.

#include <QRect>
#include <string>
#include <vector>

class CBitmapButton;
class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

class PageBuilder {
public:
    explicit PageBuilder(QWidget* page) : m_page(page) {}

    // Dialog units of the page templates (Verdana 9) to pixels.
    static QRect Dlu(int x, int y, int w, int h);

    QLabel* Caption(const char* text, const QRect& dlu, int id = 0, bool shown = true);
    QLineEdit* Edit(int id, const QRect& dlu, bool shown = true);
    // An edit that shows its text only while it has the focus.
    QLineEdit* PasswordEdit(int id, const QRect& dlu, bool shown = true);
    // A drop-down list; entries are added with Fill.
    QComboBox* List(int id, const QRect& dlu, bool shown = true);
    // The bitmap send button (bitmaps 143 and 144 once the page opens: Skin).
    CBitmapButton* SendButton(int id, const QRect& dlu, bool shown = true, const char* text = "");
    QPushButton* Button(int id, const char* text, const QRect& dlu, bool shown = true);
    // A two-state check box.
    QCheckBox* CheckBox(int id, const char* text, const QRect& dlu, bool shown = true);
    // An etched horizontal line.
    QFrame* Line(const QRect& dlu, int id = 0, bool shown = true);
    // Group boxes go first: the controls inside lie above them.
    QGroupBox* Group(const char* title, const QRect& dlu, int id = 0, bool shown = true);
    // A lamp: an image static that shows bitmap 141 lit and 140 unlit (SetLamp).
    QLabel* Lamp(int id, const QRect& dlu, bool shown = true);
    // A report list over model: whole rows selected, no editing,
    // rows of one height (thousands of rows are never measured), no row header.
    QTableView* ReportList(int id, const QRect& dlu, QAbstractItemModel* model);

private:
    template <class T>
    T* Place(T* w, int id, const QRect& dlu, bool shown);

    QWidget* m_page;
};

// Entries of a drop-down list; the list starts without a selection.
void Fill(QComboBox* list, const std::vector<std::string>& entries);

// Column widths of a report list from column 0 on; the view forgets them
// when its rows are rebuilt, so a page sets them again then.
void SetColumnWidths(QTableView* list, const std::vector<int>& widths);

// Keeps typed and pasted text within limit characters (digits only when
// asked). A text the program sets is kept whole: a validator, not a maximum
// length.
void LimitText(QLineEdit* edit, int limit, bool digitsOnly);
// Typed and pasted text: digits only, any length.
void DigitsOnly(QLineEdit* edit);

// Lamps: bitmap 141 lit, 140 unlit.
void SetLamp(QLabel* lamp, bool lit);
bool IsLampLit(const QLabel* lamp);
