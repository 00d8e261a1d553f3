// fake-mixer: a stand-in mixer on 127.0.0.1 for trying the program by hand.
// Usage: fake-mixer [--port N] [--seconds S] [--flood R] [--cut-dump B]
//                   [--dump FILE] [--split-replies MS] [--dump-gap MS]
//                   [--answer-gap MS] [--lose-dump N] [--stall-dump MS]
//                   [--move-byte B] [--move-ms MS] [--move-step MS]
//                   [--move-reread never|once|every]
//                   [--answer-late MS] [--late-reply HEX]
// Answers the link check and every frame, and keeps the values of the
// parameter frames in the state it serves; once a peer is connected it sends a
// level report every second, or R reports per second with --flood. Its state
// is that of a mixer just reset (every value in range, nothing muted, faders
// at 0 dB), or the bytes of FILE with --dump (cut or padded with zeros to 968
// bytes). As a slow or lossy
// line: --cut-dump sends only the first B bytes of the state dump and then
// closes the connection; --split-replies writes every short reply in two
// parts MS apart; --dump-gap writes the dump in two parts MS apart;
// --answer-gap writes the link check's answer in two parts MS apart;
// --lose-dump loses N bytes from the middle of the first dump; --stall-dump
// stalls the first dump after 400 bytes for MS, with all that follows it.
// As a device in use: --move-byte moves byte B of the dump (14 is input 1's
// fader) for --move-ms (default 2000) and then rests as long, over and over
// while a peer is connected, a step every --move-step ms (default 50),
// asking for its state to be read again as --move-reread says (default
// once); --answer-late answers the store of a user memory (65 82 33), or the
// replies beginning with the bytes of --late-reply, MS late.
// Stops by itself after S seconds (default 600).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <QTimer>

#include "fakemixer.h"
#include "mixermodel.h"
#include "presetimage.h"

