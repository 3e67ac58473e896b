#include "link/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "link/Text.h"

const char* const kProgramName = "Velkor_Setup";

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

MbResult ShowMessageBox(const MessageBoxCall& call) {
    if (Hook()) return Hook()(call);

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (call.icon) {
        case MbIcon::None: icon = QMessageBox::NoIcon; break;
        case MbIcon::Warning: icon = QMessageBox::Warning; break;
        case MbIcon::Error: icon = QMessageBox::Critical; break;
        case MbIcon::Information: icon = QMessageBox::Information; break;
        case MbIcon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (call.buttons == MbButtons::OkCancel) buttons = QMessageBox::Ok | QMessageBox::Cancel;
    if (call.buttons == MbButtons::YesNo) buttons = QMessageBox::Yes | QMessageBox::No;

    QMessageBox box(icon, ToQ(call.caption), ToQ(call.text), buttons, QApplication::activeWindow());
    switch (box.exec()) {
        case QMessageBox::Ok: return MbResult::Ok;
        case QMessageBox::Yes: return MbResult::Yes;
        case QMessageBox::No: return MbResult::No;
        default: return call.buttons == MbButtons::YesNo ? MbResult::No : MbResult::Cancel;
    }
}

MbResult ShowMessage(const std::string& text) {
    return ShowMessageBox({text, kProgramName, MbButtons::Ok, MbIcon::Warning});
}

MbResult ShowError(const std::string& text) {
    return ShowMessageBox({text, "Error", MbButtons::Ok, MbIcon::Error});
}

MbResult ShowNotice(const std::string& text) {
    return ShowMessageBox({text, kProgramName, MbButtons::Ok, MbIcon::None});
}
