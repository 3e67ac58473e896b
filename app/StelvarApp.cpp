/*
 * Starts the Qt application, installs the desktop seams, then shows the main window and runs the
 * event loop.
 */
#include "app/StelvarApp.h"

#include <QApplication>

#include "app/StelvarDlg.h"
#include "controls/DesktopSeams.h"

int CStelvarApp::Run(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkor_Setup"));
    InstallDesktopSeams();
    CStelvarDlg dlg;
    dlg.show();
    return app.exec();
}
