#pragma once

#include <QString>

// The program joins the lines of its texts with a single CR; Qt's widgets break lines only at LF, so this is
// the text as a widget must be given it.
QString displayText(const QString &text);
