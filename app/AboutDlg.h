#pragma once
// The About box: program name and version.

#include <QDialog>

#include "app/Base64Coder.h"

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

private:
    void OnBnClickedOk();

    CBase64Coder m_coder;
};
