#pragma once

// What every test program may share, window or not: a fresh working directory per test and file helpers.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Makes a new empty folder the working directory for the life of the object, as a first start would see it.
class TemporaryWorkDir
{
public:
    TemporaryWorkDir();
    ~TemporaryWorkDir();
    QString path() const { return m_dir.path(); }
    // The player folder's path inside it, ending with "/".
    QString playerFolder() const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

QByteArray fileBytes(const QString &path);
// The names of a folder's entries, hidden ones included, "." and ".." left out, sorted.
QStringList folderNames(const QString &folder);
void writeBytes(const QString &path, const QByteArray &bytes);
