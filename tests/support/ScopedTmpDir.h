#pragma once
// Points TMPDIR at a fresh folder while the object lives, so the command log
// a transaction writes lands there, and puts the old value back after.

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

class ScopedTmpDir {
public:
    ScopedTmpDir() : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_dir.path().toLocal8Bit()); }
    ~ScopedTmpDir() {
        if (m_old.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }
    ScopedTmpDir(const ScopedTmpDir&) = delete;
    ScopedTmpDir& operator=(const ScopedTmpDir&) = delete;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};
