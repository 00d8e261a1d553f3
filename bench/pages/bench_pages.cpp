// Start-up, opening the channel pages and channel switching, printed as figures.
//
// Start-up: the time from starting a process to the end of its window's first
// paint, for the program's main window with all its pages and for a minimal Qt
// Widgets window, measured alternately in one run (the same machine load for both).
// Opening a page: in a process of its own per sample, the program's window as
// it starts on the all-channels page; a click on a strip's enter button, timed
// until the channel page is painted. The first open comes a quarter of a
// second or a second after the window's first paint; the later opens follow a
// return to the all-channels page. Printed beside: the longest time one event
// held the event loop in the second after the first paint, while the pages
// are readied.
// Building a form: in a process of its own per sample, one channel page's form
// built right after the window's first paint, before the background building
// reaches it.
// Channel switch: a channel page's setChannel with the graph, for each page
// kind, alone and with the repaint that follows.
//
// Usage: bench_pages            (runs everything; on the display in DISPLAY, else offscreen)
//        bench_pages --program | --minimal   (one start-up, used by the run)
//        bench_pages --open CHANNEL WAIT_MS  (one page's opens, used by the run)
//        bench_pages --build CHANNEL          (one form's build, used by the run)

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "channelpage.h"
#include "language.h"
#include "mainview.h"
#include "mainwindow.h"
#include "mixermodel.h"

#include "clockedapplication.h"

