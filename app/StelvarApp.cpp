#include "app/StelvarApp.h"

#include <QApplication>

#include "app/StelvarDlg.h"

int CStelvarApp::Run(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkor_Setup"));
    CStelvarDlg dlg;
    dlg.show();
    return app.exec();
}
