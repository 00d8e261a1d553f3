#ifndef FAKEMIXERCORE_H
#define FAKEMIXERCORE_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

#include "fakemixer.h"

class QHostAddress;
class QIODevice;
class QTcpServer;
class QTimer;

// The fake mixer's end of the line: its server, its peer, its timers, the
// state it serves and what it received. It lives in the fake mixer's own
// thread and every function of it runs there; each does what its namesake in
// FakeMixer says.
class FakeMixerCore : public QObject
{
    Q_OBJECT

public:
    FakeMixerCore();
    ~FakeMixerCore() override;

    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const;
    bool serveSerialPort(const QString &path);
    bool isConnected() const;
    int connectionCount() const;
    void disconnectPeer();
    void closePeer();

    void setLinkCheckAnswer(const QByteArray &answer);
    void setLinkCheckAnswerSplit(int gapMs);
    void setAutoReply(FakeMixer::AutoReply mode, int nth);
    void setDump(const QByteArray &dump);
    QByteArray dump() const;
    void setDumpSplit(int parts, int gapMs);
    void setDumpCut(int bytes);
    void setLevelFlood(int reportsPerSecond);
    qint64 floodReportsSent() const;
    void cutReply(const QByteArray &replyStart, int keptBytes, int levelRate, int times);
    void loseFromReply(const QByteArray &replyStart, int offset, int count, int times);
    void stallReply(const QByteArray &replyStart, int keptBytes);
    void releaseStall();
    void setCloseAfter(int bytes);
    void setSplitReplies(int gapMs);
    void glueToReply(const QByteArray &replyStart, const QByteArray &bytes);
    void sendAfterSync(const QByteArray &bytes, int delayMs);
    void answerLate(const QByteArray &replyStart, int delayMs);
    int lateAnswersDue() const { return lateDue; }
    void moveDumpByte(int offset, int durationMs, FakeMixer::Reread reread, int stepMs);
    bool isMoving() const;

    QList<QByteArray> frames() const;
    int frameCount() const;
    QList<QByteArray> newFrames(int since) const;
    int linkCheckCount() const;
    void clearFrames();
    std::chrono::steady_clock::time_point lastFrameArrival() const;

    void sendRaw(const QByteArray &bytes);
    qint64 bytesToWrite() const;
    void sendReply(const QByteArray &body);
    void sendDump();

signals:
    void peerConnected();
    void peerDisconnected();
    void linkCheckReceived();
    void frameReceived(const QByteArray &frame);
    void motionEnded();

private:
    void acceptConnection();
    void attach(QIODevice *device);
    void readPeer();
    void handleFrame(const QByteArray &frame);
    void answer(const QByteArray &frame);
    // Runs `action` ms from now, unless the peer has changed meanwhile: what
    // was due to a peer goes with it.
    void laterForThisPeer(int ms, const std::function<void()> &action);
    void writeInParts(const QByteArray &bytes);
    void sendPartsLater(QList<QByteArray> parts);
    void writePeer(const QByteArray &bytes);   // at once, whatever is held
    void sendAutoReply(const QByteArray &reply);
    // Applies what loseFromReply, stallReply and cutReply set; true when it
    // wrote `reply`.
    bool sendShaped(const QByteArray &reply);
    void hold(const QByteArray &bytes);
    void sendDueLevels();
    void stepMotion();
    // The dump to serve now, with the state of this moment.
    QByteArray servedDump();

    QTcpServer *server;
    QPointer<QIODevice> peer;
    QByteArray buffer;
    QList<QByteArray> received;
    std::chrono::steady_clock::time_point lastArrival;
    int probes = 0;
    int connections = 0;
    QByteArray probeAnswer;
    int probeAnswerGapMs = 0;
    QByteArray cutStart;       // the reply to cut, empty: none
    int cutKept = 0;
    int cutLevelRate = 0;
    int cutTimes = -1;
    bool cutCloses = false;    // the connection closes after the cut (setDumpCut)
    QByteArray loseStart;      // the reply to lose bytes of, empty: none
    int loseOffset = 0;
    int loseCount = 0;
    int loseTimes = 0;
    QByteArray stallStart;     // the reply to stall, empty: none
    int stallKept = 0;
    QByteArray lateStart;      // the reply given late, empty: none
    int lateMs = 0;
    int lateDue = 0;           // late answers to this peer not gone out yet
    int closeBudget = -1;      // bytes still to write before closing, -1: no limit
    FakeMixer::AutoReply replyMode = FakeMixer::ReplyAlways;
    int replyNth = 0;
    int framesSinceMode = 0;
    QByteArray dumpBytes;
    int dumpParts = 3;
    int dumpGapMs = 0;
    QTimer *floodTimer;
    QElapsedTimer floodClock;
    int floodRate = 0;
    qint64 floodNext = 0;   // number of the next report due
    qint64 floodSent = 0;
    QTimer *motionTimer;
    int motionOffset = 0;
    int motionStepsLeft = 0;
    FakeMixer::Reread motionReread = FakeMixer::Reread::Never;
    bool servedSinceStep = false;   // a dump went out since the motion's last step
    int splitGapMs = 0;
    bool holding = false;      // the rest of a split or stalled reply is still to come
    QByteArray heldBack;       // it, and what was sent meanwhile
    QList<QPair<QByteArray, QByteArray>> glued;   // reply start, bytes glued to it
    QList<QPair<QByteArray, int>> afterSync;      // bytes, delay
};

#endif // FAKEMIXERCORE_H
