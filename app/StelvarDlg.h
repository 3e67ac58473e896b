#pragma once
#include <QWidget>

class CStelvarDlg : public QWidget {
    Q_OBJECT
public:
    explicit CStelvarDlg(QWidget* parent = nullptr);
};
