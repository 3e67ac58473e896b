/*
 * Builds the About dialog: the main icon, the program name and version text and an OK button share
 * one row, and OK accepts the dialog.
 */
#include "app/AboutDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/DialogPage.h"
#include "res/Resources.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Velkor_Setup"));
    auto* icon = new QLabel(this);
    icon->setPixmap(LoadBitmap(IDI_MAIN));
    auto* text = new QLabel(QStringLiteral("Velkor_Setup Version 1.0.1"), this);
    auto* ok = WithId(new QPushButton(QStringLiteral("OK"), this), 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CAboutDlg::OnBnClickedOk);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(text, 1);
    row->addWidget(ok, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch();
    // The size comes from a 238 by 91 dialog-unit rectangle converted by CDialogPage::Dlu, and
    // setFixedSize keeps the user from resizing it.
    setFixedSize(CDialogPage::Dlu(0, 0, 238, 91).size());
}

void CAboutDlg::OnBnClickedOk() { accept(); }
