// Starts the window in the working directory and prints what its lists hold: the player list, a line "--",
// then the hidden list; each error box shown meanwhile is answered OK and printed on a line of its own after
// "!! ", its advice left out. For tests that need the program run by another user.

#include "testsupport.h"
#include "unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    MessageBoxWatcher watcher;
    const TestForm1 window;
    QStringList lines = itemTexts(window.ComboBox1);
    lines.append(QStringLiteral("--"));
    lines += itemTexts(window.ListBox2);
    for (const QString &box : watcher.texts())
        lines.append(QStringLiteral("!! ") + box.section(QStringLiteral("\n\n"), 0, 0));
    for (const QString &line : std::as_const(lines))
        std::puts(line.toUtf8().constData());
    return 0;
}
