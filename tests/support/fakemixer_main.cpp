// fake-mixer: a stand-in mixer on 127.0.0.1 for trying the program by hand.
// Usage: fake-mixer [--port N] [--seconds S] [--flood R] [--cut-dump B]
// Answers the link check and every frame; once a peer is connected it sends a
// level report every second, or R reports per second with --flood. With
// --cut-dump it sends only the first B bytes of the state dump and then closes
// the connection. Stops by itself after S seconds (default 600).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include "fakemixer.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in mixer on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("TCP port to listen on (default 8080)."), QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
        QStringLiteral("Stop after this many seconds (default 600)."), QStringLiteral("S"), QStringLiteral("600"));
    const QCommandLineOption floodOption(QStringLiteral("flood"),
        QStringLiteral("Send this many level reports per second."), QStringLiteral("R"), QStringLiteral("0"));
    const QCommandLineOption cutOption(QStringLiteral("cut-dump"),
        QStringLiteral("Close the connection after this many bytes of the state dump."),
        QStringLiteral("B"), QStringLiteral("-1"));
    parser.addOption(portOption);
    parser.addOption(secondsOption);
    parser.addOption(floodOption);
    parser.addOption(cutOption);
    parser.process(app);

    QTextStream out(stdout);
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool secondsOk = false;
    const int seconds = parser.value(secondsOption).toInt(&secondsOk);
    bool floodOk = false;
    const int flood = parser.value(floodOption).toInt(&floodOk);
    bool cutOk = false;
    const int cut = parser.value(cutOption).toInt(&cutOk);
    if (!portOk || port > 65535 || !secondsOk || seconds < 1 || seconds > 24 * 3600
        || !floodOk || flood < 0 || flood > 100000 || !cutOk || cut < -1) {
        out << "fake-mixer: bad --port, --seconds, --flood or --cut-dump\n";
        return 2;
    }

    FakeMixer mixer;
    if (!mixer.listen(quint16(port))) {
        out << "fake-mixer: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    out << "fake-mixer listening on 127.0.0.1:" << mixer.port() << " for " << seconds << " s\n";
    out.flush();

    QObject::connect(&mixer, &FakeMixer::peerConnected, [&] { out << "peer connected\n"; out.flush(); });
    QObject::connect(&mixer, &FakeMixer::peerDisconnected, [&] { out << "peer disconnected\n"; out.flush(); });
    QObject::connect(&mixer, &FakeMixer::frameReceived, [&](const QByteArray &frame) {
        out << "frame " << frame.toHex(' ') << "\n";
        out.flush();
    });

    mixer.setDumpCut(cut);
    if (flood > 0)
        mixer.setLevelFlood(flood);

    QTimer levels;
    int step = 0;
    QObject::connect(&levels, &QTimer::timeout, [&] {
        if (!mixer.isConnected())
            return;
        step = (step + 1) % 16;
        mixer.sendLevels(quint8(step * 16), quint8(255 - step * 16));
    });
    if (flood == 0)
        levels.start(1000);

    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
