// How soon the link acknowledges a frame on a quiet line, by what answers it:
// a fader change is answered by a 4-byte acknowledgement, a program chosen on
// an effect return by an effect report (65 82 09 F6 and the 11 reverb/delay
// parameters, 65 82 0A F7 and the 8 modulation parameters). The real link
// with its own 200 ms poll talks over TCP to the fake mixer on 127.0.0.1,
// which answers every frame in one write and sends one level report a second.
// Each round writes a frame of each kind, and a fader change of another
// channel behind it, as the user's next action: it times Write (queued to
// the link's thread) to the acknowledgement of the frame, and how long after
// the device answered the frame the one behind it reaches the device. Every
// Write follows an acknowledgement at once, as a frame queued behind another
// goes out; round by round, a kind is written at each fifth of the level
// reports' period in turn, sending the fader change alone until it is due.
//   bench_ack [rounds]   (default 10)

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <memory>

#include "ch340ports.h"
#include "commandframe.h"
#include "communicationthread.h"
#include "fakemixer.h"
#include "fieldranges.h"
#include "mixerclock.h"
#include "mixermodel.h"
#include "quietdebug.h"
#include "replytable.h"
#include "spinuntil.h"

namespace {

// A kind of frame: the model field it sends, and the frame and reply pattern
// the model's builders make of it.
struct FrameKind
{
    QString name;
    int type;
    int channel;
    int sub;
    int field;                // of channelRecord(channel)
    QList<qint32> values;     // sent in turn, one a round
    QList<double> ackMs;      // Write -> acknowledgement
    QList<double> nextMs;     // the device's answer -> the next frame at the device

