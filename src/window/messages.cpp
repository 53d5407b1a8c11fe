#include "messages.h"

#include "texts.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Without a window manager nothing is active once a box closes, and the pupil's next key would go to whatever
// lies under the pointer: the window asks for the keyboard back itself.
int execAndReturnKeyboard(QMessageBox &box, QWidget *parent)
{
    const int answer = box.exec();
    if (parent)
        parent->window()->activateWindow();
    return answer;
}

} // namespace

void showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, programName, displayText(text), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setTextFormat(Qt::PlainText);
    execAndReturnKeyboard(box, parent);
}

QString errorBoxText(const QString &message)
{
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text + QStringLiteral("\n\nCliquez sur OK pour ignorer l'erreur et continuer, "
                                 "ou sur Annuler pour arrêter le programme.");
}

bool showErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, programName, errorBoxText(displayText(message)),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("errorBox"));
    // The message may quote a name or a file's text: shown as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
    box.setDefaultButton(QMessageBox::Ok);
    return execAndReturnKeyboard(box, parent) == QMessageBox::Ok;
}
