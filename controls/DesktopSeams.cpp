/*
 * Maps the core's message box call onto a QMessageBox and installs it as the core's presenter,
 * along with the wait cursor pair. ShowDialog converts the icon and the button set, runs the
 * dialog modally over the active window, and turns the pressed button back into an MbResult.
 */
#include "controls/DesktopSeams.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include "link/Com.h"
#include "link/MessageBox.h"
#include "link/Text.h"

namespace {

MbResult ShowDialog(const MessageBoxCall& call) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (call.icon) {
        case MbIcon::None:
            icon = QMessageBox::NoIcon;
            break;
        case MbIcon::Warning:
            icon = QMessageBox::Warning;
            break;
        case MbIcon::Error:
            icon = QMessageBox::Critical;
            break;
        case MbIcon::Information:
            icon = QMessageBox::Information;
            break;
        case MbIcon::Question:
            icon = QMessageBox::Question;
            break;
    }
    // Any button set other than OkCancel or YesNo falls back to a single Ok.
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (call.buttons == MbButtons::OkCancel) buttons = QMessageBox::Ok | QMessageBox::Cancel;
    if (call.buttons == MbButtons::YesNo) buttons = QMessageBox::Yes | QMessageBox::No;

    QMessageBox box(icon, ToQ(call.caption), ToQ(call.text), buttons, QApplication::activeWindow());
    switch (box.exec()) {
        case QMessageBox::Ok:
            return MbResult::Ok;
        case QMessageBox::Yes:
            return MbResult::Yes;
        case QMessageBox::No:
            return MbResult::No;
        default:
            // A dialog closed without Ok, Yes or No (Escape or the close box) counts as No for a
            // Yes/No box and as Cancel otherwise.
            return call.buttons == MbButtons::YesNo ? MbResult::No : MbResult::Cancel;
    }
}

}  // namespace

void InstallDesktopSeams() {
    SetMessageBoxPresenter(ShowDialog);
    // Qt stacks override cursors, so each set must be matched by one restore.
    SetWaitCursor([] { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); },
                  [] { QGuiApplication::restoreOverrideCursor(); });
}
