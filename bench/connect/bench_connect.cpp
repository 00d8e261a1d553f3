// How long a connection takes on a good line: from Connect in the device menu
// to the box that says the device is connected, over TCP to the fake mixer on
// 127.0.0.1 (its dump in one write, no level reports), in the real main window.
// Then, for a fader moved on the mixer for 3 s (during the Connect, or in a
// running session that is asked to read the mixer again once or after every
// change): how long after its last change the model holds the mixer's state.
// And for a fader moved for 5 s while the first dump the mixer sends after the
// motion starts stalls for 3.5 s, so that the mixer answers the dump requests
// the link sent again meanwhile back to back once the line frees (during a
// Connect, in a session, and in a session whose window is busy): the same
// time, and the dump requests the mixer received in each round.
//   bench_connect [rounds]   (default 20; a quarter of them, at least 3, per motion)

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStringList>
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

    // A fader moved for 5 s while the first dump the mixer sends after the
    // motion starts stalls: its head and 400 bytes go out, the rest and all
    // after it wait, and the line frees 3.5 s after the dump's request came.
    // The link sends the request again meanwhile, and the mixer answers
    // every copy back to back once the line frees.
    constexpr int stalledMotionMs = 5000;
    constexpr int stallMs = 3500;
    const QByteArray hello = makeFrame(ParamType::SystemCommand, SystemCommand::Hello,
                                       SystemCommand::HelloArg);
    bool stallSet = false;
    QTimer release;
    release.setSingleShot(true);
    release.setTimerType(Qt::PreciseTimer);   // a coarse one may fire 5 % early
    QObject::connect(&release, &QTimer::timeout, [&] { mixer.releaseStall(); });
    QObject::connect(&mixer, &FakeMixer::frameReceived, &release, [&](const QByteArray &frame) {
        if (stallSet && frame == dumpRequest) {
            stallSet = false;
            release.start(stallMs);
        }
    });
    // A busy window: each turn of the event loop burns 25 ms of CPU, so the
    // window handles what the link read late and in bunches.
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [] {
        QElapsedTimer burning;
        burning.start();
        while (burning.elapsed() < 25) {
        }
    });
    const struct {
        const char *name;
        bool duringConnect;
        FakeMixer::Reread reread;
        bool busyWindow;
    } stalledMotions[] = {
        {"during Connect, never asked to read again", true, FakeMixer::Reread::Never, false},
        {"during Connect, asked once", true, FakeMixer::Reread::Once, false},
        {"in a session, asked once", false, FakeMixer::Reread::Once, false},
        {"in a session, asked once, busy window", false, FakeMixer::Reread::Once, true},
    };
    for (const auto &motion : stalledMotions) {
        if (motion.busyWindow)
            busy.start(0);
        QList<qint64> followed;
        QStringList requests;   // received from the stall set to the model holding the state
        for (int round = 0; round < std::max(3, rounds / 4); ++round) {
            if (!motion.duringConnect && !connectDevice()) {
                out << "no connected box (" << motion.name << ")\n";
                return 1;
            }
            mixer.clearFrames();
            mixer.stallReply(QByteArrayLiteral("\x65\x82\x31\xFF"), 4 + 400);
            stallSet = true;
            // During a Connect the motion starts when the mixer receives the
            // hello, so that its request to be read again follows the hello's
            // answer (one sent with the link check's answer goes with it).
            if (motion.duringConnect) {
                connectAction->trigger();
                if (!spinUntil([&] { return mixer.frames().contains(hello); }, 30000)) {
                    out << "no hello (" << motion.name << ")\n";
                    return 1;
                }
            }
            mixer.moveDumpByte(faderAt, stalledMotionMs, motion.reread);
            // Timed from the last look that saw the fader moving: in a busy
            // window its last change may come up to one turn of the loop later.
            QElapsedTimer sinceMoving;
            sinceMoving.start();
            const bool stopped = spinUntil([&] {
                if (!mixer.isMoving())
                    return true;
                sinceMoving.start();
                return false;
            }, 30000);
            if (!stopped) {
                out << "the fader never stopped (" << motion.name << ")\n";
                return 1;
            }
            const int last = quint8(mixer.dump().at(faderAt));
            if (!spinUntil([&] { return inputChannels[0][InputChannelData::fader] == last; }, 30000)) {
                out << "the model never held the mixer's state (dump stalled, " << motion.name << ")\n";
                return 1;
            }
            followed.append(sinceMoving.elapsed());
            requests << QString::number(mixer.frames().count(dumpRequest));
            if (!disconnectDevice()) {
                out << "no disconnection (" << motion.name << ")\n";
                return 1;
            }
        }
        busy.stop();
        report(QStringLiteral("fader moved %1 s, dump stalled %2 s, %3: last change -> model")
                   .arg(stalledMotionMs / 1000)
                   .arg(stallMs / 1000.0)
                   .arg(motion.name),
               followed);
        out << "  dump requests per round: " << requests.join(QLatin1Char(' ')) << "\n";
    }
    return 0;
}
