#pragma once
// Base of every page of the main window. A page is constructed with the main
// window and its window is created only when a sheet or tab control adds it;
// until then it takes no messages.

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "link/Messages.h"

struct CommandBuild;
struct FieldFix;

class QLineEdit;

class CDialogPage : public QWidget, public MessageTarget {
    Q_OBJECT
public:
    explicit CDialogPage(unsigned templateId);
    ~CDialogPage() override;

    unsigned TemplateId() const { return m_nTemplateId; }

    // Builds the controls as a child of parent and runs OnInitDialog once.
    bool Create(QWidget* parent);
    bool IsWindowCreated() const override { return m_bCreated; }
    QObject* MessageContext() override { return this; }
    LRESULT WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) override;

    // The control with a resource id (its objectName), or null.
    template <class T = QWidget>
    T* Control(int id) const {
        return findChild<T*>(QString::number(id));
    }

    // Texts of the page's controls by id: an edit's text, a list's chosen entry.
    std::string Text(int id) const;
    std::string ListText(int id) const;
    // A reply's field: nullopt leaves the control as it is.
    void SetText(int id, const std::optional<std::string>& text);
    void SelectIndex(int id, const std::optional<int>& index);

    // Dialog units of the templates to pixels.
    static QRect Dlu(int x, int y, int w, int h);

protected:
    // Builds the template's controls.
    virtual void BuildControls() = 0;
    virtual bool OnInitDialog() { return true; }
    // The page's message map; 0 for messages it does not handle.
    virtual LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam);

    // Runs a check every time the focus leaves the widget (also when its text
    // did not change). A message box shown by a check takes the focus from
    // another watched field: no second check starts while one runs.
    void OnKillFocus(QWidget* w, std::function<void()> check);
    // Applies a field check to its edit: shows the message, then sets the text.
    void ApplyFix(QLineEdit* edit, const FieldFix& fix);
    // Checks an edit's text each time it loses the focus and applies the fix.
    void CheckOnLeave(QLineEdit* edit, std::function<FieldFix(const std::string&)> check);
    // A focus loss that leaves the field; one to a pop-up does not.
    static bool IsLeavingField(const QEvent* e);

    // Pages swallow Enter and Escape: a page never closes and presses nothing.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // Sends a command the page's plain module built: shows its refusal, does
    // nothing for nothing, or remembers, forgets and writes it as the command
    // says (the main window is told of a successful write). True when
    // written. The ready check comes first, in the sender.
    bool Send(const CommandBuild& build);

private:
    unsigned m_nTemplateId;
    bool m_bCreated = false;
    bool m_bInKillFocus = false;
    std::vector<std::pair<QWidget*, std::function<void()>>> m_killFocus;
};

// Gives a control its resource id, so tests and the page find it by id.
template <class T>
T* WithId(T* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}
