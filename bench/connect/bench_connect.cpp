// How long a connection takes on a good line: from Connect in the device menu
// to the box that says the device is connected, over TCP to the fake mixer on
// 127.0.0.1 (its dump in one write, no level reports), in the real main window.
//   bench_connect [rounds]   (default 20)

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

    QList<qint64> times;
    for (int round = 0; round < rounds; ++round) {
        boxAtMs = -1;
        clock.start();
        connectAction->trigger();
        if (!spinUntil([&] { return boxAtMs >= 0; }, 20000)) {
            out << "no connected box in round " << round << "\n";
            return 1;
        }
        times.append(boxAtMs);
        disconnectAction->trigger();
        if (!spinUntil([&] { return !mixer.isConnected(); }, 20000)) {
            out << "no disconnection in round " << round << "\n";
            return 1;
        }
        spinUntil([] { return false; }, 100);   // the link closes behind the bye
    }
    std::sort(times.begin(), times.end());
    out << "Connect -> connected box over TCP: " << rounds << " rounds, min " << times.first()
        << " ms, median " << times.at(rounds / 2) << " ms, max " << times.last() << " ms\n";
    const QList<QByteArray> frames = mixer.frames();
    const QByteArray dumpRequest = makeFrame(ParamType::SystemCommand, SystemCommand::DumpRequest,
                                             SystemCommand::DumpArg);
    out << "dump requests per connection: " << double(frames.count(dumpRequest)) / rounds << "\n";
    return 0;
}