namespace {

// A mixer just reset: the program's start values (every one in range),
// nothing muted or listened to, every fader at 0 dB.
QByteArray resetMixerState()
{
    constexpr qint32 FaderZeroDb = 190;
    setModelStartValues();
    for (int channel = 0; channel < ChannelCount; ++channel) {
        qint32 *record = channelRecord(channel);
        record[InputChannelData::mute] = 0;   // the first two fields of every record
        record[InputChannelData::pfl] = 0;
        record[faderIndex(channel)] = FaderZeroDb;
    }
    return serialiseDeviceDump();
}

// A whole-number option with its bounds; the value is read into `value`.
struct NumberOption
{
    QCommandLineOption option;
    int min;
    int max;
    int value;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in mixer on 127.0.0.1"));
    parser.addHelpOption();
    const auto number = [](const char *name, const char *help, const char *valueName,
                           const char *fallback, int min, int max) {
        return NumberOption{QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help),
                                               QString::fromLatin1(valueName),
                                               QString::fromLatin1(fallback)),
                            min, max, 0};
    };
    NumberOption port = number("port", "TCP port to listen on (default 8080).", "N", "8080", 0, 65535);
    NumberOption seconds = number("seconds", "Stop after this many seconds (default 600).", "S", "600",
                                  1, 24 * 3600);
    NumberOption flood = number("flood", "Send this many level reports per second.", "R", "0", 0, 100000);
    NumberOption cut = number("cut-dump", "Close the connection after this many bytes of the state dump.",
                              "B", "-1", -1, FakeMixer::dumpSize);
    NumberOption split = number("split-replies", "Write every short reply in two parts this many ms apart.",
                                "MS", "0", 0, 10000);
    NumberOption dumpGap = number("dump-gap", "Write the state dump in two parts this many ms apart.",
                                  "MS", "0", 0, 10000);
    NumberOption answerGap = number("answer-gap",
                                    "Write the link check's answer in two parts this many ms apart.",
                                    "MS", "0", 0, 10000);
    NumberOption lose = number("lose-dump", "Lose this many bytes from the middle of the first state dump.",
                               "N", "0", 0, 64);
    NumberOption stall = number("stall-dump", "Stall the first state dump after 400 bytes for this many ms.",
                                "MS", "0", 0, 60000);
    NumberOption moveByte = number("move-byte", "Move this byte of the state dump, as a control moved on "
                                   "the mixer, now and again.", "B", "-1", -1, FakeMixer::dumpSize - 1);
    NumberOption moveMs = number("move-ms", "Move it for this many ms, then rest as long (default 2000).",
                                 "MS", "2000", 1, 600000);
    NumberOption moveStep = number("move-step", "Move it a step every this many ms (default 50).",
                                   "MS", "50", 1, 60000);
    NumberOption late = number("answer-late", "Answer the store of a user memory this many ms late.",
                               "MS", "0", 0, 60000);
    NumberOption *numbers[] = {&port, &seconds, &flood, &cut, &split, &dumpGap, &answerGap, &lose, &stall,
                               &moveByte, &moveMs, &moveStep, &late};
    const QCommandLineOption dumpOption(QStringLiteral("dump"),
        QStringLiteral("Send the bytes of this file as the state dump."), QStringLiteral("FILE"));
    const QCommandLineOption rereadOption(QStringLiteral("move-reread"),
        QStringLiteral("Ask for the state to be read again never, once when the motion starts or after "
                       "every step (default once)."),
        QStringLiteral("never|once|every"), QStringLiteral("once"));
    const QCommandLineOption lateReplyOption(QStringLiteral("late-reply"),
        QStringLiteral("With --answer-late: the replies beginning with these bytes come late "
                       "(default 658233)."),
        QStringLiteral("HEX"), QStringLiteral("658233"));
    for (NumberOption *n : numbers)
        parser.addOption(n->option);
    parser.addOption(dumpOption);
    parser.addOption(rereadOption);
    parser.addOption(lateReplyOption);
    parser.process(app);

    QTextStream out(stdout);
    for (NumberOption *n : numbers) {
        bool ok = false;
        n->value = parser.value(n->option).toInt(&ok);
        if (!ok || n->value < n->min || n->value > n->max) {
            out << "fake-mixer: bad --" << n->option.names().first() << "\n";
            return 2;
        }
    }
    const QMap<QString, FakeMixer::Reread> rereads{{QStringLiteral("never"), FakeMixer::Reread::Never},
                                                   {QStringLiteral("once"), FakeMixer::Reread::Once},
                                                   {QStringLiteral("every"), FakeMixer::Reread::EveryChange}};
    if (!rereads.contains(parser.value(rereadOption))) {
        out << "fake-mixer: bad --move-reread\n";
        return 2;
    }
    const QByteArray lateReply = QByteArray::fromHex(parser.value(lateReplyOption).toLatin1());
    if (lateReply.isEmpty()) {
        out << "fake-mixer: bad --late-reply\n";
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
    } else {
        dump = resetMixerState();
    }

    FakeMixer mixer;
    if (!mixer.listen(quint16(port.value))) {
        out << "fake-mixer: cannot listen on 127.0.0.1:" << port.value << "\n";
        return 1;
    }
    out << "fake-mixer listening on 127.0.0.1:" << mixer.port() << " for " << seconds.value << " s\n";
    out.flush();

    QObject::connect(&mixer, &FakeMixer::peerConnected, [&] { out << "peer connected\n"; out.flush(); });
    QObject::connect(&mixer, &FakeMixer::peerDisconnected, [&] { out << "peer disconnected\n"; out.flush(); });
    QObject::connect(&mixer, &FakeMixer::frameReceived, [&](const QByteArray &frame) {
        out << "frame " << frame.toHex(' ') << "\n";
        out.flush();
    });

    mixer.setDump(dump);
    mixer.setDumpCut(cut.value);
    mixer.setSplitReplies(split.value);
    if (dumpGap.value > 0)
        mixer.setDumpSplit(2, dumpGap.value);
    mixer.setLinkCheckAnswerSplit(answerGap.value);
    if (flood.value > 0)
        mixer.setLevelFlood(flood.value);
    const QByteArray dumpHead = QByteArrayLiteral("\x65\x82\x31\xFF");
    if (lose.value > 0)
        mixer.loseFromReply(dumpHead, dumpHead.size() + FakeMixer::dumpSize / 2, lose.value);
    if (stall.value > 0) {
        mixer.stallReply(dumpHead, dumpHead.size() + 400);
        QObject::connect(&mixer, &FakeMixer::frameReceived, [&, stalled = false](const QByteArray &frame) mutable {
            if (!stalled && FakeMixer::replyFor(frame).startsWith(dumpHead)) {
                stalled = true;
                QTimer::singleShot(stall.value, &mixer, &FakeMixer::releaseStall);
            }
        });
    }

    mixer.answerLate(lateReply, late.value);
    QTimer motion;
    QObject::connect(&motion, &QTimer::timeout, [&] {
        if (mixer.isConnected())
            mixer.moveDumpByte(moveByte.value, moveMs.value, rereads.value(parser.value(rereadOption)),
                               moveStep.value);
    });
    if (moveByte.value >= 0)
        motion.start(2 * moveMs.value);

    QTimer levels;
    int step = 0;
    QObject::connect(&levels, &QTimer::timeout, [&] {
        if (!mixer.isConnected())
            return;
        step = (step + 1) % 16;
        mixer.sendLevels(quint8(step * 16), quint8(255 - step * 16));
    });
    if (flood.value == 0)
        levels.start(1000);

    QTimer::singleShot(seconds.value * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
