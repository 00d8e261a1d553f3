// Level meters under a flood of level reports: the real main window against
// the fake mixer over 127.0.0.1, which runs in a thread of its own. At
// 1,000 and at 10,000 reports per second it prints the program's CPU time per
// report (the whole process less the fake mixer's thread) over one 10 s run,
// and the longest gap of the window's event loop over a second 10 s run with a
// 5 ms probe timer (apart, so the probe's own cost stays out of the CPU
// figure); then how long a Disconnect under the flood takes to reach the device.
// Usage: bench_meters [seconds per run]   (default 10)

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

#include "benchapplication.h"
#include "ch340ports.h"
#include "commandframe.h"
#include "fakemixer.h"
#include "mainwindow.h"
#include "workdir.h"

namespace {

// CPU time of the process's thread with this name (from /proc), 0 if none.
double namedThreadCpuMs(const QByteArray &name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        // The fields after the name in parentheses; utime and stime are fields 14 and 15.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
        return ticks * 1000 / sysconf(_SC_CLK_TCK);
    }
    return 0;
}

qint64 cpuNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Runs the GUI thread's event loop for `ms` or until done() (asked every
// 10 ms). With probing it returns the longest gap between two ticks of a 5 ms
// timer, otherwise 0.
double runEventLoop(int ms, bool probing, const std::function<bool()> &done = nullptr)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    if (done)
        check.start(10);
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = qMax(longest, clock.nsecsElapsed() - last);
        last = clock.nsecsElapsed();
    });
    if (probing)
        probe.start(5);
    loop.exec();
    if (probing)
        longest = qMax(longest, clock.nsecsElapsed() - last);
    return longest / 1.0e6;
}

struct Phase
{
    double programCpuMs = 0;
    double guiCpuMs = 0;
    double linkCpuMs = 0;
    qint64 reports = 0;
    double longestGapMs = 0;
};

Phase flood(FakeMixer &mixer, int rate, int ms, bool probing)
{
    const qint64 process0 = cpuNs(CLOCK_PROCESS_CPUTIME_ID);
    const qint64 gui0 = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    const double mixer0 = namedThreadCpuMs("fake-mixer");
    const double link0 = namedThreadCpuMs("CommunicationTh");
    mixer.setLevelFlood(rate);
    Phase p;
    p.longestGapMs = runEventLoop(ms, probing);
    mixer.setLevelFlood(0);
    p.reports = rate > 0 ? mixer.floodReportsSent() : 0;
    const double mixerMs = namedThreadCpuMs("fake-mixer") - mixer0;
    p.programCpuMs = (cpuNs(CLOCK_PROCESS_CPUTIME_ID) - process0) / 1.0e6 - mixerMs;
    p.guiCpuMs = (cpuNs(CLOCK_THREAD_CPUTIME_ID) - gui0) / 1.0e6;
    p.linkCpuMs = namedThreadCpuMs("CommunicationTh") - link0;
    runEventLoop(500, false);   // let the last reads drain before the next run
    return p;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    const int seconds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 10;

    FakeMixer mixer;
    mixer.setDumpSplit(3, 300);   // a dump over three reads: the window is not locked
    TemporaryWorkDir dir;
    if (!mixer.listen() || !dir.isValid() || !dir.pointLinkAt(mixer.port())) {
        std::printf("cannot set up the fake mixer on 127.0.0.1\n");
        return 1;
    }

    MainWindow window;
    window.show();
    auto action = [&](const char *name) { return window.findChild<QAction *>(QLatin1String(name)); };
    const QByteArray syncDone =
        makeFrame(ParamType::SystemCommand, SystemCommand::SyncDone, SystemCommand::SyncArg);
    // The box saying the device is connected is answered as soon as it opens.
    bool connected = false;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->done(QMessageBox::Ok);
            connected = true;
        }
    });
    answerer.start(10);
    action("action_C")->trigger();
    runEventLoop(10000, false, [&] { return connected; });
    answerer.stop();
    if (!connected || !mixer.frames().contains(syncDone)) {
        std::printf("the session did not start\n");
        return 1;
    }
    mixer.sendLevels(0, 0);   // a running mixer reports at once
    runEventLoop(500, false);

    std::printf("Level meters, real main window against the fake mixer, %s platform\n",
                qPrintable(QGuiApplication::platformName()));
    const Phase idle = flood(mixer, 0, 3000, false);
    std::printf("  idle: program CPU %.2f ms per s\n", idle.programCpuMs / 3);

    struct Run {
        const char *page;
        const char *action;
        int rate;
    };
    const Run runs[] = {
        {"all-channels page", "action_Select", 1000},
        {"all-channels page", "action_Select", 10000},
        {"parameter page", "action_Param", 10000},
    };
    bool met = true;
    for (const Run &run : runs) {
        action(run.action)->trigger();
        runEventLoop(200, false);
        const Phase cpu = flood(mixer, run.rate, seconds * 1000, false);
        const Phase gaps = flood(mixer, run.rate, seconds * 1000, true);
        const double reports = qMax<qint64>(1, cpu.reports);
        const double perReportUs = cpu.programCpuMs * 1000 / reports;
        const bool ok = perReportUs <= 20 && gaps.longestGapMs <= 50;
        met = met && ok;
        std::printf("  %5d reports/s for %d s on the %s: %lld reports\n", run.rate, seconds,
                    run.page, cpu.reports);
        std::printf("      CPU per report %.2f us (goal <= 20 us): GUI thread %.2f us,"
                    " link thread %.2f us\n", perReportUs, cpu.guiCpuMs * 1000 / reports,
                    cpu.linkCpuMs * 1000 / reports);
        std::printf("      longest event-loop gap %.1f ms (goal <= 50 ms)%s\n", gaps.longestGapMs,
                    ok ? "" : "   <-- goal missed");
    }

    // Disconnect in the middle of a flood: the bye must not wait behind the reports.
    const QByteArray bye = makeFrame(ParamType::SystemCommand, SystemCommand::Hello, SystemCommand::ByeArg);
    mixer.setLevelFlood(10000);
    runEventLoop(2000, false);
    QElapsedTimer byeClock;
    byeClock.start();
    action("action_D")->trigger();
    runEventLoop(10000, false, [&] { return mixer.frames().contains(bye); });
    const double byeMs = byeClock.nsecsElapsed() / 1.0e6;
    mixer.setLevelFlood(0);
    std::printf("  Disconnect under 10000 reports/s: the bye reached the device after %.1f ms%s\n",
                byeMs, mixer.frames().contains(bye) ? "" : " (never arrived)");
    return met ? 0 : 1;
}
