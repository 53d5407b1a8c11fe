#pragma once

#include <QString>

// Why a system call failed, as the pupil's teacher reads it: the program's own French text for the errors a
// school meets (no space, a read-only disk, permission, not a folder, a folder, a link loop, a name too long, no
// such file, an input/output error), whatever the locale; the system's own text for any other.
QString systemReason(int errorCode);

// The reason behind a text that Qt gave for a failed call, when errorCode is the error that the call left: Qt
// words it with the system's text, which then gives way to ours. A text that does not hold the system's text
// for errorCode (the code came from another call) is kept as it is.
QString systemReason(const QString &qtText, int errorCode);
