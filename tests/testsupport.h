#pragma once

// What the window tests share besides the files: a watcher that answers the modal message boxes, list helpers
// and the window itself.

#include "testfiles.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class HistoryList;
class QComboBox;
class QListWidget;
class TForm1;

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

// The texts of a list's items, in order.
QStringList itemTexts(const QListWidget *list);
QStringList itemTexts(const HistoryList *list);
QStringList itemTexts(const QComboBox *list);

// A window as the program creates it, in the current working directory.
std::unique_ptr<TForm1> createWindow();
// The same window shown on the screen and exposed, as the pupil first sees it.
std::unique_ptr<TForm1> createShownWindow();
