#include <QApplication>
#include <QMainWindow>

#include "platformfonts.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installFontSubstitutions();
    QMainWindow window;
    window.show();
    return app.exec();
}
