#ifndef COMMUNICATIONTHREAD_H
#define COMMUNICATIONTHREAD_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

#include "deviceaddress.h"
#include "linkprotocol.h"
#include "replyreader.h"

class QIODevice;
class QSerialPort;
class QTcpSocket;
class QThread;
class QTimer;

// The link to the mixer: finds the device on a CH340 serial bridge or over TCP,
// passes the link check, then sends command frames one at a time, each
// acknowledged by a whole device reply that begins with the frame's reply
// pattern, resending on a fixed schedule (at once when the line lost the
// answer, not while it is on its way) and giving up with a time-out. It runs
// the one reader of device bytes (ReplyReader): a reply split between reads
// still counts, a payload never does, and a reply cut short costs only
// itself. The whole replies of every read go on via ReadyRead. A transport
// that closes or fails closes the link and reports the time-out too; it holds
// only a bounded amount of unread device bytes.
//
// The object moves itself into a thread of its own when constructed; reach it
// only through queued signals (automatic connections from the GUI thread).
// The GUI thread may read linkOpen directly. Deleting it (from the thread that
// created it) or the application's aboutToQuit closes the transport and ends
// the thread; after that the object only drops what it is given.
class CommunicationThread : public QObject
{
    Q_OBJECT

public:
    CommunicationThread();
    ~CommunicationThread() override;

    // A transport passed the link check; set by init, cleared by Close.
    std::atomic_bool linkOpen{false};

    // Test seams (call through a blocking queued invocation): copies of the send
    // queue and of the reply patterns waiting for it, head first.
    Q_INVOKABLE QList<QByteArray> queuedFrames() const;
    Q_INVOKABLE QList<QByteArray> queuedPatterns() const;

signals:
    void CommunicationCheckout(int num);
    // The whole replies that a read completed, in order (ReplyReader::read).
    void ReadyRead(QByteArray data);
    // A frame went out to the device for the first time (not a resend); `flag`
    // is its reply pattern. A frame dropped while the link is closed, or
    // replaced in the queue by a newer one, never goes out.
    void CommunicationSent(QByteArray flag);

public slots:
    void init();
    bool NetworkInit();
    bool SerialPortInit();
    void Close();
    void Write(const QByteArray &flag, const QByteArray &data);
    void timerRead();

    // Copies of the device address and port texts for the next network attempt;
    // send them queued before the start request.
    void setNetworkAddress(const QString &ip, const QString &port);

    // Test seam: the poll interval in ms (200 in the program). 0 keeps the poll
    // timer from running, so a test calls timerRead itself.
    void setPollInterval(int ms);

private:
    void sendNext();
    // Cuts what was read (nothing: a poll that read nothing) into replies,
    // acknowledges the frame in flight and passes the replies on. True when
    // the frame in flight is still unanswered and a reply that may have
    // answered it was given up.
    bool takeReplies(const QByteArray &read);
    // Acknowledges the frame in flight when one of the whole replies read
    // begins with its pattern; true when it did.
    bool acknowledge(const QByteArray &replies, const QByteArray &read);
    // Whether a reply begun with `head` may answer the frame in flight.
    bool mayAnswerFrameInFlight(const QByteArray &head) const;
    void listCh340Ports();
    bool openNextPort();
    void writeTransport(const QByteArray &bytes);
    QByteArray readTransport();
    // The transport in use closed or failed.
    bool transportGone() const;
    void serialPortFailed();
    void endLostLink();
    void shutDown();
    void stopThread();

    QThread *linkThread = nullptr;
    QSerialPort *serialPort = nullptr;
    QTcpSocket *tcpSocket = nullptr;
    QTimer *pollTimer = nullptr;
    QStringList portNames;
    QList<QByteArray> sendQueue;
    QList<QByteArray> checkQueue;
    QByteArray lastSent;
    int retryCount = 1;
    int lostAnswers = 0;   // answers to the frame in flight that the line lost
    ReplyReader replyReader;
    int basePollInterval = 200;
    int pollInterval = 200;
    QString ipText;
    QString portText;
};

#endif // COMMUNICATIONTHREAD_H
