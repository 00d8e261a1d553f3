// How long a connection takes on a good line: from Connect in the device menu
// to the box that says the device is connected, over TCP to the fake mixer on
// 127.0.0.1 (its dump in one write, no level reports), in the real main window.
// Then, for a fader moved on the mixer for 3 s (during the Connect, or in a
// running session that is asked to read the mixer again once or after every
// change): how long after its last change the model holds the mixer's state.
//   bench_connect [rounds]   (default 20; a quarter of them, at least 3, per motion)

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

#include "benchapplication.h"
#include "ch340ports.h"
#include "commandframe.h"
#include "fakemixer.h"
#include "mainwindow.h"
#include "mixermodel.h"
#include "spinuntil.h"
#include "workdir.h"

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);
    QTextStream out(stdout);
    const int rounds = argc > 1 ? qMax(1, QString(argv[1]).toInt()) : 20;
    setSerialPortSource([] { return QList<SerialPortEntry>(); });

    FakeMixer mixer;
    TemporaryWorkDir dir;
    if (!mixer.listen() || !dir.isValid() || !dir.pointLinkAt(mixer.port())) {
        out << "cannot set up the fake mixer\n";
        return 1;
    }
    mixer.setDumpSplit(1, 0);
    MainWindow window;
    window.show();
    QAction *connectAction = window.findChild<QAction *>(QStringLiteral("action_C"));
    QAction *disconnectAction = window.findChild<QAction *>(QStringLiteral("action_D"));

    // The box is answered as soon as it is seen; the time is taken then.
    QElapsedTimer clock;
    qint64 boxAtMs = -1;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (boxAtMs < 0 && box->text() == QStringLiteral("设备连接完成！"))
            boxAtMs = clock.elapsed();
        box->done(QMessageBox::Ok);
    });
    watcher.start(1);

    const auto connectDevice = [&] {
        boxAtMs = -1;
        clock.start();
        connectAction->trigger();
        return spinUntil([&] { return boxAtMs >= 0; }, 30000);
    };
    const auto disconnectDevice = [&] {
        disconnectAction->trigger();
        const bool done = spinUntil([&] { return !mixer.isConnected(); }, 20000);
        spinUntil([] { return false; }, 100);   // the link closes behind the bye
        return done;
    };
    const auto report = [&](const QString &what, QList<qint64> times) {
        std::sort(times.begin(), times.end());
        out << what << ": " << times.size() << " rounds, min " << times.first() << " ms, median "
            << times.at(times.size() / 2) << " ms, max " << times.last() << " ms\n";
    };

    QList<qint64> times;
    for (int round = 0; round < rounds; ++round) {
        if (!connectDevice()) {
            out << "no connected box in round " << round << "\n";
            return 1;
        }
        times.append(boxAtMs);
        if (!disconnectDevice()) {
            out << "no disconnection in round " << round << "\n";
            return 1;
        }
    }
    report(QStringLiteral("Connect -> connected box over TCP"), times);
    const QList<QByteArray> frames = mixer.frames();
    const QByteArray dumpRequest = makeFrame(ParamType::SystemCommand, SystemCommand::DumpRequest,
                                             SystemCommand::DumpArg);
    out << "dump requests per connection: " << double(frames.count(dumpRequest)) / rounds << "\n";

    constexpr int faderAt = 14;   // input 0's fader in the dump
    const struct {
        const char *name;
        bool duringConnect;
        FakeMixer::Reread reread;
    } motions[] = {
        {"during Connect, never asked to read again", true, FakeMixer::Reread::Never},
        {"in a session, asked once", false, FakeMixer::Reread::Once},
        {"in a session, asked after every change", false, FakeMixer::Reread::EveryChange},
    };
    for (const auto &motion : motions) {
        QList<qint64> followed;
        for (int round = 0; round < std::max(3, rounds / 4); ++round) {
            if (motion.duringConnect)
                connectAction->trigger();
            else if (!connectDevice())
                return 1;
            mixer.moveDumpByte(faderAt, 3000, motion.reread);
            if (!spinUntil([&] { return !mixer.isMoving(); }, 30000))
                return 1;
            clock.start();
            const int last = quint8(mixer.dump().at(faderAt));
            if (!spinUntil([&] { return inputChannels[0][InputChannelData::fader] == last; }, 30000)) {
                out << "the model never held the mixer's state (" << motion.name << ")\n";
                return 1;
            }
            followed.append(clock.elapsed());
            if (!disconnectDevice())
                return 1;
        }
        report(QStringLiteral("fader moved 3 s %1: last change -> model").arg(motion.name), followed);
    }
    return 0;
}
