/*
 * Creates a page's controls. Each PageBuilder method makes one widget with the page as parent and
 * passes it through Place, which sets a nonzero id as the object name, converts the dialog-unit
 * rectangle with Dlu and sets visibility. The free functions work on controls already built: they
 * fill drop-downs, set column widths, attach validators and switch lamps. A lamp keeps its state
 * in a dynamic property, so IsLampLit reads back what SetLamp last stored.
 */
#include "controls/PageBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <algorithm>

#include "controls/BitmapButton.h"
#include "link/Text.h"
#include "res/Resources.h"

namespace {

// Shows a password edit's text while the operator edits it, masked otherwise.
class PasswordEcho : public QObject {
public:
    using QObject::QObject;
    // The filter returns false in every case, so the edit still receives its focus events; only
    // the echo mode is switched.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
        // An edit destroyed with the focus loses it when it is a line edit no
        // more: then there is nothing to mask.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            edit->setEchoMode(e->type() == QEvent::FocusIn ? QLineEdit::Normal
                                                           : QLineEdit::Password);
        return false;
    }
};

// The dynamic property under which SetLamp stores a lamp's state.
constexpr char kLitProperty[] = "lit";

}  // namespace

QRect PageBuilder::Dlu(int x, int y, int w, int h) {
    // Verdana 9 at 96 dpi: about 2 pixels per horizontal unit, 1.75 per vertical.
    auto px = [](int v) { return v * 2; };
    // Integer division truncates. Example: the rectangle (10, 10, 50, 13) becomes (20, 17, 100,
    // 22), because 10*7/4 = 17 and 13*7/4 = 22.
    auto py = [](int v) { return v * 7 / 4; };
    return QRect(px(x), py(y), px(w), py(h));
}

template <class T>
T* PageBuilder::Place(T* w, int id, const QRect& dlu, bool shown) {
    // With an id of 0 the widget keeps its default object name.
    if (id) w->setObjectName(QString::number(id));
    w->setGeometry(Dlu(dlu.x(), dlu.y(), dlu.width(), dlu.height()));
    w->setVisible(shown);
    return w;
}

QLabel* PageBuilder::Caption(const char* text, const QRect& dlu, int id, bool shown) {
    return Place(new QLabel(ToQ(text), m_page), id, dlu, shown);
}

QLineEdit* PageBuilder::Edit(int id, const QRect& dlu, bool shown) {
    return Place(new QLineEdit(m_page), id, dlu, shown);
}

QLineEdit* PageBuilder::PasswordEdit(int id, const QRect& dlu, bool shown) {
    QLineEdit* edit = Edit(id, dlu, shown);
    edit->setEchoMode(QLineEdit::Password);
    // The filter is created as a child of the edit, so Qt deletes it together with the edit.
    edit->installEventFilter(new PasswordEcho(edit));
    return edit;
}

QComboBox* PageBuilder::List(int id, const QRect& dlu, bool shown) {
    // A template's drop-down height includes its open list; closed it is one
    // line, the height of an edit.
    constexpr int kClosedHeight = 13;
    // Example: a template height of 60 is cut to 13 units (22 pixels), while a height under 13 is
    // kept.
    const QRect closed(dlu.x(), dlu.y(), dlu.width(), std::min(dlu.height(), kClosedHeight));
    return Place(new QComboBox(m_page), id, closed, shown);
}

CBitmapButton* PageBuilder::SendButton(int id, const QRect& dlu, bool shown, const char* text) {
    return Place(new CBitmapButton(ToQ(text), m_page), id, dlu, shown);
}

QPushButton* PageBuilder::Button(int id, const char* text, const QRect& dlu, bool shown) {
    return Place(new QPushButton(ToQ(text), m_page), id, dlu, shown);
}

QCheckBox* PageBuilder::CheckBox(int id, const char* text, const QRect& dlu, bool shown) {
    return Place(new QCheckBox(ToQ(text), m_page), id, dlu, shown);
}

QFrame* PageBuilder::Line(const QRect& dlu, int id, bool shown) {
    auto* line = new QFrame(m_page);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return Place(line, id, dlu, shown);
}

QGroupBox* PageBuilder::Group(const char* title, const QRect& dlu, int id, bool shown) {
    return Place(new QGroupBox(ToQ(title), m_page), id, dlu, shown);
}

QLabel* PageBuilder::Lamp(int id, const QRect& dlu, bool shown) {
    QLabel* lamp = Place(new QLabel(m_page), id, dlu, shown);
    // A new lamp starts unlit, so IsLampLit reports false until SetLamp(lamp, true).
    SetLamp(lamp, false);
    return lamp;
}

QTableView* PageBuilder::ReportList(int id, const QRect& dlu, QAbstractItemModel* model) {
    auto* view = Place(new QTableView(m_page), id, dlu, true);
    view->setModel(model);
    view->setShowGrid(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With NoEditTriggers the view opens no editor of its own on any click or key.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->horizontalHeader()->setStretchLastSection(false);
    return view;
}

void Fill(QComboBox* list, const std::vector<std::string>& entries) {
    for (const std::string& e : entries) list->addItem(ToQ(e));
    // Entries are appended after any already present. Index -1 clears the selection that the first
    // addItem makes on an empty list.
    list->setCurrentIndex(-1);
}

void SetColumnWidths(QTableView* list, const std::vector<int>& widths) {
    for (std::size_t i = 0; i < widths.size(); ++i)
        list->setColumnWidth(static_cast<int>(i), widths[i]);
}

void LimitText(QLineEdit* edit, int limit, bool digitsOnly) {
    // Example: a limit of 4 with digitsOnly gives [0-9]{0,4}. The validator matches the whole
    // text, so a fifth typed digit is refused. A limit of 0 admits only empty text.
    const QString pattern = QStringLiteral("%1{0,%2}")
                                .arg(digitsOnly ? QStringLiteral("[0-9]") : QStringLiteral("."))
                                .arg(limit);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

void DigitsOnly(QLineEdit* edit) {
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void SetLamp(QLabel* lamp, bool lit) {
    lamp->setPixmap(LoadBitmap(lit ? IDB_SUCCESS : IDB_FAILURE));
    lamp->setProperty(kLitProperty, lit);
}

// A null lamp, or one SetLamp never touched, reads as unlit, because an unset property converts to
// false.
bool IsLampLit(const QLabel* lamp) { return lamp && lamp->property(kLitProperty).toBool(); }
