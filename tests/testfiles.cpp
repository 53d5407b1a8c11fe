/*
 * Gives each test a fresh empty working directory, restored to the previous one when the object
 * dies, plus helpers that read, write and list files.
 */
#include "testfiles.h"

#include <QFile>
#include <QTest>

TemporaryWorkDir::TemporaryWorkDir() : m_previous(QDir::currentPath())
{
    // On failure QVERIFY2 marks the test failed and returns from the constructor, so the working
    // directory stays unchanged.
    QVERIFY2(m_dir.isValid(), "no temporary folder");
    QDir::setCurrent(m_dir.path());
}

TemporaryWorkDir::~TemporaryWorkDir()
{
    // The body runs before m_dir is destroyed, so the temporary folder is no longer the working
    // directory when it goes.
    QDir::setCurrent(m_previous);
}

QString TemporaryWorkDir::playerFolder() const
{
    return m_dir.path() + QStringLiteral("/Eleves/TRLN1/");
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList folderNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed open or short write stops the whole test program, not just the current test.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
