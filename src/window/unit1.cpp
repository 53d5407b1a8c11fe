#include "unit1.h"

#include "apperror.h"
#include "formcolor.h"
#include "gauge.h"
#include "messages.h"
#include "placement.h"
#include "playerfile.h"
#include "rules.h"
#include "texts.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <array>
#include <cstdlib>
#include <exception>
#include <optional>

namespace {

// The group box draws a 2-pixel frame; its children are placed from the corner inside it.
constexpr QPoint groupBoxClient(2, 2);

QRect inGroup(int left, int top, int width, int height)
{
    return QRect(QPoint(left, top) + groupBoxClient, QSize(width, height));
}

QFont namedFont(const QString &family, int pixelHeight, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void setColour(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, const QColor &colour)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : roles)
        palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The one role that a widget's own ground is painted with: a panel's colour must not reach the buttons
// and fields on it, which keep the system's unless they have a colour of their own.
QPalette::ColorRole groundRole(const QWidget *widget)
{
    if (qobject_cast<const QAbstractButton *>(widget))
        return QPalette::Button;
    if (qobject_cast<const QAbstractScrollArea *>(widget) || qobject_cast<const QLineEdit *>(widget))
        return QPalette::Base;
    return QPalette::Window;
}

void setBackground(QWidget *widget, const QColor &colour)
{
    setColour(widget, {groundRole(widget)}, colour);
    widget->setAutoFillBackground(true);
}

// A button whose face shows its colour as it is. The style belongs to the button: a widget does not own its style.
void setPlainFace(QPushButton *button, const QColor &colour)
{
    setBackground(button, colour);
    button->setStyle(new PlainFaceStyle(button));
}

// A disabled control keeps the style's greyed text, whatever colour its font asks for.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, colour);
    widget->setPalette(palette);
}

