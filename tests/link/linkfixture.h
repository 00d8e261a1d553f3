#ifndef LINKFIXTURE_H
#define LINKFIXTURE_H

// A link in its own thread talking to a fake mixer in another over
// 127.0.0.1, with what the link reports recorded in the test thread.

#include <QtTest>
#include <memory>

#include "communicationthread.h"
#include "fakemixer.h"
#include "workdir.h"

// Receives the link's signals queued, in the test thread.
class LinkRecorder : public QObject
{
    Q_OBJECT
public:
    QList<int> statuses;
    QList<QByteArray> reads;
    QList<QByteArray> sent;   // the reply patterns of the frames that went out
    // Reads and frames sent, in the order they were reported: "read " or
    // "sent " and the bytes in hexadecimal.
    QStringList order;
    QByteArray allRead() const
    {
        QByteArray all;
        for (const QByteArray &read : reads)
            all += read;
        return all;
    }
public slots:
    void onCheckout(int status) { statuses.append(status); }
    void onRead(const QByteArray &data)
    {
        reads.append(data);
        order.append(QStringLiteral("read ") + QString::fromLatin1(data.toHex()));
    }
    void onSent(const QByteArray &pattern)
    {
        sent.append(pattern);
        order.append(QStringLiteral("sent ") + QString::fromLatin1(pattern.toHex()));
    }
};

struct LinkFixture
{
    TemporaryWorkDir workDir;
    FakeMixer mixer;
    std::unique_ptr<CommunicationThread> link{new CommunicationThread};
    LinkRecorder recorder;

    LinkFixture()
    {
        // A program started here would connect to the fake mixer, nowhere else.
        mixer.listen();
        workDir.pointLinkAt(mixer.port());
        QObject::connect(link.get(), &CommunicationThread::CommunicationCheckout,
                         &recorder, &LinkRecorder::onCheckout);
        QObject::connect(link.get(), &CommunicationThread::ReadyRead,
                         &recorder, &LinkRecorder::onRead);
        QObject::connect(link.get(), &CommunicationThread::CommunicationSent,
                         &recorder, &LinkRecorder::onSent);
        setAddress(QStringLiteral("127.0.0.1"), QString::number(mixer.port()));
    }
    ~LinkFixture()
    {
        link.reset();
    }

    void setAddress(const QString &ip, const QString &port)
    {
        QMetaObject::invokeMethod(link.get(), "setNetworkAddress", Qt::QueuedConnection,
                                  Q_ARG(QString, ip), Q_ARG(QString, port));
    }
    // Queued, as the window starts it: a second start can queue behind the
    // first while the link thread waits on the mixer.
    void start()
    {
        QMetaObject::invokeMethod(link.get(), "init", Qt::QueuedConnection);
    }
    void close()
    {
        QMetaObject::invokeMethod(link.get(), "Close", Qt::BlockingQueuedConnection);
    }
    void setPollInterval(int ms)
    {
        QMetaObject::invokeMethod(link.get(), "setPollInterval", Qt::BlockingQueuedConnection,
                                  Q_ARG(int, ms));
    }
    void write(const QByteArray &pattern, const QByteArray &frame)
    {
        QMetaObject::invokeMethod(link.get(), "Write", Qt::BlockingQueuedConnection,
                                  Q_ARG(QByteArray, pattern), Q_ARG(QByteArray, frame));
    }
    void tick()
    {
        QMetaObject::invokeMethod(link.get(), "timerRead", Qt::BlockingQueuedConnection);
    }
    QList<QByteArray> queuedFrames()
    {
        QList<QByteArray> frames;
        QMetaObject::invokeMethod(link.get(), "queuedFrames", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(QList<QByteArray>, frames));
        return frames;
    }
    QList<QByteArray> queuedPatterns()
    {
        QList<QByteArray> patterns;
        QMetaObject::invokeMethod(link.get(), "queuedPatterns", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(QList<QByteArray>, patterns));
        return patterns;
    }
    // Opens the link to a device that answers nothing, polled only by tick(),
    // and sends `frame`; true once the frame has arrived.
    bool openWithFrameInFlight(const QByteArray &frame, const QByteArray &pattern)
    {
        mixer.setAutoReply(FakeMixer::ReplyNever);
        if (open() != LinkNetworkOpen)
            return false;
        setPollInterval(0);
        write(pattern, frame);
        return mixer.waitForFrames(1);
    }
    // Starts the link and waits for its first status.
    int open()
    {
        start();
        if (!QTest::qWaitFor([this] { return !recorder.statuses.isEmpty(); }, 10000))
            return 0;
        return recorder.statuses.first();
    }
};

#endif // LINKFIXTURE_H
