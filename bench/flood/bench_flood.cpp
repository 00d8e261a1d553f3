// One read of 64 MiB of level reports, as a stalled socket may hand over at
// once: what the link's reply reader costs and passes on, and what the main
// window's reply dispatcher costs for that, and for all of it given to the
// window directly. For each step: time, and how far the process's peak
// memory rose above what it held before the step.
// Usage: bench_flood [MiB]   (default 64)

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

#include "benchapplication.h"
#include "mainwindow.h"
#include "replyreader.h"
#include "workdir.h"

namespace {

// A field of /proc/self/status in KiB.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Runs the step and prints its time and the rise of peak memory over the
// memory held before it.
void measure(const char *what, const std::function<void()> &step)
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");   // the peak starts again from what is held now
    clearRefs.close();
    const qint64 held = statusKiB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    step();
    const double ms = clock.nsecsElapsed() / 1.0e6;
    std::printf("%-58s %9.1f ms   peak +%6.1f MiB\n", what, ms,
                (statusKiB("VmHWM:") - held) / 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);
    const int mib = argc > 1 ? qMax(1, atoi(argv[1])) : 64;
    TemporaryWorkDir workDir;
    if (!workDir.isValid() || !workDir.pointLinkAt(9))
        return 1;

    QByteArray read;
    read.reserve(mib << 20);
    for (int i = 0; read.size() < (mib << 20); ++i) {
        const char report[4] = {LevelTag[0], LevelTag[1], char(i % 128), char(i / 128 % 128)};
        read.append(report, 4);
    }
    std::printf("one read of %d MiB: %d level reports\n", mib, read.size() / 4);

    QByteArray passedOn;
    measure("link: the reader cuts the read", [&] {
        ReplyReader reader;
        passedOn = reader.read(read, 0);
    });
    std::printf("%-58s %9d bytes\n", "link: passed on to the window", passedOn.size());

    MainWindow window;
    measure("window: acts on what the link passed on", [&] { window.CommunicationData(passedOn); });
    measure("window: acts on the whole read given to it directly", [&] { window.CommunicationData(read); });
    return 0;
}
