#pragma once

// What the window tests share: a fresh working directory per test, a watcher that answers the modal
// message boxes, and file helpers.

#include <QByteArray>
#include <QDir>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

class QComboBox;
class QListWidget;
class TForm1;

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

// Answers every modal message box that opens while it lives: records its text and presses the button given
// (OK by default). The texts are recorded as shown, line breaks as LF.
class MessageBoxWatcher : public QObject
{
    Q_OBJECT
public:
    explicit MessageBoxWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok);
    QStringList texts() const { return m_texts; }
    QStringList objectNames() const { return m_objectNames; }
    // Called when a box opens, before it is answered; lets a test look at the window while the box is up.
    std::function<void()> onOpen;

private:
    void poll();
    QTimer m_timer;
    QMessageBox::StandardButton m_answer;
    QStringList m_texts;
    QStringList m_objectNames;
};

// How many times longer than a plain build a build under the sanitizers may take for the same work.
#ifdef TIRELUNE_SANITIZED
constexpr int sanitizerSlowdown = 10;
#else
constexpr int sanitizerSlowdown = 1;
#endif

QByteArray fileBytes(const QString &path);
// The names of a folder's entries, hidden ones included, "." and ".." left out, sorted.
QStringList folderNames(const QString &folder);
void writeBytes(const QString &path, const QByteArray &bytes);

// The texts of a list's items, in order.
QStringList itemTexts(const QListWidget *list);
QStringList itemTexts(const QComboBox *list);

// A window as the program creates it, in the current working directory.
std::unique_ptr<TForm1> createWindow();
// The same window shown on the screen and exposed, as the pupil first sees it.
std::unique_ptr<TForm1> createShownWindow();