template <typename Widget, typename... Args>
Widget *make(QWidget *parent, const char *name, QRect geometry, Args &&...args)
{
    auto *widget = new Widget(parent, std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QPushButton *makeButton(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                        const QFont &font, const QColor &textColour)
{
    auto *button = make<QPushButton>(parent, name, geometry);
    button->setText(caption);
    button->setFont(font);
    setTextColour(button, textColour);
    return button;
}

QTimer *makeTimer(QObject *parent, const char *name, int interval, Qt::TimerType type)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    timer->setTimerType(type);
    return timer;
}

QAction *makeAction(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The character of a key press, as the answer keys know it: Backspace 8, Enter 13, or the typed character.
// Keys that type nothing (Shift, the arrows) are no key press at all.
std::optional<QChar> keyCharacter(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return QChar(rules::backspaceKey);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(rules::enterKey);
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return std::nullopt;
    return text.at(0);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent), abortProgram([] { std::_Exit(EXIT_FAILURE); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(programName);
    setWindowIcon(programIcon());
    buildComponents();
    buildMenu();
    move(174, 73);
    resize(970, 620);
    connectEvents();
    runHandler([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

// Widgets made later lie above their earlier siblings: the end panel over the play area, the selection panel over
// both, so the order of the build steps is part of what the pupil sees.
void TForm1::buildComponents()
{
    setTextColour(this, formColor(0x0000FF));
    buildGroupBox();
    buildPlayArea();
    buildGaugePanel();
    buildEndPanel();
    buildSelectionPanel();

    // Tab goes through the selection panel's controls, then the end panel's, then the gauge panel's; Qt
    // orders only widgets that take the focus, so the chain runs through the controls, not the panels.
    const std::array<QWidget *, 10> tabOrder{ComboBox1, BitBtn1, Button5, ListBox1, ListBox2,
                                             Edit2,     BitBtn2, BitBtn3, BitBtn4,  BitBtn5};
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    BitBtn5->installEventFilter(this);
    ComboBox1->lineEdit()->installEventFilter(this);
    Entree->setFocus();

    buildTimers();
}

void TForm1::buildGroupBox()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setBackground(client, formColor(0xFFAEF9));
    auto *layout = new QGridLayout(client);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    // The group box keeps its size on any screen: it must not hold the window above the screen's size.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setCentralWidget(client);
    this->layout()->setSizeConstraint(QLayout::SetNoConstraint);

    GroupBox1 = make<QFrame>(client, "GroupBox1", QRect(9, 6, 952, 575));
    GroupBox1->setFixedSize(952, 575);
    setBackground(GroupBox1, formColor(0x800000));
    layout->addWidget(GroupBox1, 0, 0, Qt::AlignCenter);
}

void TForm1::buildPlayArea()
{
    Shape2 = make<Shape>(GroupBox1, "Shape2", inGroup(0, 0, 948, 571), formColor(0xF64E04), Qt::black, 1);
    Shape1 = make<Shape>(GroupBox1, "Shape1", inGroup(16, 32, 921, 387), Qt::white, formColor(0x800000), 3);

    Label1 = make<Label>(GroupBox1, "Label1", inGroup(30, 6, 784, 26));
    Label1->setFont(namedFont(QStringLiteral("Arial"), 21));
    setTextColour(Label1, formColor(0x05054C));
    Label1->setCaption(
        QStringLiteral("Trouve le résultat de la soustraction, en évitant de regarder sous le cache orange."));

    Image1 = make<Surface>(GroupBox1, "Image1", inGroup(23, 51, 911, 315));
    // Pictures are read in the format they are known to have: for a name without a suffix Qt would otherwise
    // ask every image plugin whether it can read it.
    Image1->setPixmap(QPixmap(QStringLiteral(":/placeholder"), "PNG"));

    Commencer = make<ClickableImage>(GroupBox1, "Commencer", inGroup(49, 430, 240, 129));
    Commencer->setPixmap(QPixmap(QStringLiteral(":/commencer"), "PNG"));

    Label2 = make<Label>(GroupBox1, "Label2", inGroup(37, 375, 42, 23));
    Label2->setFont(namedFont(QStringLiteral("Ubuntu"), 19, true));
    setTextColour(Label2, formColor(0x1F012D));
    Label2->setCaption(QStringLiteral("Nom"));
}

void TForm1::buildGaugePanel()
{
    Panel2 = make<Panel>(GroupBox1, "Panel2", inGroup(344, 447, 603, 104));
    Panel2->setFrameStyle(QFrame::NoFrame);
    setBackground(Panel2, formColor(0xF64E04));
    Panel2->setCaption(QStringLiteral("gauge"));

    gauge = make<Surface>(Panel2, "gauge", QRect(253, 8, 311, 87));
    setBackground(gauge, formColor(gaugeFrameColor));

    BitBtn5 = makeButton(Panel2, "BitBtn5", QRect(11, 24, 146, 49), QStringLiteral("Vérifier"),
                         namedFont(QStringLiteral("UnBatang"), 29, true), formColor(0xFF00FF));
    BitBtn5->setEnabled(false);
}

void TForm1::buildEndPanel()
{
    Fini = make<Panel>(GroupBox1, "Fini", inGroup(226, 3, 434, 566));
    setBackground(Fini, formColor(0x00AA30));
    Fini->hide();

    Label4 = make<Label>(Fini, "Label4", QRect(83, 248, 23, 59));
    Label4->setFont(namedFont(QStringLiteral("Times New Roman"), 32));
    setTextColour(Label4, formColor(0x000080));
    BitBtn2 = makeButton(Fini, "BitBtn2", QRect(54, 80, 273, 110), QStringLiteral("Continuer"),
                         namedFont(QStringLiteral("Ubuntu"), 48), formColor(0x023802));
    setPlainFace(BitBtn2, formColor(0xF4B6FE));
    BitBtn3 = makeButton(Fini, "BitBtn3", QRect(105, 360, 187, 48), QStringLiteral("Autre joueur"),
                         namedFont(QStringLiteral("Ubuntu"), 21), Qt::black);
    setPlainFace(BitBtn3, formColor(0xF6F7C6));
    BitBtn4 = makeButton(Fini, "BitBtn4", QRect(105, 486, 187, 37), QStringLiteral("Quitter"),
                         namedFont(QStringLiteral("Ubuntu"), 20), Qt::black);
}

void TForm1::buildSelectionPanel()
{
    Entree = make<Panel>(GroupBox1, "Entree", inGroup(1, 0, 946, 570));
    setBackground(Entree, formColor(0xFFDDDD));
    Entree->setFocusPolicy(Qt::StrongFocus);

    Label5 = make<Label>(Entree, "Label5", QRect(11, 517, 236, 18));
    Label5->setFont(namedFont(QStringLiteral("Ubuntu"), 15));
    setTextColour(Label5, Qt::black);
    Label5->setCaption(QStringLiteral("Nombre de niveaux disponibles : 8  "));

    Image5 = make<QLabel>(Entree, "Image5", QRect(11, 8, 126, 129));
    Image5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image5->setPixmap(QPixmap(QStringLiteral(":/logo"), "BMP"));

    ComboBox1 = make<QComboBox>(Entree, "ComboBox1", QRect(36, 302, 318, 57));
    ComboBox1->setEditable(true);
    // The pupil's typing is the list's text as it stands: no completion, and Enter adds no item.
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setFont(namedFont(QStringLiteral("Ubuntu"), 43));
    setTextColour(ComboBox1, formColor(0x800080));
    ComboBox1->setEditText(listPrompt);

    BitBtn1 = makeButton(Entree, "BitBtn1", QRect(113, 380, 160, 110), QStringLiteral("Jouer"),
                         namedFont(QStringLiteral("Ubuntu"), 37), Qt::black);
    BitBtn1->setEnabled(false);
    Button5 = makeButton(Entree, "Button5", QRect(156, 196, 93, 40), QStringLiteral("Inscrire"),
                         namedFont(QStringLiteral("Ubuntu"), 21), Qt::black);

    ListBox1 = make<HistoryList>(Entree, "ListBox1", QRect(402, 16, 527, 545));
    setBackground(ListBox1, formColor(0xCFFFD0));
    setTextColour(ListBox1, Qt::black);
    ListBox2 = make<QListWidget>(Entree, "ListBox2", QRect(321, 491, 100, 80));
    ListBox2->hide();

    Edit2 = make<QLineEdit>(Entree, "Edit2", QRect(48, 150, 304, 34));
    Edit2->setText(registrationHint);
    setBackground(Edit2, formColor(0xFDE9FE));
    Edit2->setFont(namedFont(QStringLiteral("UnBatang"), 19));
    setColour(Edit2, {QPalette::Text}, QApplication::palette().color(QPalette::Text));
    Edit2->installEventFilter(this);
}

void TForm1::buildTimers()
{
    // The game clock and the pause are lengths the pupil is promised; Qt's coarse timers would shift each tick
    // by up to 5 %. Timer1 only stirs the draw, so it may drift.
    Timer1 = makeTimer(this, "Timer1", 456, Qt::CoarseTimer);
    Timer2 = makeTimer(this, "Timer2", 800, Qt::PreciseTimer);
    Timer3 = makeTimer(this, "Timer3", 250, Qt::PreciseTimer);
    Timer1->start();
}

void TForm1::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setFixedHeight(25);
    // The menus open with the mouse alone. Qt lets a lone Alt take the keyboard into the menu bar, after which
    // the pupil's Enter would open "Fichier" and run "Niveau précédent"; the titles carry no mnemonic either.
    MainMenu1->setStyle(new MouseOnlyMenuStyle(MainMenu1));
    // The menu bar keeps the system's text colour, as its pop-up menus do: the window's red is its controls'.
    setTextColour(MainMenu1, QApplication::palette().color(QPalette::WindowText));
    setMenuBar(MainMenu1);

    MenuItem3 = MainMenu1->addMenu(QStringLiteral("Fichier"));
    MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
    MenuItem5 = makeAction(MenuItem3, "MenuItem5", QStringLiteral("Niveau précédent"));
    MenuItem6 = makeAction(MenuItem3, "MenuItem6", QStringLiteral("Changer de joueur"));
    MenuItem7 = MenuItem3->addMenu(QStringLiteral("Affichage"));
    MenuItem7->setObjectName(QStringLiteral("MenuItem7"));
    MenuItem9 = makeAction(MenuItem7, "MenuItem9", QStringLiteral("Normal"));
    MenuItem8 = makeAction(MenuItem7, "MenuItem8", QStringLiteral("Plein écran"));
    MenuItem4 = makeAction(MenuItem3, "MenuItem4", QStringLiteral("Quitter"));

    MenuItem1 = MainMenu1->addMenu(QStringLiteral("Information"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem2 = makeAction(MenuItem1, "MenuItem2", QStringLiteral("A propos ..."));
}

template <typename Sender, typename Signal>
void TForm1::bind(Sender *sender, Signal signal, void (TForm1::*handler)())
{
    connect(sender, signal, this, [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
}

void TForm1::connectEvents()
{
    bind(Commencer, &ClickableImage::clicked, &TForm1::CommencerClick);
    bind(BitBtn1, &QPushButton::clicked, &TForm1::BitBtn1Click);
    bind(BitBtn2, &QPushButton::clicked, &TForm1::BitBtn2Click);
    bind(BitBtn3, &QPushButton::clicked, &TForm1::BitBtn3Click);
    bind(BitBtn4, &QPushButton::clicked, &TForm1::BitBtn4Click);
    bind(BitBtn5, &QPushButton::clicked, &TForm1::BitBtn5Click);
    bind(Button5, &QPushButton::clicked, &TForm1::Button5Click);
    bind(ComboBox1, &QComboBox::editTextChanged, &TForm1::ComboBox1Change);
    bind(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
    bind(Timer2, &QTimer::timeout, &TForm1::Timer2Timer);
    bind(Timer3, &QTimer::timeout, &TForm1::Timer3Timer);
    bind(MenuItem2, &QAction::triggered, &TForm1::MenuItem2Click);
    bind(MenuItem4, &QAction::triggered, &TForm1::MenuItem4Click);
    bind(MenuItem5, &QAction::triggered, &TForm1::MenuItem5Click);
    bind(MenuItem6, &QAction::triggered, &TForm1::MenuItem6Click);
    bind(MenuItem8, &QAction::triggered, &TForm1::MenuItem8Click);
    bind(MenuItem9, &QAction::triggered, &TForm1::MenuItem9Click);
}

// Every handler runs through here: an error leaves the handler at once and is shown in the error box.
bool TForm1::runHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const AppError &error) {
        reportError(error.message());
    } catch (const std::exception &error) {
        reportError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void TForm1::reportError(const QString &message)
{
    if (!showErrorBox(this, message))
        abortProgram();
}

void TForm1::FormCreate()
{
    // A player folder that cannot be listed is reported once the window is set up, not in its stead.
    std::exception_ptr listingFailure;
    try {
        Toutdebut();
    } catch (const AppError &) {
        listingFailure = std::current_exception();
    }
    random.seed(static_cast<std::mt19937::result_type>(QDateTime::currentSecsSinceEpoch()));
    state.playerName = noPlayerName;
    state.normalTop = y() + 20;
    state.normalLeft = x();
    state.normalWidth = width();
    state.normalHeight = height();
    Label5->setCaption(QStringLiteral("Nombre de niveaux disponibles : 20 \r Passage au niveau suivant : 10 points "
                                      "minimum."));
    if (listingFailure)
        std::rethrow_exception(listingFailure);
}

void TForm1::setVisible(bool visible)
{
    // Placed before Qt makes the window on the X server. Moved or raised once made but not yet mapped, the
    // window gets a configure notice that Qt reads only after a window manager has put it into its frame, still
    // at the screen's corner: Qt then takes that corner for the window's place and opens every pop-up there.
    if (visible && !m_placed) {
        m_placed = true;
        if (const QScreen *shownOn = screen())
            move(keptOnScreen(QRect(placement::centred(size(), shownOn->geometry()), size())));
    }
    QMainWindow::setVisible(visible);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Without a window manager the keys go to whatever window lies under the pointer until one takes the focus.
    // Qt activates it once it is mapped; a raise here would be one of the moves that setVisible avoids.
    activateWindow();
}

QPoint TForm1::keptOnScreen(const QRect &place) const
{
    // The screen that the place lies on, or the window's own for a place off every screen.
    const QScreen *target = QGuiApplication::screenAt(place.center());
    if (!target)
        target = screen();
    return target ? placement::keptOnScreen(place, target->availableGeometry()) : place.topLeft();
}

void TForm1::MenuItem8Click()
{
    const QSize screenSize = screen() ? screen()->geometry().size() : size();
    resize(screenSize.width(), height());
    resize(width(), screenSize.height());
    move(x(), 0);
    move(0, y());
}

void TForm1::MenuItem9Click()
{
    const QPoint place =
        keptOnScreen(QRect(state.normalLeft, state.normalTop, state.normalWidth, state.normalHeight));
    resize(state.normalWidth, height());
    resize(width(), state.normalHeight);
    move(x(), place.y());
    move(place.x(), y());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The Menu key would open the edit menu of the field that holds the focus; the right button still does.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard)
        return true;
    if (watched == BitBtn5 && event->type() == QEvent::KeyPress) {
        const std::optional<QChar> character = keyCharacter(static_cast<QKeyEvent *>(event));
        if (!character)
            return false;
        QChar key = *character;
        runHandler([this, &key] { BitBtn5KeyPress(key); });
        // A key replaced by the null character is consumed; the others go on to the button unchanged.
        return key.isNull();
    }
    if (watched == Edit2 && event->type() == QEvent::MouseButtonDblClick) {
        runHandler([this] { Edit2DblClick(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // The window takes a key only when none of its controls holds the focus; otherwise the key came up
    // from a control that let it through, and was that control's. Qt hands keys to the window's remembered
    // focus even while the window is not active (no window manager, a box just closed), so that is the one
    // asked, not the application's focus, which is then empty.
    const QWidget *focused = focusWidget();
    const std::optional<QChar> character = keyCharacter(event);
    if (!character || (focused && focused != this)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    QChar key = *character;
    runHandler([this, &key] { FormKeyPress(key); });
    event->accept();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // A close whose save fails is abandoned: the window stays open with the program running.
    event->ignore();
    if (runHandler([this] { FormClose(); }))
        event->accept();
}

void TForm1::setWindowCaption(const QString &caption)
{
    // Qt takes "[*]" in a window title for its mark of a modified document; doubled, it shows as typed.
    QString shown = caption;
    shown.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(shown);
}

QString TForm1::historyLine(qint32 level) const
{
    return playerfile::historyLine(playerfile::dateText(QDate::currentDate()), level, state.score);
}

void TForm1::raiseAndSave(bool passed)
{
    const rules::GameEnd end = rules::endGame(state.level, passed);
    state.level = end.levelAfter;
    enregistrer(state.playerName, historyLine(end.levelPlayed));
}
