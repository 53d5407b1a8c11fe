#pragma once

#include <QString>

class QWidget;

// A modal message to the pupil, with one OK button.
void showMessage(QWidget *parent, const QString &text);

// The text of the error box: the error's message, ended by a full stop, and what the two buttons do.
QString errorBoxText(const QString &message);

// Shows the error box; true when the user chose OK (go on), false for Cancel (end the program).
bool showErrorBox(QWidget *parent, const QString &message);
