#pragma once

// What the window tests share besides the files: the window as the tests reach into it, a watcher that answers
// the modal message boxes, list helpers, a colour distance and the window itself.

#include "testfiles.h"
#include "unit1.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class HistoryList;
class QColor;
class QComboBox;
class QListWidget;

// The program's window, with the components, state and procedures that the tests drive and read made public.
// The one place outside the window that reaches its insides: the window befriends it.
class TestForm1 : public TForm1
{
public:
    using TForm1::TForm1;

    using TForm1::abortProgram;
    using TForm1::random;
    using TForm1::state;

    using TForm1::BitBtn1;
    using TForm1::BitBtn2;
    using TForm1::BitBtn3;
    using TForm1::BitBtn4;
    using TForm1::BitBtn5;
    using TForm1::Button5;
    using TForm1::ComboBox1;
    using TForm1::Commencer;
    using TForm1::Edit2;
    using TForm1::Entree;
    using TForm1::Fini;
    using TForm1::gauge;
    using TForm1::GroupBox1;
    using TForm1::Image1;
    using TForm1::Label2;
    using TForm1::Label4;
    using TForm1::Label5;
    using TForm1::ListBox1;
    using TForm1::ListBox2;
    using TForm1::MainMenu1;
    using TForm1::MenuItem1;
    using TForm1::MenuItem2;
    using TForm1::MenuItem3;
    using TForm1::MenuItem4;
    using TForm1::MenuItem5;
    using TForm1::MenuItem6;
    using TForm1::MenuItem7;
    using TForm1::MenuItem8;
    using TForm1::MenuItem9;
    using TForm1::Timer1;
    using TForm1::Timer2;
    using TForm1::Timer3;

    using TForm1::BitBtn1Click;
    using TForm1::BitBtn5KeyPress;
    using TForm1::Button5Click;
    using TForm1::CommencerClick;
    using TForm1::FormClose;
    using TForm1::FormKeyPress;
    using TForm1::Timer1Timer;
    using TForm1::Timer2Timer;
    using TForm1::Timer3Timer;

    using TForm1::chargeinfos;
    using TForm1::dessinerSoustraction;
    using TForm1::enregistrer;
    using TForm1::gaugeProgress;
    using TForm1::inscrit;
    using TForm1::jouer;
    using TForm1::lescore;
    using TForm1::proposer;
    using TForm1::Toutdebut;
    using TForm1::verifier;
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

// The texts of a list's items, in order.
QStringList itemTexts(const QListWidget *list);
QStringList itemTexts(const HistoryList *list);
QStringList itemTexts(const QComboBox *list);

// How far apart two colours are: the largest difference of one channel.
int colourDistance(const QColor &a, const QColor &b);

// A window as the program creates it, in the current working directory.
std::unique_ptr<TestForm1> createWindow();
// The same window shown on the screen and exposed, as the pupil first sees it.
std::unique_ptr<TestForm1> createShownWindow();