namespace {

constexpr int kStarts = 15;
constexpr int kOpenStarts = 5;
constexpr int kLaterOpens = 9;
constexpr int kQuickMs = 250;     // a quick user's first click
constexpr int kMomentMs = 1000;
constexpr int kSwitches = 200;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

ClockedApplication *app() { return static_cast<ClockedApplication *>(qApp); }

// The program's main window as the program starts it, translation installed.
QWidget *programWindow()
{
    auto *main = new MainWindow;
    auto *translator = new QTranslator(qApp);
    translator->load(translationFile(storedLanguageIndex()));
    QCoreApplication::installTranslator(translator);
    main->setTranslator(translator, storedLanguageIndex());
    return main;
}

// Shows the window and returns at the end of its first paint.
bool showAndPaint(QWidget *window)
{
    app()->watch(window);
    window->show();
    QElapsedTimer timer;
    timer.start();
    while (!app()->painted() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return app()->painted();
}

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One start-up in this process: build, show, report at the end of the first paint.
int startOnce(bool program)
{
    QWidget *window = program ? programWindow() : new QLabel(QStringLiteral("Ostrell"));
    if (!showAndPaint(window))
        return 1;
    std::puts("shown");
    std::fflush(stdout);
    return 0;
}

// Notes a widget's paint.
class PaintSpy : public QObject
{
public:
    explicit PaintSpy(QWidget *widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

struct KindUnderTest
{
    const char *name;
    int channel;
    int other;                 // a second channel of the page to switch to, or the same
    const char *enterButton;   // on the all-channels page
    const char *pageClass;
};

const KindUnderTest pageKinds[] = {
    {"mono input", 0, 1, "toolButton_enter_CH1", "InputView"},
    {"stereo input", 6, 7, "toolButton_enter_ST1", "StereoView"},
    {"digital input", 8, 8, "toolButton_enter_digital", "DigitalView"},
    {"effect return", 9, 10, "toolButton_enter_EFF1", "EFF_View"},
    {"AUX bus", 11, 12, "toolButton_enter_AUX1", "OutputView"},
    {"main output", 15, 15, "toolButton_enter_Main", "MainOutputView"},
};

const KindUnderTest &kindOf(int channel)
{
    for (const KindUnderTest &k : pageKinds) {
        if (k.channel == channel)
            return k;
    }
    return pageKinds[0];
}

QWidget *childOfClass(const QWidget *parent, const char *className)
{
    for (QWidget *w : parent->findChildren<QWidget *>()) {
        if (qstrcmp(w->metaObject()->className(), className) == 0)
            return w;
    }
    return nullptr;
}

// Milliseconds from a click on the enter button until the page is painted.
double timedOpen(QAbstractButton *enter, QWidget *page)
{
    PaintSpy spy(page);
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(enter, Qt::LeftButton);
    while (!spy.painted && timer.elapsed() < 10000)
        QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1.0e6;
}

// The opens of one page kind in this process; prints the first open, the
// median of the later ones and the longest stall before the first.
int openOnce(int channel, int waitMs)
{
    const KindUnderTest &kind = kindOf(channel);
    QWidget *window = programWindow();
    if (!showAndPaint(window))
        return 1;
    runEventLoop(waitMs);
    const double stall = app()->longestStallMs();
    auto *enter = window->findChild<QAbstractButton *>(QLatin1String(kind.enterButton));
    auto *overview = window->findChild<QAction *>(QStringLiteral("action_Select"));
    QWidget *page = childOfClass(window, kind.pageClass);
    if (!enter || !overview || !page)
        return 1;
    const double first = timedOpen(enter, page);
    std::vector<double> later;
    for (int i = 0; i < kLaterOpens; ++i) {
        overview->trigger();
        runEventLoop(50);
        later.push_back(timedOpen(enter, page));
    }
    std::printf("%.3f %.3f %.3f\n", first, median(later), stall);
    return 0;
}

// The build of one page kind's form in this process; prints its milliseconds.
int buildOnce(int channel)
{
    QWidget *window = programWindow();
    if (!showAndPaint(window))
        return 1;
    auto *page = static_cast<ChannelPage *>(childOfClass(window, kindOf(channel).pageClass));
    if (!page || page->hasForm())
        return 1;
    QElapsedTimer timer;
    timer.start();
    page->ensureForm();
    std::printf("%.3f\n", timer.nsecsElapsed() / 1.0e6);
    return 0;
}

QString runDir()
{
    static QTemporaryDir dir;   // the program's settings file lands here
    QDir(dir.path()).mkpath(QStringLiteral("translations"));
    return dir.path();
}

// Milliseconds from starting the process to its "shown".
double timedStart(const QString &mode)
{
    QProcess child;
    child.setWorkingDirectory(runDir());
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
    std::vector<double> program, minimal;
    for (int i = 0; i < kStarts; ++i) {
        minimal.push_back(timedStart(QStringLiteral("--minimal")));
        program.push_back(timedStart(QStringLiteral("--program")));
    }
    const double p = median(program), m = median(minimal);
    std::printf("start-up to the end of the first paint (median of %d): program %.1f ms, "
                "minimal window %.1f ms, ratio %.2f (goal < 2)\n", kStarts, p, m, p / m);
}

struct Opens
{
    std::vector<double> first, later, stall;
};

Opens timedOpens(int channel, int waitMs)
{
    Opens opens;
    for (int i = 0; i < kOpenStarts; ++i) {
        QProcess child;
        child.setWorkingDirectory(runDir());
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--open"), QString::number(channel), QString::number(waitMs)});
        child.waitForFinished(30000);
        double first = 0, later = 0, stall = 0;
        if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lf",
                        &first, &later, &stall) != 3) {
            std::printf("  the opening of channel %d failed\n", channel);
            continue;
        }
        opens.first.push_back(first);
        opens.later.push_back(later);
        opens.stall.push_back(stall);
    }
    return opens;
}

void benchOpens()
{
    std::printf("opening a channel page from the all-channels page, until painted "
                "(medians of %d starts; goal: first open <= 50 ms, and a second after\n"
                "start-up no longer than a later open):\n", kOpenStarts);
    std::vector<double> stalls;
    for (const KindUnderTest &k : pageKinds) {
        const Opens quick = timedOpens(k.channel, kQuickMs);
        const Opens moment = timedOpens(k.channel, kMomentMs);
        if (quick.first.empty() || moment.first.empty())
            continue;
        std::vector<double> later = quick.later;
        later.insert(later.end(), moment.later.begin(), moment.later.end());
        std::printf("  %-13s first open %5.1f ms 0.25 s after the first paint, %5.1f ms 1 s "
                    "after; later opens %5.1f ms\n", k.name, median(quick.first),
                    median(moment.first), median(later));
        stalls.insert(stalls.end(), moment.stall.begin(), moment.stall.end());
    }
    if (!stalls.empty())
        std::printf("longest event-loop stall in the second after the first paint: median of "
                    "%zu starts %.1f ms, worst %.1f ms\n", stalls.size(), median(stalls),
                    *std::max_element(stalls.begin(), stalls.end()));
}

void benchBuilds()
{
    std::printf("building a channel page's form right after start-up (median of %d starts):\n",
                kOpenStarts);
    for (const KindUnderTest &k : pageKinds) {
        std::vector<double> ms;
        for (int i = 0; i < kOpenStarts; ++i) {
            QProcess child;
            child.setWorkingDirectory(runDir());
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--build"), QString::number(k.channel)});
            child.waitForFinished(30000);
            double built = 0;
            if (std::sscanf(child.readAllStandardOutput().constData(), "%lf", &built) == 1)
                ms.push_back(built);
        }
        if (ms.empty())
            std::printf("  the build of the %s form failed\n", k.name);
        else
            std::printf("  %-13s %5.1f ms\n", k.name, median(ms));
    }
}

void benchSwitches()
{
    setModelStartValues();
    MainView view;
    view.resize(1200, 700);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        std::puts("the window was not exposed");
    for (const KindUnderTest &k : pageKinds) {
        view.showChannel(k.channel);
        QCoreApplication::processEvents();
        std::vector<double> alone, painted;
        QElapsedTimer timer;
        for (int i = 0; i < kSwitches; ++i) {
            const int ch = i % 2 ? k.channel : k.other;
            timer.start();
            view.showChannel(ch);
            alone.push_back(timer.nsecsElapsed() / 1.0e6);
            QCoreApplication::processEvents();   // the paint of what changed
            painted.push_back(timer.nsecsElapsed() / 1.0e6);
        }
        std::printf("showing a channel, %-13s: %.2f ms, with the repaint %.2f ms "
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
    ClockedApplication app(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--open") == 0)
        return openOnce(atoi(argv[2]), atoi(argv[3]));
    if (argc > 2 && qstrcmp(argv[1], "--build") == 0)
        return buildOnce(atoi(argv[2]));
    if (argc > 1)
        return startOnce(qstrcmp(argv[1], "--program") == 0);
    benchStartUp();
    benchOpens();
    benchBuilds();
    benchSwitches();
    return 0;
}
