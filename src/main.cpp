#include "unit1.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Qt's own words in the boxes and in the reasons of file errors, in the pupil's language.
    QTranslator qtWords;
    if (qtWords.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtWords);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    TForm1 Form1;
    // exit() rather than quit(): "Quitter" ends the program without the window's close handler saving again.
    QObject::connect(&Form1, &TForm1::terminateRequested, &application, [] { QCoreApplication::exit(0); });
    Form1.show();
    return application.exec();
}
