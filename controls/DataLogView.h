#pragma once
// The data log: a read-only text, newest entry first. An entry goes in front
// without re-rendering the text already there, so a long log stays fast.

#include <QPlainTextEdit>
#include <string>

class CDataLogView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CDataLogView(QWidget* parent = nullptr);

    // Puts a text in front of the log; its CR LF line ends show as lines. A
    // text beyond one entry's bound shows its start (DataLogShown).
    void Prepend(const std::string& text);
};
