#include "controls/DialogPage.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

CDialogPage::CDialogPage(unsigned templateId) : QWidget(nullptr), m_nTemplateId(templateId) {
    hide();
}

CDialogPage::~CDialogPage() = default;

bool CDialogPage::Create(QWidget* parent) {
    if (m_bCreated) return true;
    setParent(parent);
    BuildControls();
    m_bCreated = true;
    return OnInitDialog();
}

LRESULT CDialogPage::WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) {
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
    if (IsLeavingField(e) && !m_bInKillFocus) {
        for (auto& [w, check] : m_killFocus) {
            if (w == watched) {
                m_bInKillFocus = true;
                check();
                m_bInKillFocus = false;
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}

void CDialogPage::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            e->accept();
            return;
        default:
            QWidget::keyPressEvent(e);
    }
}

QRect CDialogPage::Dlu(int x, int y, int w, int h) {
    // Verdana 9 at 96 dpi: about 2 pixels per horizontal unit, 1.75 per vertical.
    auto px = [](int v) { return v * 2; };
    auto py = [](int v) { return v * 7 / 4; };
    return QRect(px(x), py(y), px(w), py(h));
}
