/*
 * Implements the base of the pages. Create reparents the page, builds its controls and marks it
 * created once; only after that does WindowProc pass messages on to OnMessage. Field checks are
 * registered per widget and run from the event filter when the focus leaves a field, with a flag
 * that keeps checks from nesting. Controls are found by their numeric objectName. Send turns a
 * CommandBuild into a refusal box, into nothing, or into a written command.
 */
#include "controls/DialogPage.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "controls/PageBuilder.h"
#include "link/CommandBuild.h"
#include "link/MessageBox.h"
#include "link/Text.h"

CDialogPage::CDialogPage(unsigned templateId) : QWidget(nullptr), m_nTemplateId(templateId) {
    // The page stays hidden until a sheet or tab control shows it.
    hide();
}

CDialogPage::~CDialogPage() = default;

bool CDialogPage::Create(QWidget* parent) {
    // A second Create returns true without rebuilding the controls or running OnInitDialog again.
    if (m_bCreated) return true;
    setParent(parent);
    BuildControls();
    // Set before OnInitDialog, so messages sent during it already reach OnMessage.
    m_bCreated = true;
    return OnInitDialog();
}

LRESULT CDialogPage::WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) {
    // Before Create, every message is answered with 0.
    if (!m_bCreated) return 0;
    return OnMessage(msg, wParam, lParam);
}

LRESULT CDialogPage::OnMessage(unsigned, WPARAM, LPARAM) { return 0; }

bool CDialogPage::IsLeavingField(const QEvent* e) {
    // A pop-up (the edit's own context menu, a combo's list) takes the focus
    // only while it is open: the operator has not left the field.
    return e->type() == QEvent::FocusOut &&
           static_cast<const QFocusEvent*>(e)->reason() != Qt::PopupFocusReason;
}

void CDialogPage::OnKillFocus(QWidget* w, std::function<void()> check) {
    w->installEventFilter(this);
    m_killFocus.emplace_back(w, std::move(check));
}

bool CDialogPage::eventFilter(QObject* watched, QEvent* e) {
    // m_bInKillFocus stops a second check from starting when a running check's message box takes
    // the focus from another watched field.
    if (IsLeavingField(e) && !m_bInKillFocus) {
        // Only the first entry for the widget runs; a widget registered twice runs just its first
        // check.
        for (auto& [w, check] : m_killFocus) {
            if (w == watched) {
                m_bInKillFocus = true;
                check();
                m_bInKillFocus = false;
                break;
            }
        }
    }
    // The base filter still gets the event, so the watched widget handles its focus loss as usual.
    return QWidget::eventFilter(watched, e);
}

std::string CDialogPage::Text(int id) const {
    const auto* edit = Control<QLineEdit>(id);
    // A missing control, or one that is not a QLineEdit, gives an empty string.
    return edit ? FromQ(edit->text()) : std::string();
}

std::string CDialogPage::ListText(int id) const {
    const auto* list = Control<QComboBox>(id);
    return list ? FromQ(list->currentText()) : std::string();
}

void CDialogPage::SetText(int id, const std::optional<std::string>& text) {
    // Nothing changes for a missing control or a nullopt text.
    if (auto* edit = Control<QLineEdit>(id); edit && text) edit->setText(ToQ(*text));
}

void CDialogPage::SelectIndex(int id, const std::optional<int>& index) {
    if (auto* list = Control<QComboBox>(id); list && index) list->setCurrentIndex(*index);
}

void CDialogPage::ApplyFix(QLineEdit* edit, const FieldFix& fix) {
    // An empty message shows no box at all; errorBox chooses between the error box and the plain
    // message box.
    if (!fix.message.empty()) {
        if (fix.errorBox)
            ShowError(fix.message);
        else
            ShowMessage(fix.message);
    }
    // The box comes first, then the corrected text, if the fix carries one.
    if (fix.text) edit->setText(ToQ(*fix.text));
}

void CDialogPage::CheckOnLeave(QLineEdit* edit, std::function<FieldFix(const std::string&)> check) {
    OnKillFocus(edit, [this, edit, check = std::move(check)] {
        ApplyFix(edit, check(FromQ(edit->text())));
    });
}

void CDialogPage::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Accepted here, so these keys never reach the parent window.
            e->accept();
            return;
        default:
            QWidget::keyPressEvent(e);
    }
}

QRect CDialogPage::Dlu(int x, int y, int w, int h) { return PageBuilder::Dlu(x, y, w, h); }

bool CDialogPage::Send(const CommandBuild& build) {
    switch (build.kind) {
        case CommandBuild::Kind::Nothing:
            return false;
        case CommandBuild::Kind::Refusal:
            if (build.errorBox)
                ShowError(build.refusal);
            else
                ShowMessage(build.refusal);
            return false;
        case CommandBuild::Kind::Command:
            break;
    }
    // Only the Command kind gets here, and build.command is dereferenced without a check.
    return SendPageCommand(*build.command);
}
