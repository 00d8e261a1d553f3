#include <QTranslator>

#include "language.h"
#include "mainwindow.h"
#include "platformfonts.h"
#include "qsingleapplication.h"

int main(int argc, char *argv[])
{
    QSingleApplication app(argc, argv);
    if (app.isRunning())
        return 0;
    installFontSubstitutions();

    MainWindow window;
    const int languageIndex = storedLanguageIndex();
    QTranslator translator;
    const QString file = translationFile(languageIndex);
    if (!file.isEmpty())
        translator.load(file);
    app.installTranslator(&translator);
    window.setTranslator(&translator, languageIndex);
    QObject::connect(&app, SIGNAL(activateWindow()), &window, SLOT(activateWindow()));

    window.show();
    return app.exec();
}
