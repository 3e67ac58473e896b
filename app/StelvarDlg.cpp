#include "app/StelvarDlg.h"

CStelvarDlg::CStelvarDlg(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Velkor_Setup"));
}
