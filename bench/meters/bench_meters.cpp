// Level meters under a flood of level reports: the real main window against
// the fake mixer over 127.0.0.1, the fake mixer in a thread of its own. For
// 10 s at 1,000 and at 10,000 reports per second it prints the program's CPU
// time per report (the whole process less the fake mixer's thread, and less
// the idle cost measured first, most of which is the probe timer's own) and
// the longest gap of the window's event loop (a 5 ms probe timer), then how
// long a Disconnect under the flood takes to reach the device.
// Usage: bench_meters [seconds per rate]   (default 10)

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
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

// Runs the GUI thread's event loop until done() (asked every 10 ms) or the
// time is up, and returns the longest gap between two ticks of a 5 ms timer.
double runAndProbe(int ms, const std::function<bool()> &done = [] { return false; })
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = qMax(longest, now - last);
        last = now;
    });
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (clock.elapsed() >= ms || done())
            loop.quit();
    });
    probe.start(5);
    check.start(10);
    loop.exec();
    longest = qMax(longest, clock.nsecsElapsed() - last);
    return longest / 1.0e6;
}

struct Mixer
{
    QThread thread;
    FakeMixer *fake = new FakeMixer;

    Mixer()
    {
        fake->moveToThread(&thread);
        thread.start();
    }
    ~Mixer()
    {
        call([this] { delete fake; });
        thread.quit();
        thread.wait();
    }
    void call(const std::function<void()> &f)
    {
        QMetaObject::invokeMethod(fake, f, Qt::BlockingQueuedConnection);
    }
    qint64 threadCpuNs()
    {
        qint64 ns = 0;
        call([&] { ns = cpuNs(CLOCK_THREAD_CPUTIME_ID); });
        return ns;
    }
    bool received(const QByteArray &frame)
    {
        bool seen = false;
        call([&] { seen = fake->frames().contains(frame); });
        return seen;
    }
};

struct Phase
{
    double programCpuMs = 0;
    double guiCpuMs = 0;
    double linkCpuMs = 0;
    qint64 reports = 0;
    double longestGapMs = 0;
};

Phase flood(Mixer &mixer, int rate, int ms)
{
    const qint64 process0 = cpuNs(CLOCK_PROCESS_CPUTIME_ID);
    const qint64 gui0 = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    const qint64 mixer0 = mixer.threadCpuNs();
    const double link0 = namedThreadCpuMs("CommunicationTh");
    mixer.call([&] { mixer.fake->setLevelFlood(rate); });
    Phase p;
    p.longestGapMs = runAndProbe(ms);
    mixer.call([&] {
        mixer.fake->setLevelFlood(0);
        p.reports = rate > 0 ? mixer.fake->floodReportsSent() : 0;
    });
    const qint64 mixerNs = mixer.threadCpuNs() - mixer0;
    p.programCpuMs = (cpuNs(CLOCK_PROCESS_CPUTIME_ID) - process0 - mixerNs) / 1.0e6;
    p.guiCpuMs = (cpuNs(CLOCK_THREAD_CPUTIME_ID) - gui0) / 1.0e6;
    p.linkCpuMs = namedThreadCpuMs("CommunicationTh") - link0;
    runAndProbe(500);   // let the last reads drain before the next phase
    return p;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    const int seconds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 10;

    Mixer mixer;
    bool listening = false;
    quint16 port = 0;
    mixer.call([&] {
        listening = mixer.fake->listen();
        port = mixer.fake->port();
        mixer.fake->setDumpSplit(3, 300);   // a dump over three reads: no message box
    });
    TemporaryWorkDir dir;
    if (!listening || !dir.isValid() || !dir.pointLinkAt(port)) {
        std::printf("cannot set up the fake mixer on 127.0.0.1\n");
        return 1;
    }

    MainWindow window;
    window.show();
    auto action = [&](const char *name) { return window.findChild<QAction *>(QLatin1String(name)); };
    const QByteArray syncDone =
        makeFrame(ParamType::SystemCommand, SystemCommand::SyncDone, SystemCommand::SyncArg);
    action("action_C")->trigger();
    runAndProbe(10000, [&] { return mixer.received(syncDone); });
    if (!mixer.received(syncDone)) {
        std::printf("the session did not start\n");
        return 1;
    }
    mixer.call([&] { mixer.fake->sendLevels(0, 0); });   // a running mixer reports at once
    runAndProbe(500);

    std::printf("Level meters, real main window against the fake mixer, %s platform\n",
                qPrintable(QGuiApplication::platformName()));
    const Phase idle = flood(mixer, 0, 3000);
    const double idlePerMs = idle.programCpuMs / 3000;
    std::printf("  idle: program CPU %.2f ms per s (GUI thread %.2f, link thread %.2f),"
                " longest event-loop gap %.1f ms\n", idlePerMs * 1000, idle.guiCpuMs / 3,
                idle.linkCpuMs / 3, idle.longestGapMs);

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
        runAndProbe(200);
        const Phase p = flood(mixer, run.rate, seconds * 1000);
        const double reports = qMax<qint64>(1, p.reports);
        const double grossUs = p.programCpuMs * 1000 / reports;
        const double netUs = (p.programCpuMs - idlePerMs * seconds * 1000) * 1000 / reports;
        const bool ok = netUs <= 20 && p.longestGapMs <= 50;
        met = met && ok;
        std::printf("  %5d reports/s for %d s on the %s: %lld reports\n", run.rate, seconds, run.page,
                    p.reports);
        std::printf("      CPU per report %.2f us (goal <= 20 us), net of the idle cost;"
                    " gross %.2f us (GUI thread %.2f us, link thread %.2f us)\n",
                    netUs, grossUs, p.guiCpuMs * 1000 / reports, p.linkCpuMs * 1000 / reports);
        std::printf("      longest event-loop gap %.1f ms (goal <= 50 ms)%s\n", p.longestGapMs,
                    ok ? "" : "   <-- goal missed");
    }

    // Disconnect in the middle of a flood: the bye must not wait behind the reports.
    const QByteArray bye = makeFrame(ParamType::SystemCommand, SystemCommand::Hello, SystemCommand::ByeArg);
    mixer.call([&] { mixer.fake->setLevelFlood(10000); });
    runAndProbe(2000);
    QElapsedTimer byeClock;
    byeClock.start();
    action("action_D")->trigger();
    runAndProbe(10000, [&] { return mixer.received(bye); });
    const double byeMs = byeClock.nsecsElapsed() / 1.0e6;
    mixer.call([&] { mixer.fake->setLevelFlood(0); });
    std::printf("  Disconnect under 10000 reports/s: the bye reached the device after %.1f ms%s\n",
                byeMs, mixer.received(bye) ? "" : " (never arrived)");
    return met ? 0 : 1;
}
