#ifndef FAKEMIXER_H
#define FAKEMIXER_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QThread>

#include <chrono>

class FakeMixerCore;
class QHostAddress;

// A scriptable stand-in for the mixer. It listens on 127.0.0.1 only, answers
// the link check, splits what it receives into command frames, records them,
// keeps the values of the parameter frames in the state it serves (as the
// mixer does; not those whose code two fields share on a channel) and
// acknowledges each with the device's reply; tests can also make it send hello
// and bye replies, state dumps, level and effect reports or any raw bytes.
// It can also play a slow or lossy line: a dump in writes far apart, a reply
// cut short and followed by level reports, bytes lost from a reply's middle,
// a line that stalls in a reply, a connection that closes after given bytes,
// a link-check answer in two writes, a device that goes away in the middle of
// a dump and one that floods the link with level reports; and a device in
// use: a control moved on it while the program reads its state, an answer
// that comes late.
// One peer at a time: a new TCP connection replaces the previous one, and a
// peer that has gone is dropped at once, with what was still due to it.
//
// It runs in a thread of its own, so it answers however busy the thread that
// made it is. Every function may be called from that thread: a setting or a
// send has taken effect in the mixer's thread when it returns (sendRaw has
// written its bytes, a mode set before an action applies to it), and a query
// returns the state of that moment. The signals reach receivers in the
// caller's thread queued.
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
    // When a device whose control moves asks the program to read its state
    // again (65 82 7F).
    enum class Reread {
        Never,
        Once,           // when the motion starts, before the first change
        EveryChange     // after every change
    };
    Q_ENUM(Reread)

    static constexpr int dumpSize = 968;
    static constexpr int presetImageSize = 934;

    explicit FakeMixer(QObject *parent = nullptr);
    ~FakeMixer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns false on failure.
    bool listen(quint16 port = 0);
    // The same on another loopback address (127.0.0.2 and so on); false for any other.
    bool listen(const QHostAddress &address, quint16 port = 0);
    quint16 port() const;
    // Speaks over the serial port at `path` instead of TCP (a pseudo-terminal
    // standing in for the serial bridge), opened in the mixer's thread; false
    // when it cannot be opened.
    bool serveSerialPort(const QString &path);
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
    // Answers every frame whose reply begins with `replyStart` delayMs after
    // it arrived, each copy of it, as a busy device does (0: at once again).
    // Other replies and a flood of level reports go on meanwhile.
    void answerLate(const QByteArray &replyStart, int delayMs);
    // Late answers still to go out.
    int lateAnswersDue() const;
    // A control moved on the device while it is in use: every stepMs, over
    // durationMs, the byte at `offset` of the dump takes the next value of
    // movedValue, so each dump sent meanwhile holds the state of its moment.
    // No two dumps served while it moves are alike, however late its timer:
    // a dump served after another before the next step is due takes that
    // step first. The device asks for its state to be read again as
    // `reread` says. A late step delays the motion rather than skipping a
    // value, so it always makes durationMs / stepMs changes (at least one),
    // and ends in the same state. A motion under way is replaced; an offset
    // outside the dump moves nothing.
    void moveDumpByte(int offset, int durationMs, Reread reread, int stepMs = 50);
    bool isMoving() const;
    // The value a byte moved by moveDumpByte takes after `value`: a fader
    // position 0-250, never `value` itself.
    static quint8 movedValue(quint8 value);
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
    // When the last frame arrived, taken in the mixer's thread (the clock's
    // epoch before the first).
    std::chrono::steady_clock::time_point lastFrameArrival() const;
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
    void motionEnded();   // dump() holds the state the motion ended in

private:
    QThread mixerThread;
    FakeMixerCore *core;
};

#endif // FAKEMIXER_H
