// Start-up and channel switching of the pages, printed as figures.
//
// Start-up: the time from starting a process to its window being exposed, for
// the program's main window with all its pages and for a minimal Qt Widgets
// window, measured alternately in one run (the same machine load for both).
// Channel switch: a channel page's setChannel with the graph, for each page
// kind, alone and with the repaint that follows.
//
// Usage: bench_pages            (runs everything; needs no display: offscreen)
//        bench_pages --program | --minimal   (one start-up, used by the run)

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "language.h"
#include "mainview.h"
#include "mainwindow.h"
#include "mixermodel.h"

#include "../benchapplication.h"

namespace {

constexpr int kStarts = 15;
constexpr int kSwitches = 200;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One start-up in this process: build, show, wait until exposed, report.
int startOnce(bool program)
{
    QWidget *window;
    if (program) {
        auto *main = new MainWindow;
        auto *translator = new QTranslator(qApp);
        translator->load(translationFile(storedLanguageIndex()));
        QCoreApplication::installTranslator(translator);
        main->setTranslator(translator, storedLanguageIndex());
        window = main;
    } else {
        window = new QLabel(QStringLiteral("Ostrell"));
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    std::puts("shown");
    std::fflush(stdout);
    return 0;
}

// Milliseconds from starting the process to its "shown".
double timedStart(const QString &mode, const QString &dir)
{
    QProcess child;
    child.setWorkingDirectory(dir);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {mode});
    while (child.waitForReadyRead(10000)) {
        if (child.readAll().contains("shown"))
            break;
    }
    const double ms = timer.nsecsElapsed() / 1.0e6;
    child.waitForFinished(10000);
    return ms;
}

void benchStartUp()
{
    QTemporaryDir dir;   // the program's settings file lands here
    QDir(dir.path()).mkpath(QStringLiteral("translations"));
    std::vector<double> program, minimal;
    for (int i = 0; i < kStarts; ++i) {
        minimal.push_back(timedStart(QStringLiteral("--minimal"), dir.path()));
        program.push_back(timedStart(QStringLiteral("--program"), dir.path()));
    }
    const double p = median(program), m = median(minimal);
    std::printf("start-up to a shown window (median of %d): program %.1f ms, minimal window %.1f ms,"
                " ratio %.2f (goal < 2)\n", kStarts, p, m, p / m);
}

void benchSwitches()
{
    setModelStartValues();
    MainView view;
    view.resize(1200, 700);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        std::puts("the window was not exposed");
    struct Kind { const char *name; int a, b; };
    const Kind kinds[] = {{"mono input", 0, 1}, {"stereo input", 6, 7}, {"digital input", 8, 8},
                          {"effect return", 9, 10}, {"AUX bus", 11, 12}, {"main output", 15, 15}};
    for (const Kind &k : kinds) {
        view.showChannel(k.a);
        QCoreApplication::processEvents();
        std::vector<double> alone, painted;
        QElapsedTimer timer;
        for (int i = 0; i < kSwitches; ++i) {
            const int ch = i % 2 ? k.a : k.b;
            timer.start();
            view.showChannel(ch);
            alone.push_back(timer.nsecsElapsed() / 1.0e6);
            QCoreApplication::processEvents();   // the paint of what changed
            painted.push_back(timer.nsecsElapsed() / 1.0e6);
        }
        std::printf("showing a %-13s channel: %.2f ms, with the repaint %.2f ms "
                    "(median of %d; goal <= 5 ms)\n", k.name, median(alone), median(painted),
                    kSwitches);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // On the display if there is one, as a user starts it; else offscreen.
    // The timed starts inherit the choice.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    BenchApplication app(argc, argv);
    if (argc > 1)
        return startOnce(qstrcmp(argv[1], "--program") == 0);
    benchStartUp();
    benchSwitches();
    return 0;
}
