/*
 * A read-only, unwrapped text view whose Prepend inserts each new entry at the document start,
 * after DataLogShown has shaped it.
 */
#include "controls/DataLogView.h"

#include <QTextCursor>

#include "link/DataLog.h"
#include "link/Text.h"

CDataLogView::CDataLogView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // No undo history is kept for the many inserts.
    setUndoRedoEnabled(false);
}

void CDataLogView::Prepend(const std::string& text) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(ToQ(DataLogShown(text)));
}
