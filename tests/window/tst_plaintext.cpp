// Names and file texts are shown as typed wherever the pupil sees them: in the lists, the labels, the window's
// caption and the message boxes, markup and all.

#include "messages.h"
#include "playerfile.h"
#include "texts.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// What a box shows, read from its own label.
struct ShownBox
{
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

ShownBox shownBox()
{
    const auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    const auto *label = box ? box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")) : nullptr;
    if (!label)
        return {};
    return {label->text(), label->textFormat()};
}

// The caption as the window system is given it.
QString shownCaption(const TestForm1 &window)
{
    return window.windowHandle() ? window.windowHandle()->title() : QString();
}

// A label shows all of a plain text when its width holds the text's widest line.
bool showsWhole(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString &line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return label->width() >= widest;
}

} // namespace

class PlainTextTest : public QObject
{
    Q_OBJECT

private slots:
    void markupIsShownAsTyped_data()
    {
        // A name holds no "/", so it opens tags without closing them; a file's text may do both.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("fileText");
        QTest::newRow("underline") << QStringLiteral("<u>x") << QByteArray("<u>5-3-09 -> Niveau 3 : 12 points.");
        QTest::newRow("bold") << QStringLiteral("<b>Zoe<br>") << QByteArray("<b>gras</b>");
        QTest::newRow("picture") << QStringLiteral("<img src=logo.png>")
                                 << QByteArray("<img src=/usr/share/pixmaps/debian-logo.png>");
        QTest::newRow("entity") << QStringLiteral("&amp;") << QByteArray("&amp; &lt;b&gt; &#65;");
        QTest::newRow("link") << QStringLiteral("<a href=\"x\">lien") << QByteArray("<a href=\"x\">lien</a>");
        QTest::newRow("heading") << QStringLiteral("<h1>") + QString(60, QLatin1Char('H'))
                                 << QByteArray("<h1>titre</h1>");
        QTest::newRow("a CR") << QStringLiteral("Zoe\r<i>Lou") << QByteArray("<i>penché\t</i>");
        QTest::newRow("modified mark") << QStringLiteral("Zoe[*]") << QByteArray("[*] [*][*]");
    }

    void markupIsShownAsTyped()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, fileText);
        TemporaryWorkDir dir;
        QVERIFY(QDir().mkpath(dir.playerFolder()));
        writeBytes(dir.playerFolder() + name,
                   "Ton niveau :\n3\nTes r\xc3\xa9sultats :\n" + fileText + "\n");
        const QString damaged = name + QStringLiteral("!");
        writeBytes(dir.playerFolder() + damaged, "Ton niveau :\n" + fileText + "\n");
        const auto window = createShownWindow();
        QVERIFY(itemTexts(window->ComboBox1).contains(name));

        // The damaged file's box quotes its name and its level line as they are.
        MessageBoxWatcher watcher;
        ShownBox box;
        watcher.onOpen = [&box] { box = shownBox(); };
        window->ComboBox1->setEditText(damaged);
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
        QCOMPARE(box.format, Qt::PlainText);
        QVERIFY2(box.text.contains(QStringLiteral("« ") + playerfile::excerpt(fileText) + QStringLiteral(" »")),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(displayText(QStringLiteral("« ./Eleves/TRLN1/") + damaged + QStringLiteral(" »"))),
                 qPrintable(box.text));

        window->ComboBox1->setEditText(name);
        QCOMPARE(itemTexts(window->ListBox1).value(3), QString::fromUtf8(fileText));
        QCOMPARE(shownCaption(*window),
                 QStringLiteral(" Minuvelle. Tu es ") + name + QStringLiteral(" et tu joues au niveau 3."));

        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        QVERIFY(window->Entree->isHidden());
        const QString caption = QStringLiteral("Tu es ") + name + QStringLiteral(", et tu joues au niveau 3.");
        QCOMPARE(window->Label2->caption(), caption);
        QCOMPARE(window->Label2->text(), displayText(caption));
        QCOMPARE(window->Label2->textFormat(), Qt::PlainText);
        QVERIFY2(showsWhole(window->Label2), qPrintable(QString::number(window->Label2->width())));
        QCOMPARE(shownCaption(*window), QStringLiteral(" Trouver le résultat d'une somme. Tu es ") + name +
                                            QStringLiteral(" et tu joues au niveau 3."));
    }

    // Every label and box of the program shows its text as plain text, whatever it holds.
    void everyLabelAndBoxIsPlain()
    {
        TemporaryWorkDir dir;
        const auto window = createShownWindow();
        for (const Label *label : window->findChildren<Label *>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        MessageBoxWatcher watcher;
        QList<Qt::TextFormat> formats;
        watcher.onOpen = [&formats] { formats.append(shownBox().format); };
        window->MenuItem2->trigger();
        showMessage(window.get(), QStringLiteral("<b>gras</b>"));
        showErrorBox(window.get(), QStringLiteral("<b>gras</b>"));
        QCOMPARE(watcher.objectNames(),
                 (QStringList{QStringLiteral("messageBox"), QStringLiteral("messageBox"), QStringLiteral("errorBox")}));
        QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText, Qt::PlainText}));
        QCOMPARE(watcher.texts().value(1), QStringLiteral("<b>gras</b>"));
    }
};

QTEST_MAIN(PlainTextTest)
#include "tst_plaintext.moc"
