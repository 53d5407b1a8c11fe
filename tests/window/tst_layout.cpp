// The window as it is built: every component's place, state, text, font and colour, the stacking,
// the menu and the tab order.

#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {

// The screen the window shows: the selection panel at start, the play area once it is hidden, and the end
// panel over the play area.
enum class Screen { Selection, Play, End };

// Builds a shown window, then hides or shows the two panels to reach the asked screen. Fini starts
// hidden, so the End screen needs both steps: Entree hidden and Fini shown.
std::unique_ptr<TestForm1> shownWindow(Screen screen = Screen::Selection)
{
    auto window = createShownWindow();
    if (screen != Screen::Selection)
        window->Entree->hide();
    if (screen == Screen::End)
        window->Fini->show();
    return window;
}

// Looks a component up by object name. The window itself goes by "Form1" in the tables, and
// findChild does not search the object it is called on, so that name is matched first. An unknown
// name ends the run through qFatal, so a misspelt table row fails at once and never reaches a null
// pointer.
QWidget *component(const TestForm1 &window, const QString &name)
{
    if (name == window.objectName())
        return const_cast<TestForm1 *>(&window);
    auto *widget = window.findChild<QWidget *>(name);
    if (!widget)
        qFatal("no component %s", qPrintable(name));
    return widget;
}

// What a component shows as its own text, whatever its kind.
QString caption(const QWidget *widget)
{
    // The project's Label and Panel are asked for their caption() before the Qt kinds are tried.
    // Buttons of any kind answer with text(), and an editable combo box answers with its current
    // text. Any other kind ends the run.
    if (const auto *label = qobject_cast<const Label *>(widget))
        return label->caption();
    if (const auto *panel = qobject_cast<const Panel *>(widget))
        return panel->caption();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    qFatal("no caption for %s", qPrintable(widget->objectName()));
}

// Keeps direct children only, skipping unnamed helpers and separate top-level windows. Qt keeps a
// widget's children in stacking order, bottom first, and raise() moves a child to the end, so the
// list reads from the bottom up.
QStringList childNames(const QWidget *parent)
{
    QStringList names;
    for (const QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty() && !child->isWindow())
            names.append(child->objectName());
    return names;
}

// Counts the pixels within the tolerance of a colour using the shared colourDistance. The tests
// only ask whether the count is zero or clearly above zero.
int pixelsNear(const QImage &image, const QColor &colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += colourDistance(image.pixelColor(x, y), colour) <= tolerance ? 1 : 0;
    return count;
}

// The menu as shown: one path per item, sub-menus joined with " > ".
void collectMenu(const QList<QAction *> &actions, const QString &prefix, QStringList &paths)
{
    // Walks the menu depth first, so each sub-menu's items follow their parent. Every entry
    // carries its object name in brackets, and a sub-menu's own action has none, which gives "()".
    for (const QAction *action : actions) {
        const QString path = prefix.isEmpty() ? action->text() : prefix + QStringLiteral(" > ") + action->text();
        paths.append(path + QStringLiteral(" (") + action->objectName() + QStringLiteral(")"));
        if (const QMenu *menu = action->menu())
            collectMenu(menu->actions(), path, paths);
    }
}

} // namespace

// Lets Screen be a Qt Test column and a QFETCH type.
Q_DECLARE_METATYPE(Screen)

class LayoutTest : public QObject
{
    Q_OBJECT

private:
    // Every window starts in a fresh working directory, as on a first start.
    std::optional<TemporaryWorkDir> m_dir;

private slots:
    // Qt Test calls init before each test, every data row included, and cleanup after it. Each
    // window therefore gets its own new working directory, which is ended before the next row.
    void init() { m_dir.emplace(); }
    void cleanup() { m_dir.reset(); }

