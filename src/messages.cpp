/*
 * Shows the program's message boxes, each titled with the program name. Text is first turned from
 * CR line ends into LF ones. The error box adds a closing full stop if the text lacks one, then
 * the choice to continue or stop, and it reports true only for OK.
 */
#include "messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
const QString boxTitle = QStringLiteral("Tirelune");
}

QString displayText(const QString &text)
{
    QString shown = text;
    // CR LF is replaced first, so that it becomes one LF and not two breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, boxTitle, displayText(text), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

QString errorBoxText(const QString &message)
{
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    // "Disque plein" gains a full stop before the blank line, and "Fin." is left as it is.
    return text + QStringLiteral("\n\nCliquez sur OK pour ignorer l'erreur et continuer, "
                                 "ou sur Annuler pour arrêter le programme.");
}

bool showErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, boxTitle, errorBoxText(displayText(message)),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("errorBox"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
    // OK is the default button, so pressing Enter ignores the error and continues.
    box.setDefaultButton(QMessageBox::Ok);
    // Closing the box by Escape or the title bar does not return Ok, so it counts as stopping.
    return box.exec() == QMessageBox::Ok;
}
