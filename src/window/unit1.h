#pragma once

// TForm1 is the program's one window. With the widgets it is made of and the message boxes it forms the window
// library, which stands on the core library: tables, questiondraw, rules, questionpicture, gauge, playerfile,
// texts and placement, on Qt Core and Gui alone and tested without a window. The window builds its components in
// code, connects each event to the handler of the same name, and each handler runs its steps in order on the game
// state it owns, asking the core for every rule, text, picture and place.

#include "gamestate.h"
#include "questionpicture.h"

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <random>

class ClickableImage;
class HistoryList;
class Label;
class Panel;
class Shape;
class Surface;
class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

// The components, panel by panel (each one's objectName is its member's name):
//   MainMenu1     the menu bar: MenuItem3 "Fichier" and MenuItem1 "Information"
//   MenuItem3     menu "Fichier": MenuItem5, MenuItem6, MenuItem7, MenuItem4
//   MenuItem5     "Niveau précédent": from level 2 on, saves, goes down one level and sets up a game
//   MenuItem6     "Changer de joueur": ends the game, saves, back to the selection panel
//   MenuItem7     submenu "Affichage": MenuItem9, MenuItem8
//   MenuItem9     "Normal": the window back to its size and place at start
//   MenuItem8     "Plein écran": the window over the whole screen
//   MenuItem4     "Quitter" in "Fichier": saves and ends the program
//   MenuItem1     menu "Information": MenuItem2
//   MenuItem2     "A propos ...": who made the program
//   GroupBox1     the maroon frame below the menu bar that holds every panel
//   Shape2        play area: its orange ground
//   Shape1        play area: the white, maroon-edged field around the question picture
//   Label1        play area: the instruction above the picture, "Trouve le résultat de la soustraction, ..."
//   Image1        play area: the question picture (a Surface)
//   Commencer     play area: the start picture; a click starts the game
//   Label2        play area: "Nom", then who plays at which level
//   Panel2        gauge panel: the orange strip under the picture
//   BitBtn5       gauge panel: "Vérifier", checks the answer; it takes the answer keys during a game
//   gauge         gauge panel: the game clock's gauge and the score (a Surface)
//   Fini          end panel: green, shown when a game ends
//   Label4        end panel: the result, "Bravo !" or "Pas assez de points.", and the level
//   BitBtn2       end panel: "Continuer", the next game
//   BitBtn3       end panel: "Autre joueur", back to the selection panel
//   BitBtn4       end panel: "Quitter", ends the program
//   Entree        selection panel: pink, over the play area until a game is set up
//   Image5        selection panel: the logo
//   Edit2         selection panel: the new pupil's name, "Inscrire nouveau joueur ici."; a double click empties it
//   Button5       selection panel: "Inscrire", makes the pupil's file and loads it
//   ComboBox1     selection panel: the pupils, "Qui joue ?"; a name chosen or typed loads its file
//   BitBtn1       selection panel: "Jouer", sets up a game for the loaded pupil
//   ListBox1      selection panel: the loaded pupil's file, line by line (a HistoryList)
//   ListBox2      selection panel, hidden: the names of the player folder's subfolders
//   Label5        selection panel: the number of levels and the points to pass one
//   Timer1        456 ms: stirs the question draw
//   Timer2        the game clock: one tick of the gauge
//   Timer3        the pause after a right answer: 7 ticks of 200 ms
class TForm1 : public QMainWindow
{
    Q_OBJECT
    // The tests' one way in: their subclass re-exports the components, state and procedures they drive.
    friend class TestForm1;

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Places the window, centred, before it is first shown.
    void setVisible(bool visible) override;

private:
    GameState state;
    std::mt19937 random;

    // What the error box's Cancel does: end the program at once, without saving.
    std::function<void()> abortProgram;

    // Components; each one's objectName is its member's name.
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *Button5 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    Panel *Entree = nullptr;
    Panel *Fini = nullptr;
    Surface *gauge = nullptr;
    QFrame *GroupBox1 = nullptr;
    Surface *Image1 = nullptr;
    QLabel *Image5 = nullptr;
    ClickableImage *Commencer = nullptr;
    Label *Label1 = nullptr;
    Label *Label2 = nullptr;
    Label *Label4 = nullptr;
    Label *Label5 = nullptr;
    HistoryList *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QMenu *MenuItem1 = nullptr;
    QAction *MenuItem2 = nullptr;
    QMenu *MenuItem3 = nullptr;
    QAction *MenuItem4 = nullptr;
    QAction *MenuItem5 = nullptr;
    QAction *MenuItem6 = nullptr;
    QMenu *MenuItem7 = nullptr;
    QAction *MenuItem8 = nullptr;
    QAction *MenuItem9 = nullptr;
    Panel *Panel2 = nullptr;
    Shape *Shape1 = nullptr;
    Shape *Shape2 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;

    // Event handlers.
    void FormCreate();
    void FormClose();
    void FormKeyPress(QChar &key);
    void BitBtn5KeyPress(QChar &key);
    void CommencerClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void Button5Click();
    void ComboBox1Change();
    void Edit2DblClick();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void MenuItem2Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void MenuItem8Click();
    void MenuItem9Click();

    // Game procedures.
    void Toutdebut();
    void jouer();
    void leniveau();
    void reinitialiser();
    void proposer();
    void verifier();
    void dessinerSoustraction(const QString &questionText, const QString &answerText, qint32 a, qint32 b,
                              quint8 e);
    void gaugeProgress(qint32 ticks);
    void lescore(qint32 points);
    void chargeinfos();
    void inscrit(const QString &name, const QString &levelText, const QString &folder);
    void enregistrer(const QString &name, const QString &historyLine);

signals:
    // The application is asked to end its event loop.
    void terminateRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildComponents();
    void buildGroupBox();
    void buildPlayArea();
    void buildGaugePanel();
    void buildEndPanel();
    void buildSelectionPanel();
    void buildTimers();
    void buildMenu();
    void connectEvents();
    template <typename Sender, typename Signal>
    void bind(Sender *sender, Signal signal, void (TForm1::*handler)());
    bool runHandler(const std::function<void()> &handler);
    void reportError(const QString &message);
    QString historyLine(qint32 level) const;
    void setWindowCaption(const QString &caption);
    void forgetPupil();
    // Moves the pupil up one level on a pass, then saves the game under the level that was played.
    void raiseAndSave(bool passed);
    // The place asked for, moved just enough to keep the window inside the available area of its screen.
    QPoint keptOnScreen(const QRect &place) const;

    bool m_placed = false;
    bool m_shownOnce = false;
    QuestionPicturePainter m_questionPainter;
};