    // Each row gives a component's parent, its geometry relative to that parent, and three flags.
    // The flags are whether it would show given its ancestors, whether it is itself hidden, and
    // whether it is enabled.
    void components_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("enabled");
        // Most components are shown, not hidden and enabled, so only the exceptions pass the last
        // three arguments.
        const auto row = [](const char *name, const char *parent, QRect geometry, bool visible = true,
                            bool hidden = false, bool enabled = true) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry << visible
                                << hidden << enabled;
        };
        // An invalid size stands for a label that sizes itself to its caption; only its place is fixed.
        const auto autoSized = [](int left, int top) { return QRect(QPoint(left, top), QSize()); };
        row("MainMenu1", "Form1", QRect(0, 0, 970, 25));
        row("client", "Form1", QRect(0, 25, 970, 595));
        // Centred by the window's child layout in the 970 x 595 client area.
        row("GroupBox1", "client", QRect(9, 10, 952, 575));
        // The group box's children sit inside its 2-pixel frame.
        row("Shape2", "GroupBox1", QRect(2, 2, 948, 571));
        row("Shape1", "GroupBox1", QRect(18, 34, 921, 387));
        row("Label1", "GroupBox1", autoSized(32, 8));
        row("Image1", "GroupBox1", QRect(25, 53, 911, 315));
        row("Commencer", "GroupBox1", QRect(51, 432, 240, 129));
        row("Label2", "GroupBox1", autoSized(39, 377));
        row("Panel2", "GroupBox1", QRect(346, 449, 603, 104));
        // Fini is hidden itself, so its children below are not visible to the window but are not
        // hidden themselves.
        row("Fini", "GroupBox1", QRect(228, 5, 434, 566), false, true);
        row("Entree", "GroupBox1", QRect(3, 2, 946, 570));
        row("gauge", "Panel2", QRect(253, 8, 311, 87));
        row("BitBtn5", "Panel2", QRect(11, 24, 146, 49), true, false, false);
        // Label4 is the case the two flags tell apart: isVisibleTo is false because Fini is
        // hidden, while isHidden stays false.
        row("Label4", "Fini", QRect(83, 248, 23, 59), false);
        row("BitBtn2", "Fini", QRect(54, 80, 273, 110), false);
        row("BitBtn3", "Fini", QRect(105, 360, 187, 48), false);
        row("BitBtn4", "Fini", QRect(105, 486, 187, 37), false);
        row("Label5", "Entree", autoSized(11, 517));
        row("Image5", "Entree", QRect(11, 8, 126, 129));
        row("ComboBox1", "Entree", QRect(36, 302, 318, 57));
        // Jouer starts disabled on the selection panel, like Vérifier on the gauge panel.
        row("BitBtn1", "Entree", QRect(113, 380, 160, 110), true, false, false);
        row("Button5", "Entree", QRect(156, 196, 93, 40));
        row("ListBox1", "Entree", QRect(402, 16, 527, 545));
        row("ListBox2", "Entree", QRect(321, 491, 100, 80), false, true);
        row("Edit2", "Entree", QRect(48, 150, 304, 34));
    }

    // Compares the parent by object name and the geometry in the parent's coordinates, so a
    // component moved to another parent fails even at the same place.
    void components()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        QFETCH(bool, hidden);
        QFETCH(bool, enabled);
        const auto window = shownWindow();
        const QWidget *widget = component(*window, name);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        if (geometry.isValid()) {
            QCOMPARE(widget->geometry(), geometry);
        } else {
            QCOMPARE(widget->pos(), geometry.topLeft());
            QCOMPARE(widget->size(), widget->sizeHint());
        }
        // isVisibleTo answers for the whole chain up to the window, and isHidden answers for the
        // component alone.
        QCOMPARE(widget->isVisibleTo(window.get()), visible);
        QCOMPARE(widget->isHidden(), hidden);
        QCOMPARE(widget->isEnabled(), enabled);
    }

    // Each label sizes itself to its caption. Liberation Sans stands in for Arial with the same metrics, so the
    // instruction line and the name label come close to the sizes they were laid out at.
    void labelsFitTheirCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("laidOut");
        QTest::newRow("Label1, the instruction line") << QStringLiteral("Label1") << QSize(784, 26);
        QTest::newRow("Label2, the name label") << QStringLiteral("Label2") << QSize(42, 23);
    }

    // Allows a tenth of the width plus 4 pixels, and 4 pixels of height. For Label1 that is 78 + 4
    // = 82, so widths from 702 to 866 pass. For Label2 it is 4 + 4 = 8, so widths from 34 to 50
    // pass.
    void labelsFitTheirCaption()
    {
        QFETCH(QString, name);
        QFETCH(QSize, laidOut);
        const auto window = shownWindow();
        const QSize size = component(*window, name)->size();
        QVERIFY2(std::abs(size.width() - laidOut.width()) <= laidOut.width() / 10 + 4 &&
                     std::abs(size.height() - laidOut.height()) <= 4,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }

    // Empty rows check that the gauge, both panels and Label4 show no text of their own at start.
    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const auto row = [](const char *name, const QString &text) {
            QTest::newRow(name) << QString::fromLatin1(name) << text;
        };
        row("Label1", QStringLiteral(
                          "Trouve le résultat de la soustraction, en évitant de regarder sous le cache orange."));
        row("Label2", QStringLiteral("Nom"));
        row("Panel2", QStringLiteral("gauge"));
        row("gauge", QString());
        row("BitBtn5", QStringLiteral("Vérifier"));
        row("Fini", QString());
        row("Label4", QString());
        row("BitBtn2", QStringLiteral("Continuer"));
        row("BitBtn3", QStringLiteral("Autre joueur"));
        row("BitBtn4", QStringLiteral("Quitter"));
        row("Entree", QString());
        row("ComboBox1", QStringLiteral("Qui joue ?"));
        row("BitBtn1", QStringLiteral("Jouer"));
        row("Button5", QStringLiteral("Inscrire"));
        row("Edit2", QStringLiteral("Inscrire nouveau joueur ici."));
    }

    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const auto window = shownWindow();
        QCOMPARE(caption(component(*window, name)), text);
    }

    // A fresh working directory holds no pupils, so both lists are empty. The editable combo box
    // has no current item, index -1.
    void lists()
    {
        const auto window = shownWindow();
        QCOMPARE(window->ListBox1->count(), 0);
        QVERIFY(window->ComboBox1->isEditable());
        QCOMPARE(window->ComboBox1->count(), 0);
        QCOMPARE(window->ComboBox1->currentIndex(), -1);
    }

    // QFontInfo reports the font actually matched, so a family that is not installed fails here
    // instead of passing on the requested name.
    void fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        const auto row = [](const char *name, const char *family, int pixelSize, bool bold = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(family) << pixelSize << bold;
        };
        row("Label1", "Liberation Sans", 21);
        row("Label2", "Ubuntu", 19, true);
        row("BitBtn5", "UnBatang", 29, true);
        row("Label4", "Liberation Serif", 32);
        row("BitBtn2", "Ubuntu", 48);
        row("BitBtn3", "Ubuntu", 21);
        row("BitBtn4", "Ubuntu", 20);
        row("Label5", "Ubuntu", 15);
        row("ComboBox1", "Ubuntu", 43);
        row("BitBtn1", "Ubuntu", 37);
        row("Button5", "Ubuntu", 21);
        row("Edit2", "UnBatang", 19);
    }

    // Compares pixel sizes, so the check does not depend on the screen's resolution.
    void fonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        const auto window = shownWindow();
        const QFontInfo info(component(*window, name)->font());
        QCOMPARE(info.family(), family);
        QCOMPARE(info.pixelSize(), pixelSize);
        QCOMPARE(info.bold(), bold);
    }

    // Components without a font of their own show the system's default face.
    void defaultFaces_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Form1", "GroupBox1", "Entree", "Fini", "Panel2", "ListBox1", "ListBox2"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Components without a font of their own must match the application's matched family and pixel
    // size, not any fixed face.
    void defaultFaces()
    {
        QFETCH(QString, name);
        const auto window = shownWindow();
        const QFontInfo info(component(*window, name)->font());
        const QFontInfo system(QApplication::font());
        QCOMPARE(info.family(), system.family());
        QCOMPARE(info.pixelSize(), system.pixelSize());
    }

    // Each kind is read in the role it draws its text with: WindowText for labels and panels,
    // ButtonText for buttons, Text for fields and lists. Edit2 keeps the application palette's
    // Text colour.
    void textColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPalette::ColorRole>("role");
        QTest::addColumn<QColor>("colour");
        const auto row = [](const char *name, QPalette::ColorRole role, QColor colour) {
            QTest::newRow(name) << QString::fromLatin1(name) << role << colour;
        };
        row("Form1", QPalette::WindowText, QColor(255, 0, 0));
        row("Entree", QPalette::WindowText, QColor(255, 0, 0));
        row("Label1", QPalette::WindowText, QColor(76, 5, 5));
        row("Label2", QPalette::WindowText, QColor(45, 1, 31));
        row("BitBtn5", QPalette::ButtonText, QColor(255, 0, 255));
        row("Label4", QPalette::WindowText, QColor(128, 0, 0));
        row("BitBtn2", QPalette::ButtonText, QColor(2, 56, 2));
        row("BitBtn3", QPalette::ButtonText, Qt::black);
        row("BitBtn4", QPalette::ButtonText, Qt::black);
        row("Label5", QPalette::WindowText, Qt::black);
        row("ComboBox1", QPalette::Text, QColor(128, 0, 128));
        row("BitBtn1", QPalette::ButtonText, Qt::black);
        row("Button5", QPalette::ButtonText, Qt::black);
        row("ListBox1", QPalette::Text, Qt::black);
        row("Edit2", QPalette::Text, QApplication::palette().color(QPalette::Text));
    }

    // The Active group is the one a focused window paints with.
    void textColours()
    {
        QFETCH(QString, name);
        QFETCH(QPalette::ColorRole, role);
        QFETCH(QColor, colour);
        const auto window = shownWindow();
        QCOMPARE(component(*window, name)->palette().color(QPalette::Active, role), colour);
    }

    // A disabled button shows its caption greyed, whatever colour its font asks for.
    void disabledCaptionsAreGreyed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Jouer, black") << QStringLiteral("BitBtn1") << QColor(Qt::black);
        QTest::newRow("Vérifier, fuchsia") << QStringLiteral("BitBtn5") << QColor(255, 0, 255);
    }

    // A tolerance of 40 lets anti-aliased edges count. No pixel near the caption colour while
    // disabled, and more than 20 once enabled, shows that the greying alone removes the colour.
    // Black Jouer means the grey must lie more than 40 away from black.
    void disabledCaptionsAreGreyed()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        const auto window = shownWindow(Screen::Play);
        QWidget *button = component(*window, name);
        QVERIFY(!button->isEnabled());
        QCOMPARE(pixelsNear(button->grab().toImage(), colour, 40), 0);
        button->setEnabled(true);
        QVERIFY(pixelsNear(button->grab().toImage(), colour, 40) > 20);
    }

    // Points are in the named component's coordinates. The outline rows pin widths: Shape2's
    // outline is black at x 0 and already blue at x 1. Shape1's navy outline covers x 0 to 2, and
    // x 3 is white.
    void colours_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("colour");
        const auto row = [](const char *title, Screen screen, const char *name, QPoint point, QColor colour) {
            QTest::newRow(title) << screen << QString::fromLatin1(name) << point << colour;
        };
        const QColor navy(0, 0, 128);
        row("window margin, top left", Screen::Selection, "client", QPoint(2, 2), QColor(249, 174, 255));
        row("window margin, bottom right", Screen::Selection, "client", QPoint(967, 592), QColor(249, 174, 255));
        row("group box frame", Screen::Selection, "GroupBox1", QPoint(0, 300), navy);
        row("group box frame, bottom", Screen::Selection, "GroupBox1", QPoint(500, 574), navy);
        row("selection panel", Screen::Selection, "Entree", QPoint(380, 300), QColor(221, 221, 255));
        row("history list", Screen::Selection, "ListBox1", QPoint(260, 400), QColor(208, 255, 207));
        row("registration field", Screen::Selection, "Edit2", QPoint(295, 17), QColor(254, 233, 253));
        row("player list entry field keeps the system's field colour", Screen::Selection, "ComboBox1",
            QPoint(240, 10), QApplication::palette().color(QPalette::Base));
        row("play area background", Screen::Play, "Shape2", QPoint(8, 300), QColor(4, 78, 246));
        row("play area outline", Screen::Play, "Shape2", QPoint(0, 300), Qt::black);
        row("play area outline is 1 pixel", Screen::Play, "Shape2", QPoint(1, 300), QColor(4, 78, 246));
        row("strip beside the selection panel", Screen::Selection, "Shape2", QPoint(0, 300), Qt::black);
        row("question frame outline", Screen::Play, "Shape1", QPoint(0, 200), navy);
        row("question frame outline, inner edge", Screen::Play, "Shape1", QPoint(2, 200), navy);
        row("question frame inside", Screen::Play, "Shape1", QPoint(3, 200), Qt::white);
        row("gauge panel", Screen::Play, "Panel2", QPoint(200, 50), QColor(4, 78, 246));
        row("end panel", Screen::End, "Fini", QPoint(20, 20), QColor(48, 170, 0));
    }

    // Grabs the whole window and maps the point into it, so the pixel is what actually shows there
    // after stacking, not what the component would paint on its own.
    void colours()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, name);
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        const auto window = shownWindow(screen);
        const QPoint at = component(*window, name)->mapTo(window.get(), point);
        QCOMPARE(window->grab().toImage().pixelColor(at).rgb(), colour.rgb());
    }

    // A button's face as the style paints it for a face colour: the gradient of a button of the same size.
    void buttonFaces_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("face");
        // Buttons without a colour of their own keep a plain button's face, not their panel's colour.
        const QColor plain = QApplication::palette().color(QPalette::Button);
        QTest::newRow("Vérifier, plain") << Screen::Play << QStringLiteral("BitBtn5") << QPoint(5, 24) << plain;
        QTest::newRow("Jouer, plain") << Screen::Selection << QStringLiteral("BitBtn1") << QPoint(8, 55) << plain;
        QTest::newRow("Inscrire, plain") << Screen::Selection << QStringLiteral("Button5") << QPoint(4, 20) << plain;
        QTest::newRow("Quitter, plain") << Screen::End << QStringLiteral("BitBtn4") << QPoint(8, 18) << plain;
    }

    void buttonFaces()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, name);
        QFETCH(QPoint, point);
        QFETCH(QColor, face);
        const auto window = shownWindow(screen);
        const QWidget *button = component(*window, name);
        QPushButton reference;
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Button, face);
        reference.setPalette(palette);
        reference.resize(button->size());
        const QColor expected = reference.grab().toImage().pixelColor(point);
        const QColor seen = window->grab().toImage().pixelColor(button->mapTo(window.get(), point));
        // A distance of up to 3 absorbs rounding in the style's gradient.
        QVERIFY2(colourDistance(seen, expected) <= 3, qPrintable(seen.name() + QStringLiteral(" for ") + expected.name()));
    }

    // The two buttons with a colour of their own show it over their whole face, inside the style's outline,
    // and grey like any other button when disabled.
    void colouredButtonFaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("face");
        QTest::newRow("Continuer, pink") << QStringLiteral("BitBtn2") << QColor(254, 182, 244);
        QTest::newRow("Autre joueur, pale cyan") << QStringLiteral("BitBtn3") << QColor(198, 247, 246);
    }

    // The face colour must reach 3 pixels in from each corner and the middle of the left side. The
    // top edge at mid-width must differ, which is the style's outline. The disabled face is then
    // compared with a disabled reference at the same left-middle point.
    void colouredButtonFaces()
    {
        QFETCH(QString, name);
        QFETCH(QColor, face);
        const auto window = shownWindow(Screen::End);
        auto *button = qobject_cast<QPushButton *>(component(*window, name));
        QVERIFY(button);
        const QImage seen = window->grab().toImage();
        const QPoint corner = button->mapTo(window.get(), QPoint(0, 0));
        const int right = button->width() - 1;
        const int bottom = button->height() - 1;
        for (const QPoint point : {QPoint(3, 3), QPoint(right - 3, 3), QPoint(3, bottom / 2), QPoint(3, bottom - 3),
                                   QPoint(right - 3, bottom - 3)})
            QCOMPARE(seen.pixelColor(corner + point).rgb(), face.rgb());
        QVERIFY(seen.pixelColor(corner + QPoint(right / 2, 0)).rgb() != face.rgb());

        button->setEnabled(false);
        // The button is grabbed on its own here, so the point is in its own coordinates, matching
        // the reference's.
        const QImage disabled = button->grab().toImage();
        QPushButton reference;
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Button, face);
        reference.setPalette(palette);
        reference.resize(button->size());
        reference.setEnabled(false);
        const QColor greyed = reference.grab().toImage().pixelColor(3, bottom / 2);
        QVERIFY(colourDistance(disabled.pixelColor(3, bottom / 2), greyed) <= 3);
    }

    // Form1's text is red (255, 0, 0) by its palette. A tolerance of 60 makes sure none of that
    // red reaches the menu bar's item texts.
    void menuBarKeepsTheSystemTextColour()
    {
        const auto window = shownWindow();
        QCOMPARE(pixelsNear(window->MainMenu1->grab().toImage(), QColor(255, 0, 0), 60), 0);
    }

    // The line width and shadow are checked only for the framed panels, since Panel2 draws no
    // frame. All three must fill their own background.
    void panels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("shadow");
        QTest::newRow("Entree, raised bevel") << QStringLiteral("Entree") << int(QFrame::Panel) << int(QFrame::Raised);
        QTest::newRow("Fini, raised bevel") << QStringLiteral("Fini") << int(QFrame::Panel) << int(QFrame::Raised);
        QTest::newRow("Panel2, no bevel") << QStringLiteral("Panel2") << int(QFrame::NoFrame) << int(QFrame::Plain);
    }

    void panels()
    {
        QFETCH(QString, name);
        QFETCH(int, shape);
        QFETCH(int, shadow);
        const auto window = shownWindow();
        const auto *panel = qobject_cast<const QFrame *>(component(*window, name));
        QVERIFY(panel);
        QCOMPARE(int(panel->frameShape()), shape);
        if (shape != QFrame::NoFrame) {
            QCOMPARE(int(panel->frameShadow()), shadow);
            QCOMPARE(panel->lineWidth(), 1);
        }
        QVERIFY(panel->autoFillBackground());
    }

    // Labels let their parent show through; the gauge paints its own ground.
    void transparency_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fillsBackground");
        for (const char *name : {"Label1", "Label2", "Label4", "Label5"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
        QTest::newRow("gauge") << QStringLiteral("gauge") << true;
    }

    // Labels must not fill their background, so their parent's colour shows behind the caption.
    // The gauge must fill it.
    void transparency()
    {
        QFETCH(QString, name);
        QFETCH(bool, fillsBackground);
        const auto window = shownWindow();
        QCOMPARE(component(*window, name)->autoFillBackground(), fillsBackground);
    }

    // Each component lies above those listed before it; windowed controls above the graphic ones.
    void stackingOrder_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("bottomToTop");
        QTest::newRow("group box") << QStringLiteral("GroupBox1")
                                   << QStringList{"Shape2", "Shape1",  "Label1", "Image1", "Commencer",
                                                  "Label2", "Panel2", "Fini",   "Entree"};
        QTest::newRow("gauge panel") << QStringLiteral("Panel2") << QStringList{"gauge", "BitBtn5"};
        QTest::newRow("end panel") << QStringLiteral("Fini")
                                   << QStringList{"Label4", "BitBtn2", "BitBtn3", "BitBtn4"};
        QTest::newRow("selection panel")
            << QStringLiteral("Entree")
            << QStringList{"Label5", "Image5", "ComboBox1", "BitBtn1", "Button5", "ListBox1", "ListBox2", "Edit2"};
    }

    // Uses the child order from childNames, which is the stacking order, so a component raised or
    // lowered differently fails here.
    void stackingOrder()
    {
        QFETCH(QString, parent);
        QFETCH(QStringList, bottomToTop);
        const auto window = shownWindow();
        QCOMPARE(childNames(component(*window, parent)), bottomToTop);
    }

    // Which component a click at a point of the group box reaches, on each screen.
    void topmostAtPoint_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("expected");
        // The middle of "Vérifier", where the gauge panel, the end panel and the selection panel overlap.
        const QPoint check(346 + 11 + 73, 449 + 24 + 24);
        const QPoint start(51 + 120, 432 + 64);
        const QPoint picture(25 + 400, 53 + 150);
        const QPoint name(39 + 10, 377 + 10);
        QTest::newRow("selection panel over the end panel and Vérifier") << Screen::Selection << check << "Entree";
        QTest::newRow("end panel over Vérifier") << Screen::End << check << "Fini";
        QTest::newRow("Vérifier once both panels are hidden") << Screen::Play << check << "BitBtn5";
        QTest::newRow("selection panel over the start picture") << Screen::Selection << start << "Entree";
        QTest::newRow("start picture over the play area") << Screen::Play << start << "Commencer";
        QTest::newRow("question picture over its frame") << Screen::Play << picture << "Image1";
        QTest::newRow("name label over the question frame") << Screen::Play << name << "Label2";
        QTest::newRow("end panel over the question picture") << Screen::End << picture << "Fini";
        QTest::newRow("strip beside the selection panel") << Screen::Selection << QPoint(2, 300) << "Shape2";
    }

    void topmostAtPoint()
    {
        QFETCH(Screen, screen);
        QFETCH(QPoint, point);
        QFETCH(QString, expected);
        const auto window = shownWindow(screen);
        // childAt returns the deepest child under the point, so a hit inside a panel is accepted
        // when the wanted panel is one of its ancestors.
        const QWidget *hit = window->GroupBox1->childAt(point);
        QVERIFY(hit);
        const QWidget *wanted = component(*window, expected);
        QVERIFY2(hit == wanted || wanted->isAncestorOf(hit), qPrintable(hit->objectName()));
    }

    // The paths fix the texts, the nesting and each item's object name. The checks after them tie
    // the top-level menus and the Affichage sub-menu to the window's named members.
    void menu()
    {
        const auto window = shownWindow();
        QStringList paths;
        collectMenu(window->MainMenu1->actions(), QString(), paths);
        QCOMPARE(paths, (QStringList{
                            QStringLiteral("Fichier ()"),
                            QStringLiteral("Fichier > Niveau précédent (MenuItem5)"),
                            QStringLiteral("Fichier > Changer de joueur (MenuItem6)"),
                            QStringLiteral("Fichier > Affichage ()"),
                            QStringLiteral("Fichier > Affichage > Normal (MenuItem9)"),
                            QStringLiteral("Fichier > Affichage > Plein écran (MenuItem8)"),
                            QStringLiteral("Fichier > Quitter (MenuItem4)"),
                            QStringLiteral("Information ()"),
                            QStringLiteral("Information > A propos ... (MenuItem2)"),
                        }));
        QCOMPARE(window->MainMenu1->actions().value(0)->menu(), window->MenuItem3);
        QCOMPARE(window->MainMenu1->actions().value(1)->menu(), window->MenuItem1);
        QCOMPARE(window->MenuItem3->actions().value(2)->menu(), window->MenuItem7);
        QCOMPARE(window->menuBar(), window->MainMenu1);
    }

    // At least the nine entries listed by the menu test must be found. Each real item must be
    // enabled, visible, not checkable, not a separator and without a shortcut.
    void menuItemsArePlain()
    {
        const auto window = shownWindow();
        const QList<QAction *> actions = window->MainMenu1->findChildren<QAction *>();
        QVERIFY(actions.size() >= 9);
        for (const QAction *action : actions) {
            if (action->text().isEmpty() && !action->isSeparator())
                continue; // a menu's own hidden action
            QVERIFY2(action->isEnabled() && action->isVisible(), qPrintable(action->text()));
            QVERIFY2(!action->isSeparator() && !action->isCheckable(), qPrintable(action->text()));
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
        }
    }

    // 620 is the 25-pixel menu bar plus the 595-pixel client area. Equal margins on opposite sides
    // show the group box is centred: 9 pixels left and right, 10 top and bottom.
    void clientAreaBelowTheMenuBar()
    {
        const auto window = shownWindow();
        QCOMPARE(window->size(), QSize(970, 620));
        QCOMPARE(window->MainMenu1->height(), 25);
        QCOMPARE(window->centralWidget()->geometry(), QRect(0, 25, 970, 595));
        const QRect box = window->GroupBox1->geometry();
        const QRect client = window->centralWidget()->rect();
        QCOMPARE(box.left() - client.left(), client.right() - box.right());
        QCOMPARE(box.top() - client.top(), client.bottom() - box.bottom());
    }

    // Focus is given only to an active window, so the test waits until the window manager
    // activates it before asking which widget holds it.
    void selectionPanelHasTheFocus()
    {
        const auto window = shownWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), window->Entree);
    }

    // Tab goes round the selection panel's controls, then the end panel's, then the gauge panel's, each
    // panel's controls in their own order, and back to the selection panel.
    void tabOrder()
    {
        const auto window = shownWindow();
        QStringList cycle;
        const QWidget *widget = window->Entree;
        do {
            if (!widget->objectName().isEmpty() && (widget->focusPolicy() & Qt::TabFocus))
                cycle.append(widget->objectName());
            widget = widget->nextInFocusChain();
        } while (widget != window->Entree);
        QCOMPARE(cycle, (QStringList{"Entree", "ComboBox1", "BitBtn1", "Button5", "ListBox1", "ListBox2", "Edit2",
                                     "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5"}));
    }
};

// QTEST_MAIN supplies main and creates the application. The moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
