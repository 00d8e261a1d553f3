#include <QDebug>
#include <QMessageBox>
#include <QTranslator>

#include "language.h"
#include "mainwindow.h"
#include "platformfonts.h"
#include "qsingleapplication.h"

namespace {

// Loads the translation of the language in the settings file; its index.
int loadStoredLanguage(QTranslator &translator)
{
    const int languageIndex = storedLanguageIndex();
    const QString file = translationFile(languageIndex);
    if (!file.isEmpty())
        translator.load(file);
    return languageIndex;
}

} // namespace

int main(int argc, char *argv[])
{
    QSingleApplication app(argc, argv);
    if (app.isRunning())
        return 0;
    installFontSubstitutions();

    if (!app.isGuarded()) {
        // Running on would let a later start become a second instance on the same mixer.
        QTranslator translator;
        loadStoredLanguage(translator);
        app.installTranslator(&translator);
        const QString failure = app.guardFailure();
        qCritical().noquote() << failure;
        QMessageBox::information(nullptr, QString(), failure);
        return 1;
    }

    MainWindow window;
    QTranslator translator;
    const int languageIndex = loadStoredLanguage(translator);
    app.installTranslator(&translator);
    window.setTranslator(&translator, languageIndex);
    QObject::connect(&app, SIGNAL(activateWindow()), &window, SLOT(activateWindow()));

    window.show();
    return app.exec();
}
