// Link timing against the fake mixer on 127.0.0.1:
//  1. time from Write on an idle link to the frame arriving at the device;
//  2. send-queue length during a burst of 1000 fader changes of one channel in
//     one second, and how long after the burst the last value is acknowledged;
//  3. a device that sends level reports as fast as the socket takes them for
//     three seconds: what it could send, what the link passed on, and how much
//     the process grew (the sender's own buffer of at most 1 MiB included).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <memory>

#include "ch340ports.h"
#include "communicationthread.h"
#include "fakemixer.h"
#include "handframes.h"
#include "mixerclock.h"
#include "quietdebug.h"
#include "spinuntil.h"

namespace {

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}


} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietDebug);
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    QTextStream out(stdout);

    FakeMixer mixer;
    if (!mixer.listen()) {
        out << "cannot listen on 127.0.0.1\n";
        return 1;
    }
    std::unique_ptr<CommunicationThread> link(new CommunicationThread);
    const MixerClock clock(mixer);

    QList<int> statuses;
    qint64 lastAckNs = 0;
    QObject::connect(link.get(), &CommunicationThread::CommunicationCheckout, &app, [&](int status) {
        statuses.append(status);
        if (status == LinkAcknowledged)
            lastAckNs = clock.elapsedNs();
    });

    auto write = [&](const QByteArray &frame) {
        QMetaObject::invokeMethod(link.get(), "Write", Qt::QueuedConnection,
                                  Q_ARG(QByteArray, handParamPattern(frame)), Q_ARG(QByteArray, frame));
    };
    auto queueLength = [&] {
        QList<QByteArray> frames;
        QMetaObject::invokeMethod(link.get(), "queuedFrames", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(QList<QByteArray>, frames));
        return frames.size();
    };

    QMetaObject::invokeMethod(link.get(), "setNetworkAddress", Qt::QueuedConnection,
                              Q_ARG(QString, QStringLiteral("127.0.0.1")),
                              Q_ARG(QString, QString::number(mixer.port())));
    QMetaObject::invokeMethod(link.get(), "init", Qt::QueuedConnection);
    if (!spinUntil([&] { return !statuses.isEmpty(); }, 10000) || statuses.first() != LinkNetworkOpen) {
        out << "link did not open\n";
        return 1;
    }

    // 1. Idle link: Write to arrival, waiting for each acknowledgement in between.
    const int samples = 50;
    QList<double> latenciesUs;
    for (int i = 0; i < samples; ++i) {
        const int acks = statuses.count(LinkAcknowledged);
        const int received = mixer.frameCount();
        const qint64 start = clock.elapsedNs();
        write(handParamFrame(1, 0x01, quint8(i)));
        if (!mixer.waitForFrames(received + 1, 2000)
            || !spinUntil([&] { return statuses.count(LinkAcknowledged) > acks; }, 2000)) {
            out << "idle write not acknowledged\n";
            return 1;
        }
        latenciesUs.append((clock.frameArrivedNs() - start) / 1000.0);
    }
    std::sort(latenciesUs.begin(), latenciesUs.end());
    out << "idle Write -> device: " << samples << " samples, min " << latenciesUs.first()
        << " us, median " << latenciesUs.at(samples / 2) << " us, p95 "
        << latenciesUs.at(samples * 95 / 100) << " us, max " << latenciesUs.last() << " us\n";

    // 2. Burst: 1000 fader changes of channel 0, one per millisecond.
    const int burst = 1000;
    const int receivedBefore = mixer.frameCount();
    int maxQueue = 0;
    QByteArray lastFrame;
    const qint64 burstStart = clock.elapsedNs();
    for (int i = 0; i < burst; ++i) {
        const qint64 due = burstStart + qint64(i) * 1000000;
        while (clock.elapsedNs() < due)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        lastFrame = handParamFrame(0, 0x01, quint8(i % 250 + 1));
        write(lastFrame);
        maxQueue = std::max(maxQueue, queueLength());
    }
    const qint64 burstEnd = clock.elapsedNs();
    // Drained once the last value reached the device and an acknowledgement
    // was reported after that (the report crosses threads after the queue empties).
    if (!spinUntil([&] {
            return queueLength() == 0 && mixer.frames().last() == lastFrame
                && lastAckNs > clock.frameArrivedNs();
        }, 10000)) {
        out << "burst never drained, or the last value never reached the device\n";
        return 1;
    }
    out << "burst: " << burst << " fader writes in " << (burstEnd - burstStart) / 1000000 << " ms, "
        << "max queue length " << maxQueue << " (must stay <= 2), "
        << (mixer.frameCount() - receivedBefore) << " frames reached the device\n";
    out << "last value reached the device "
        << (clock.frameArrivedNs() - burstEnd) / 1000000.0 << " ms and was acknowledged "
        << (lastAckNs - burstEnd) / 1000000.0 << " ms after the last write\n";
    out << "time-outs: " << statuses.count(LinkTimeout) << "\n";

    // 3. A sender at full speed.
    int passedOn = 0;
    QObject::connect(link.get(), &CommunicationThread::ReadyRead, &app, [&] { ++passedOn; });
    QByteArray chunk;
    for (int i = 0; i < 16384; ++i)
        chunk += QByteArrayLiteral("\x39\xB5") + char(i % 128) + char(i / 128 % 128);
    const long before = residentKb();
    long peak = before;
    qint64 flooded = 0;
    QElapsedTimer flood;
    flood.start();
    while (flood.elapsed() < 3000) {
        while (mixer.bytesToWrite() < (1 << 20)) {
            mixer.sendRaw(chunk);
            flooded += chunk.size();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        peak = std::max(peak, residentKb());
    }
    out << "full-speed sender for 3 s: " << flooded / (1 << 20) << " MiB sent, " << passedOn
        << " reads passed on, the process grew by " << (peak - before) << " KiB at the most\n";

    link.reset();
    return maxQueue <= 2 ? 0 : 1;
}
