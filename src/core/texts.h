#pragma once

#include <QString>

// Texts the window shows in more than one place.
inline const QString programName = QStringLiteral("Tirelune");
inline const QString listPrompt = QStringLiteral("Qui joue ?");
inline const QString registrationHint = QStringLiteral("Inscrire nouveau joueur ici.");

// The program joins the lines of its texts with a single CR; Qt's widgets break lines only at LF, so this is
// the text as a widget must be given it.
QString displayText(const QString &text);
