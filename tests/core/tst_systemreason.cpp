// The reason the error box gives for a failed system call: our French text for the errors a school meets,
// whatever the locale, the system's own for the others, and Qt's texts read back to the error behind them.

#include "systemreason.h"

#include <QTest>
#include <cerrno>
#include <clocale>
#include <cstring>

namespace {

QString systemText(int errorCode)
{
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

// The C library's messages in the C locale, English, for the life of the object.
class MessagesInTheCLocale
{
public:
    MessagesInTheCLocale() : m_previous(std::setlocale(LC_MESSAGES, nullptr)) { std::setlocale(LC_MESSAGES, "C"); }
    ~MessagesInTheCLocale() { std::setlocale(LC_MESSAGES, m_previous.constData()); }

private:
    QByteArray m_previous;
};

} // namespace

class SystemReasonTest : public QObject
{
    Q_OBJECT

private slots:
    void reason_data()
    {
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("il n'y a plus de place sur le disque");
        QTest::newRow("EDQUOT") << EDQUOT << QStringLiteral("le quota de ce compte sur le disque est dépassé");
        QTest::newRow("EROFS") << EROFS << QStringLiteral("le disque est en lecture seule");
        QTest::newRow("EACCES") << EACCES << QStringLiteral("l'accès est refusé (droits insuffisants)");
        QTest::newRow("EPERM") << EPERM << QStringLiteral("l'accès est refusé (droits insuffisants)");
        QTest::newRow("ENOTDIR") << ENOTDIR << QStringLiteral("un élément du chemin n'est pas un dossier");
        QTest::newRow("EISDIR") << EISDIR << QStringLiteral("c'est un dossier et non un fichier");
        QTest::newRow("ELOOP") << ELOOP << QStringLiteral("trop de liens symboliques (une boucle de liens ?)");
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << QStringLiteral("le nom est trop long");
        QTest::newRow("ENOENT") << ENOENT << QStringLiteral("ce fichier ou ce dossier n'existe pas");
        QTest::newRow("EIO") << EIO << QStringLiteral("erreur d'entrée-sortie sur le disque");
        QTest::newRow("EBUSY keeps the system's text") << EBUSY << QString();
        QTest::newRow("EMFILE keeps the system's text") << EMFILE << QString();
    }

    // The table holds in the C locale, whose system texts are English.
    void reason()
    {
        QFETCH(int, errorCode);
        QFETCH(QString, reason);
        const MessagesInTheCLocale english;
        QCOMPARE(systemReason(errorCode), reason.isNull() ? systemText(errorCode) : reason);
    }

    // Qt words a failure with the system's text for errno: ours takes its place, and only when errno is indeed
    // the failure behind the text.
    void reasonOfAQtText_data()
    {
        QTest::addColumn<QString>("qtText");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QString>("reason");
        const MessagesInTheCLocale english;
        QTest::newRow("the system's text alone") << systemText(ENOSPC) << ENOSPC
                                                 << QStringLiteral("il n'y a plus de place sur le disque");
        QTest::newRow("the system's text behind Qt's words")
            << QStringLiteral("Cannot create ./Eleves/TRLN1/.../Anna for output: ") + systemText(EROFS) << EROFS
            << QStringLiteral("le disque est en lecture seule");
        QTest::newRow("errno of another call") << systemText(EACCES) << ENOENT << systemText(EACCES);
        QTest::newRow("no errno") << QStringLiteral("Unknown error") << 0 << QStringLiteral("Unknown error");
        QTest::newRow("an error with no text of ours") << systemText(EBUSY) << EBUSY << systemText(EBUSY);
    }

    void reasonOfAQtText()
    {
        QFETCH(QString, qtText);
        QFETCH(int, errorCode);
        QFETCH(QString, reason);
        const MessagesInTheCLocale english;
        QCOMPARE(systemReason(qtText, errorCode), reason);
    }
};

QTEST_GUILESS_MAIN(SystemReasonTest)
#include "tst_systemreason.moc"
