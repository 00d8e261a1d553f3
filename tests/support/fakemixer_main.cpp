// fake-mixer: a stand-in mixer on 127.0.0.1 for trying the program by hand.
// Usage: fake-mixer [--port N] [--seconds S] [--flood R] [--cut-dump B]
//                   [--dump FILE] [--split-replies MS]
// Answers the link check and every frame; once a peer is connected it sends a
// level report every second, or R reports per second with --flood. With
// --cut-dump it sends only the first B bytes of the state dump and then closes
// the connection. --dump sends the bytes of FILE as its state (cut or padded
// with zeros to 968 bytes); --split-replies writes every short reply in two
// parts MS apart. Stops by itself after S seconds (default 600).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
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
    const QCommandLineOption dumpOption(QStringLiteral("dump"),
        QStringLiteral("Send the bytes of this file as the state dump."), QStringLiteral("FILE"));
    const QCommandLineOption splitOption(QStringLiteral("split-replies"),
        QStringLiteral("Write every short reply in two parts this many ms apart."),
        QStringLiteral("MS"), QStringLiteral("0"));
    parser.addOption(portOption);
    parser.addOption(secondsOption);
    parser.addOption(floodOption);
    parser.addOption(cutOption);
    parser.addOption(dumpOption);
    parser.addOption(splitOption);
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
    bool splitOk = false;
    const int splitMs = parser.value(splitOption).toInt(&splitOk);
    if (!portOk || port > 65535 || !secondsOk || seconds < 1 || seconds > 24 * 3600
        || !floodOk || flood < 0 || flood > 100000 || !cutOk || cut < -1 || !splitOk
        || splitMs < 0 || splitMs > 10000) {
        out << "fake-mixer: bad --port, --seconds, --flood, --cut-dump or --split-replies\n";
        return 2;
    }
    QByteArray dump;
    if (parser.isSet(dumpOption)) {
        QFile file(parser.value(dumpOption));
        if (!file.open(QIODevice::ReadOnly)) {
            out << "fake-mixer: cannot read " << file.fileName() << "\n";
            return 2;
        }
        dump = file.read(FakeMixer::dumpSize);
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
    mixer.setSplitReplies(splitMs);
    if (parser.isSet(dumpOption))
        mixer.setDump(dump);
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
