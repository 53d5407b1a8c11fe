#include "unit1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QThreadPool>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Qt splits a large fill or image conversion across its thread pool and waits for it. The window's pictures
    // are too small to gain from that, and every extra thread costs its start, its memory and a wait for a CPU on
    // a busy machine: one helper thread takes the pieces in turn.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // Qt's own words in the boxes and in the reasons of file errors, in the pupil's language.
    QTranslator qtWords;
    if (qtWords.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtWords);
    TForm1 Form1;
    // The window has read the icon already: the application shows the same on any window of its own.
    QApplication::setWindowIcon(Form1.windowIcon());
    // exit() rather than quit(): "Quitter" ends the program without the window's close handler saving again.
    QObject::connect(&Form1, &TForm1::terminateRequested, &application, [] { QCoreApplication::exit(0); });
    Form1.show();
    return application.exec();
}
