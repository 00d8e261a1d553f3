#ifndef FAKEMIXER_H
#define FAKEMIXER_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QHostAddress;
class QIODevice;
class QTcpServer;
class QTimer;

// A scriptable stand-in for the mixer. It listens on 127.0.0.1 only, answers
// the link check, splits what it receives into command frames, records them and
// acknowledges each with the device's reply; tests can also make it send hello
// and bye replies, state dumps, level and effect reports or any raw bytes.
// It can also play a slow or lossy line: a dump in writes far apart, a reply
// cut short and followed by level reports, bytes lost from a reply's middle,
// a line that stalls in a reply, a connection that closes after given bytes,
// a link-check answer in two writes, a device that goes away in the middle of
// a dump and one that floods the link with level reports.
// One peer at a time: a new TCP connection replaces the previous one.
class FakeMixer : public QObject
{
    Q_OBJECT

public:
    // How received frames are answered.
    enum AutoReply {
        ReplyAlways,    // every frame gets its reply (the default)
        ReplyNever,     // a silent device
        ReplyOnlyNth    // only the nth frame received after setAutoReply (1-based)
    };

    static constexpr int dumpSize = 968;
    static constexpr int presetImageSize = 934;

    explicit FakeMixer(QObject *parent = nullptr);
    ~FakeMixer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns false on failure.
    bool listen(quint16 port = 0);
    // The same on another loopback address (127.0.0.2 and so on); false for any other.
    bool listen(const QHostAddress &address, quint16 port = 0);
    quint16 port() const;
    // Speaks over an already open device instead of TCP (a pseudo-terminal
    // standing in for the serial bridge). The device is not owned.
    void serveDevice(QIODevice *device);
    bool isConnected() const;
    int connectionCount() const;          // TCP connections accepted so far
    void disconnectPeer();                // drops the peer at once
    // Closes the TCP connection once what was written has gone out, as a
    // device that goes away.
    void closePeer();

    // Behaviour.
    void setLinkCheckAnswer(const QByteArray &answer);   // default A5 5A; empty: no answer
    // Writes the answer in two parts, its first byte and then the rest gapMs
    // later (0: in one write).
    void setLinkCheckAnswerSplit(int gapMs);
    void setAutoReply(AutoReply mode, int nth = 0);
    void setDump(const QByteArray &dump);                // cut or zero-padded to 968 bytes
    QByteArray dump() const;
    void setDumpSplit(int parts, int gapMs);              // default 3 writes, no gap
    // Answers the dump request with the reply head and only the first `bytes`
    // bytes of the dump, then closes the TCP connection; -1 (the default)
    // sends the whole dump.
    void setDumpCut(int bytes);
    // Sends level reports at this many per second while a peer is connected
    // (each millisecond whatever is due, in one write); 0 stops. Report n of
    // the flood carries the levels 37n % 128 (left) and 91n % 128 (right), so
    // each one moves both meters a long way.
    void setLevelFlood(int reportsPerSecond);
    qint64 floodReportsSent() const;   // since the flood was last started
    // Cuts the replies that begin with `replyStart` (the dump's head
    // 65 82 31 FF included) after `keptBytes` bytes; the rest is never sent.
    // Level reports then follow at levelRate per second (0: none). `times`:
    // how many such replies are cut, -1 every one.
    void cutReply(const QByteArray &replyStart, int keptBytes, int levelRate = 0, int times = -1);
    // Loses `count` bytes at `offset` of the replies that begin with
    // `replyStart`, `times` of them (-1 every one).
    void loseFromReply(const QByteArray &replyStart, int offset, int count, int times = 1);
    // Sends only the first `keptBytes` bytes of the next reply that begins
    // with `replyStart` and holds back its rest, and whatever is sent after
    // it, until releaseStall: a line that stalls.
    void stallReply(const QByteArray &replyStart, int keptBytes);
    void releaseStall();
    // Closes the connection once `bytes` more bytes have been written; the
    // write that reaches the count goes out only up to it.
    void setCloseAfter(int bytes);
    // Writes every reply of 4 bytes or fewer in two parts, the second gapMs
    // after the first (0: back to one write), as a line that splits them.
    void setSplitReplies(int gapMs);
    // Appends `bytes` to the reply that begins with `replyStart`, in the same
    // write (the device gluing a report to its acknowledgement), every time.
    void glueToReply(const QByteArray &replyStart, const QByteArray &bytes);
    // Writes `bytes` once, delayMs after the next synchronisation-done frame.
    void sendAfterSync(const QByteArray &bytes, int delayMs);
    // The parameters the device answers a program choice with: reverb/delay
    // (0xF6, 11 bytes) or modulation (0xF7, 8 bytes), each a function of the program.
    static QByteArray programParams(quint8 programCode, quint8 program);

