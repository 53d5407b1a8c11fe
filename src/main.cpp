#include "unit1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    TForm1 Form1;
    // exit() rather than quit(): "Quitter" ends the program without the window's close handler saving again.
    QObject::connect(&Form1, &TForm1::terminateRequested, &application, [] { QCoreApplication::exit(0); });
    Form1.show();
    return application.exec();
}
