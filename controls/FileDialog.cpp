/*
 * Shows a Qt open or save dialog over the active window, unless a test hook is set, in which case
 * the hook answers instead. The chosen path comes back in the file system's local 8-bit encoding.
 */
#include "controls/FileDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

namespace {
FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}
}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

std::string ShowFileDialog(const FileDialogCall& call) {
    if (Hook()) return Hook()(call);

    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(call.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(call.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // The save dialog never asks about overwriting; the caller asks about the name it will really
    // write.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(QString::fromLatin1(call.filter.c_str()));
    const QString name = QFile::decodeName(call.fileName.c_str());
    // A name containing '*' acts only as a filter and is not preselected.
    if (!name.contains(QLatin1Char('*'))) dialog.selectFile(name);
    // Cancelling, or accepting with no file chosen, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QByteArray path = QFile::encodeName(dialog.selectedFiles().first());
    return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}