    // What arrived.
    QList<QByteArray> frames() const;
    int frameCount() const;
    // The frames received from index `since` on, each once, leaving out any
    // received before: what was sent anew, however often the link had to
    // send it before its acknowledgement was read (a busy machine may make
    // it resend one, and the device answers each).
    QList<QByteArray> newFrames(int since) const;
    int linkCheckCount() const;
    void clearFrames();
    // Runs the event loop until at least count frames were received in all
    // (frameCount() >= count) or the time is up. True when they arrived.
    bool waitForFrames(int count, int timeoutMs = 5000);

    // The reply the device gives to a frame (empty when it gives none). The
    // dump request's reply is only its 4-byte head; the dump follows separately.
    static QByteArray replyFor(const QByteArray &frame);

    // Sending on demand.
    void sendRaw(const QByteArray &bytes);
    // Bytes written to the peer that its transport has not taken yet.
    qint64 bytesToWrite() const;
    void sendReply(const QByteArray &body);               // 65 82 + body
    void sendHello();                                     // 65 82 30 7F
    void sendBye();                                       // 65 82 30 00
    void sendDump();                                      // 65 82 31 FF + dump, split as set
    void sendLevels(quint8 left, quint8 right);           // 39 B5 L R
    // Effect reports of effect return 0 (channel 9) or 1 (channel 10).
    void sendFullEffectReport(int effectReturn, const QByteArray &engines);       // 65 82 09/0A 2A 2B + 43
    void sendEffectStateReport(int effectReturn, quint8 footSwitch, const QByteArray &engines); // 65 82 0C/0D 2A + 1 + 43
    void sendProgramReport(int effectReturn, quint8 programCode, const QByteArray &params);    // 65 82 0C/0D F6/F7 + params

signals:
    void peerConnected();
    void peerDisconnected();
    void linkCheckReceived();
    void frameReceived(const QByteArray &frame);

private:
    void acceptConnection();
    void attach(QIODevice *device);
    void readPeer();
    void handleFrame(const QByteArray &frame);
    void writeInParts(const QByteArray &bytes);
    void sendPartsLater(QList<QByteArray> parts);
    void writePeer(const QByteArray &bytes);   // at once, whatever is held
    void sendAutoReply(const QByteArray &reply);
    // Applies what loseFromReply, stallReply and cutReply set; true when it
    // wrote `reply`.
    bool sendShaped(const QByteArray &reply);
    void hold(const QByteArray &bytes);
    void sendDueLevels();

    QTcpServer *server = nullptr;
    QPointer<QIODevice> peer;
    bool ownsPeer = false;
    QByteArray buffer;
    QList<QByteArray> received;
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
    int closeBudget = -1;      // bytes still to write before closing, -1: no limit
    AutoReply replyMode = ReplyAlways;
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
    int splitGapMs = 0;
    bool holding = false;      // the rest of a split or stalled reply is still to come
    QByteArray heldBack;       // it, and what was sent meanwhile
    QList<QPair<QByteArray, QByteArray>> glued;   // reply start, bytes glued to it
    QList<QPair<QByteArray, int>> afterSync;      // bytes, delay
};

#endif // FAKEMIXER_H
