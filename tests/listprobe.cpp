// Starts the window in the working directory and prints what its lists hold: the player list, a line "--",
// then the hidden list. For tests that need the program run by another user.

#include "unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <cstdio>

namespace {

void printLine(const QString &text)
{
    std::puts(text.toUtf8().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const TForm1 window;
    for (int index = 0; index < window.ComboBox1->count(); ++index)
        printLine(window.ComboBox1->itemText(index));
    printLine(QStringLiteral("--"));
    for (int row = 0; row < window.ListBox2->count(); ++row)
        printLine(window.ListBox2->item(row)->text());
    return 0;
}