    QByteArray frame(int round) const
    {
        channelRecord(channel)[field] = values.at(round % values.size());
        return makeFrame(type, channel, sub);
    }
    QByteArray pattern() const { return makeReplyPattern(channel, type, sub); }
};

// A whole effect report whose last byte is 65 or 39, values a report may
// hold, may as well be one that lacked its last byte and took the first byte
// of the reply or level report after it: the reader waits for the byte after
// it to tell, however soon it passes other reports on. Only values whose
// answer ends in neither are sent, so the figures are the acknowledgement's
// own and not that wait's.
QList<qint32> valuesAnsweredUnambiguously(FrameKind kind)
{
    const FieldRange &range = channelFieldRange(kind.channel, kind.field);
    QList<qint32> values;
    for (qint32 v = range.min; v <= range.max; ++v) {
        kind.values = {v};
        const QByteArray answer = FakeMixer::replyFor(kind.frame(0));
        if (!answer.endsWith(ReplyPrefix[0]) && !answer.endsWith(LevelTag[0]))
            values.append(v);
    }
    return values;
}

double median(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}

QString figures(const QList<double> &ms)
{
    return QStringLiteral("min %1 ms, median %2 ms, max %3 ms")
        .arg(*std::min_element(ms.begin(), ms.end()), 0, 'f', 1)
        .arg(median(ms), 0, 'f', 1)
        .arg(*std::max_element(ms.begin(), ms.end()), 0, 'f', 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietDebug);
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    QTextStream out(stdout);
    const int rounds = argc > 1 ? qMax(1, QString(argv[1]).toInt()) : 10;
    setModelStartValues();

    FakeMixer mixer;
    if (!mixer.listen()) {
        out << "cannot listen on 127.0.0.1\n";
        return 1;
    }
    const MixerClock clock(mixer);
    const int levelReportsPerSecond = 1;
    const qint64 levelPeriodNs = 1000000000 / levelReportsPerSecond;
    mixer.setLevelFlood(levelReportsPerSecond);
    std::unique_ptr<CommunicationThread> link(new CommunicationThread);
    // The flood starts with this clock: its reports fall due whole periods after.
    const auto levelPhaseNs = [&] { return clock.elapsedNs() % levelPeriodNs; };

    QList<int> statuses;
    QList<qint64> ackNs;   // when each acknowledgement reached this thread
    QObject::connect(link.get(), &CommunicationThread::CommunicationCheckout, &app, [&](int status) {
        statuses.append(status);
        if (status == LinkAcknowledged)
            ackNs.append(clock.elapsedNs());
    });
    const auto write = [&](const QByteArray &pattern, const QByteArray &frame) {
        QMetaObject::invokeMethod(link.get(), "Write", Qt::QueuedConnection,
                                  Q_ARG(QByteArray, pattern), Q_ARG(QByteArray, frame));
    };

    QMetaObject::invokeMethod(link.get(), "setNetworkAddress", Qt::QueuedConnection,
                              Q_ARG(QString, QStringLiteral("127.0.0.1")),
                              Q_ARG(QString, QString::number(mixer.port())));
    QMetaObject::invokeMethod(link.get(), "init", Qt::QueuedConnection);
    if (!spinUntil([&] { return !statuses.isEmpty(); }, 10000) || statuses.first() != LinkNetworkOpen) {
        out << "link did not open\n";
        return 1;
    }

    const int waitMs = 5000;   // far longer than any acknowledgement takes
    const int input1 = 0;
    const int input2 = 1;
    const int effectReturn1 = FirstEffectChannel;
    const int effectReturn2 = FirstEffectChannel + 1;
    QList<FrameKind> kinds{
        {QStringLiteral("fader of input 1"), ParamType::Fader, input1, 0, faderIndex(input1), {}, {}, {}},
        {QStringLiteral("reverb program of effect return 1"), ParamType::EffectParam, effectReturn1,
         ReverbProgramCode, EffectChannelData::reverbProgram, {}, {}, {}},
        {QStringLiteral("modulation program of effect return 2"), ParamType::EffectParam, effectReturn2,
         ModProgramCode, EffectChannelData::modProgram, {}, {}, {}},
    };
    for (FrameKind &kind : kinds) {
        kind.values = valuesAnsweredUnambiguously(kind);
        if (kind.values.isEmpty()) {
            out << "no value of the " << kind.name << " is answered by a report that ends unambiguously\n";
            return 1;
        }
    }
    const QByteArray next = makeFrame(ParamType::Fader, input2, 0);
    const QByteArray nextPattern = makeReplyPattern(input2, ParamType::Fader, 0);

    const auto sendNextAlone = [&] {
        const int acks = ackNs.size();
        write(nextPattern, next);
        return spinUntil([&] { return ackNs.size() == acks + 1; }, waitMs);
    };
    // Acknowledgements come a poll apart, so a fifth of the period is met
    // within a few; a clock that drifted past its edge ends the wait anyway.
    const int phases = 5;
    const auto reachPhase = [&](int phase) {
        for (int i = 0; i < 2 * phases; ++i) {
            if (levelPhaseNs() * phases / levelPeriodNs == phase)
                return true;
            if (!sendNextAlone())
                return false;
        }
        return true;
    };

    if (!sendNextAlone()) {
        out << "the first frame was not acknowledged\n";
        return 1;
    }
    for (int round = 0; round < rounds; ++round) {
        for (FrameKind &kind : kinds) {
            if (!reachPhase(round % phases)) {
                out << "round " << round << ": the fader change alone was not acknowledged\n";
                return 1;
            }
            const QByteArray frame = kind.frame(round);
            const int acks = ackNs.size();
            const int received = mixer.frameCount();
            const qint64 writtenNs = clock.elapsedNs();
            write(kind.pattern(), frame);
            write(nextPattern, next);
            qint64 answeredNs = 0;
            const auto sentOnceAndAcknowledged = [&] {
                if (!mixer.waitForFrames(received + 1, waitMs))
                    return false;
                // The frame behind waits for the acknowledgement at a later
                // poll: an arrival read while one frame has come is this one's.
                answeredNs = clock.frameArrivedNs();
                return mixer.frameCount() == received + 1 && mixer.waitForFrames(received + 2, waitMs)
                    && spinUntil([&] { return ackNs.size() == acks + 2; }, waitMs)
                    && mixer.frames().mid(received) == QList<QByteArray>({frame, next});
            };
            if (!sentOnceAndAcknowledged()) {
                out << "round " << round << ": the " << kind.name << " and the frame behind it were not "
                    << "sent once each and acknowledged\n";
                return 1;
            }
            kind.ackMs.append((ackNs.at(acks) - writtenNs) / 1e6);
            kind.nextMs.append((clock.frameArrivedNs() - answeredNs) / 1e6);
        }
    }

    out << "quiet line (one level report a second), the link's own poll, " << rounds
        << " rounds, each kind written at each fifth of the level reports' period in turn\n";
    for (const FrameKind &kind : kinds) {
        const QByteArray answer = FakeMixer::replyFor(kind.frame(0));
        out << kind.name << ", answered by " << answer.left(ReplyHeadSize).toHex(' ') << " ("
            << answer.size() << " bytes):\n"
            << "  Write -> acknowledged: " << figures(kind.ackMs) << "\n"
            << "  answer -> next frame at the device: " << figures(kind.nextMs) << "\n";
    }
    const double faderMedian = median(kinds.first().ackMs);
    out << "acknowledgement medians against the fader's:";
    for (int i = 1; i < kinds.size(); ++i)
        out << (i > 1 ? ", " : " ") << kinds.at(i).name << " "
            << QString::number(median(kinds.at(i).ackMs) / faderMedian, 'f', 2) << "x";
    out << "\ntime-outs: " << statuses.count(LinkTimeout) << "\n";

    link.reset();
    return 0;
}
