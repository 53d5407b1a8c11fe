// Starts the window in the working directory and prints what its lists hold: the player list, a line "--",
// then the hidden list; each error box shown meanwhile is answered OK and printed on a line of its own after
// "!! ", its advice left out. For tests that need the program run by another user.

#include "testsupport.h"
#include "unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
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
    QStringList boxes;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
            boxes.append(box->text().section(QStringLiteral("\n\n"), 0, 0));
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start();
    const TestForm1 window;
    for (int index = 0; index < window.ComboBox1->count(); ++index)
        printLine(window.ComboBox1->itemText(index));
    printLine(QStringLiteral("--"));
    for (int row = 0; row < window.ListBox2->count(); ++row)
        printLine(window.ListBox2->item(row)->text());
    for (const QString &box : std::as_const(boxes))
        printLine(QStringLiteral("!! ") + box);
    return 0;
}
