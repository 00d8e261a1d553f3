#ifndef BENCHAPPLICATION_H
#define BENCHAPPLICATION_H

// The application of the benchmarks that build the program's windows: headless
// unless a platform is chosen, with the forms' fonts mapped as the program
// maps them, and without the program's debug lines and the style sheet
// parser's warnings about the forms' colours (anything worse is printed).

#include <QApplication>

#include <cstdio>

#include "platformfonts.h"

class BenchApplication : public QApplication
{
public:
    BenchApplication(int &argc, char **argv) : QApplication(headless(argc), argv)
    {
        installFontSubstitutions();
        if (qEnvironmentVariableIsEmpty("BENCH_VERBOSE"))
            qInstallMessageHandler(seriousOnly);
    }

private:
    static int &headless(int &argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
    static void seriousOnly(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }
};

#endif // BENCHAPPLICATION_H
