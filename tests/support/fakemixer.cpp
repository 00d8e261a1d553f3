/*
 * Hands each call on the mixer to a core object living in a thread of its own, blocks until the
 * core has run it and returns the result. The core's signals travel the other way and are emitted
 * again from here. Work that needs none of the core's state, such as choosing the reply to a frame
 * or building a report's bytes, is done here without changing threads. Because a call waits
 * without a time limit, the core's thread must run its event loop for as long as calls are made.
 */
#include "fakemixer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

#include <type_traits>
#include <utility>

#include "fakemixercore.h"

namespace {

const QByteArray frameHeader = QByteArrayLiteral("\xC5\x67\x35\x31\x31\x30");
const QByteArray replyTag = QByteArrayLiteral("\x65\x82");
const QByteArray levelTag = QByteArrayLiteral("\x39\xB5");
const int lenAt = 6;                 // LEN byte, or 0xFF for the bulk upload
const uchar bulkMark = 0xFF;
const uchar reverbProgram = 0xF6;
const uchar modProgram = 0xF7;
const int faderPositions = 251;      // 0-250
const int motionStride = 97;         // prime to 251: a moved byte visits every position

// Takes uchar because a braced list of char would reject constants above 0x7F as narrowing where
// char is signed.
QByteArray bytes(std::initializer_list<uchar> list)
{
    QByteArray out;
    for (uchar b : list)
        out.append(char(b));
    return out;
}

// Five bytes fitted to 43 gain 38 zeros and fifty lose their last seven, so a report keeps its
// length whatever a test passes in.
QByteArray fitted(const QByteArray &data, int size)
{
    QByteArray out = data.left(size);
    out.append(QByteArray(size - out.size(), '\0'));
    return out;
}

// Runs a function of the core in the core's thread and returns its result
// once it has run there.
template<typename Method, typename... Args>
auto call(FakeMixerCore *core, Method method, Args &&...args)
{
    // Holds references to the caller's arguments, so the caller must stay in this function until
    // it has run. Run it once only, since forwarding may move from an argument. Its deduced return
    // type is a plain value, even for a method that returns a reference.
    const auto run = [&] { return (core->*method)(std::forward<Args>(args)...); };
    using Result = decltype(run());
    // A blocking call queued to the current thread would wait for itself forever.
    if (core->thread() == QThread::currentThread())
        return run();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(core, run, Qt::BlockingQueuedConnection);
    } else {
        // Made before the core's thread assigns to it, so a result type needs a default
        // constructor and assignment.
        Result result{};
        QMetaObject::invokeMethod(core, [&] { result = run(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

} // namespace

FakeMixer::FakeMixer(QObject *parent)
    : QObject(parent),
      core(new FakeMixerCore)
{
    // Qt refuses to move an object that has a parent, so the core is made without one and its
    // deletion is arranged by hand.
    core->moveToThread(&mixerThread);
    // The core goes with its thread, in it, with its sockets and timers.
    connect(&mixerThread, &QThread::finished, core, &QObject::deleteLater);
    // Emitted in the core's thread, these are queued to this object's. The core may have moved on
    // by the time a receiver runs, so a query made there gives the present state, not that of the
    // signal.
    connect(core, &FakeMixerCore::peerConnected, this, &FakeMixer::peerConnected);
    connect(core, &FakeMixerCore::peerDisconnected, this, &FakeMixer::peerDisconnected);
    connect(core, &FakeMixerCore::linkCheckReceived, this, &FakeMixer::linkCheckReceived);
    connect(core, &FakeMixerCore::frameReceived, this, &FakeMixer::frameReceived);
    connect(core, &FakeMixerCore::motionEnded, this, &FakeMixer::motionEnded);
    mixerThread.setObjectName(QStringLiteral("fake-mixer"));
    // The thread's default run enters an event loop, which delivers the calls. One posted before
    // the loop is up stays queued until then.
    mixerThread.start();
}

FakeMixer::~FakeMixer()
{
    mixerThread.quit();
    // The thread object is destroyed right after this body, and destroying one still running
    // aborts the program. The core's deferred deletion is carried out before the wait ends.
    mixerThread.wait();
}

bool FakeMixer::listen(quint16 port)
{
    return listen(QHostAddress(QHostAddress::LocalHost), port);
}

bool FakeMixer::listen(const QHostAddress &address, quint16 port)
{
    return call(core, &FakeMixerCore::listen, address, port);
}

quint16 FakeMixer::port() const
{
    // Queued behind whatever was posted to the core earlier, so the answer takes that work into
    // account.
    return call(core, &FakeMixerCore::port);
}

bool FakeMixer::serveSerialPort(const QString &path)
{
    return call(core, &FakeMixerCore::serveSerialPort, path);
}

bool FakeMixer::isConnected() const
{
    return call(core, &FakeMixerCore::isConnected);
}

int FakeMixer::connectionCount() const
{
    return call(core, &FakeMixerCore::connectionCount);
}

void FakeMixer::disconnectPeer()
{
    call(core, &FakeMixerCore::disconnectPeer);
}

void FakeMixer::closePeer()
{
    call(core, &FakeMixerCore::closePeer);
}

void FakeMixer::setLinkCheckAnswer(const QByteArray &answer)
{
    call(core, &FakeMixerCore::setLinkCheckAnswer, answer);
}

void FakeMixer::setLinkCheckAnswerSplit(int gapMs)
{
    call(core, &FakeMixerCore::setLinkCheckAnswerSplit, gapMs);
}

void FakeMixer::setAutoReply(AutoReply mode, int nth)
{
    // The enum needs no metatype registration, as call posts a lambda and not the arguments
    // themselves.
    call(core, &FakeMixerCore::setAutoReply, mode, nth);
}

void FakeMixer::setDump(const QByteArray &dump)
{
    call(core, &FakeMixerCore::setDump, dump);
}

QByteArray FakeMixer::dump() const
{
    return call(core, &FakeMixerCore::dump);
}

void FakeMixer::setDumpSplit(int parts, int gapMs)
{
    call(core, &FakeMixerCore::setDumpSplit, parts, gapMs);
}

void FakeMixer::setDumpCut(int bytes)
{
    call(core, &FakeMixerCore::setDumpCut, bytes);
}

void FakeMixer::setLevelFlood(int reportsPerSecond)
{
    call(core, &FakeMixerCore::setLevelFlood, reportsPerSecond);
}

qint64 FakeMixer::floodReportsSent() const
{
    return call(core, &FakeMixerCore::floodReportsSent);
}

void FakeMixer::cutReply(const QByteArray &replyStart, int keptBytes, int levelRate, int times)
{
    call(core, &FakeMixerCore::cutReply, replyStart, keptBytes, levelRate, times);
}

void FakeMixer::loseFromReply(const QByteArray &replyStart, int offset, int count, int times)
{
    call(core, &FakeMixerCore::loseFromReply, replyStart, offset, count, times);
}

void FakeMixer::stallReply(const QByteArray &replyStart, int keptBytes)
{
    call(core, &FakeMixerCore::stallReply, replyStart, keptBytes);
}

void FakeMixer::releaseStall()
{
    call(core, &FakeMixerCore::releaseStall);
}

void FakeMixer::setCloseAfter(int bytes)
{
    call(core, &FakeMixerCore::setCloseAfter, bytes);
}

void FakeMixer::setSplitReplies(int gapMs)
{
    call(core, &FakeMixerCore::setSplitReplies, gapMs);
}

void FakeMixer::glueToReply(const QByteArray &replyStart, const QByteArray &bytes)
{
    // The parameter hides the helper function of the same name within this body.
    call(core, &FakeMixerCore::glueToReply, replyStart, bytes);
}

void FakeMixer::sendAfterSync(const QByteArray &bytes, int delayMs)
{
    call(core, &FakeMixerCore::sendAfterSync, bytes, delayMs);
}

void FakeMixer::answerLate(const QByteArray &replyStart, int delayMs)
{
    call(core, &FakeMixerCore::answerLate, replyStart, delayMs);
}

void FakeMixer::moveDumpByte(int offset, int durationMs, Reread reread, int stepMs)
{
    call(core, &FakeMixerCore::moveDumpByte, offset, durationMs, reread, stepMs);
}

int FakeMixer::lateAnswersDue() const
{
    return call(core, &FakeMixerCore::lateAnswersDue);
}

bool FakeMixer::isMoving() const
{
    return call(core, &FakeMixerCore::isMoving);
}

quint8 FakeMixer::movedValue(quint8 value)
{
    // The sum is an int, so it cannot wrap at 256: 190 gives 287 and then 36, 250 gives 347 and
    // then 96. A value above 250 also lands in range.
    return quint8((value + motionStride) % faderPositions);
}

QByteArray FakeMixer::programParams(quint8 programCode, quint8 program)
{
    QByteArray params(programCode == reverbProgram ? 11 : 8, '\0');
    // Program 3 with code 0xF6 starts 29, 36: 39 + 0 + 246 is 285, less 256. As 13 and 128 share
    // no factor, programs 0 to 127 differ from each other in every byte; 128 repeats program 0.
    for (int i = 0; i < params.size(); ++i)
        params[i] = char((program * 13 + i * 7 + programCode) % 128);
    return params;
}

QList<QByteArray> FakeMixer::frames() const
{
    return call(core, &FakeMixerCore::frames);
}

int FakeMixer::frameCount() const
{
    return call(core, &FakeMixerCore::frameCount);
}

QList<QByteArray> FakeMixer::newFrames(int since) const
{
    return call(core, &FakeMixerCore::newFrames, since);
}

int FakeMixer::linkCheckCount() const
{
    return call(core, &FakeMixerCore::linkCheckCount);
}

void FakeMixer::clearFrames()
{
    call(core, &FakeMixerCore::clearFrames);
}

std::chrono::steady_clock::time_point FakeMixer::lastFrameArrival() const
{
    // The steady clock is shared by the process's threads, so this time can be compared with one
    // taken by the caller.
    return call(core, &FakeMixerCore::lastFrameArrival);
}

// A frame the core records before this call is counted at once; one it
// records later posts frameReceived to this thread, which the loop runs.
bool FakeMixer::waitForFrames(int count, int timeoutMs)
{
    if (frameCount() >= count)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // With the loop as context the connection ends on return, before a later frame could reach
    // these locals. The count is asked for anew because a queued signal may belong to a frame
    // already counted.
    connect(this, &FakeMixer::frameReceived, &loop, [&] {
        if (frameCount() >= count)
            loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    // Counts frames that arrived just as the time ran out.
    return frameCount() >= count;
}

QByteArray FakeMixer::replyFor(const QByteArray &frame)
{
    // Leaves at least 8 bytes, enough to read the LEN byte and for the bulk case, which looks no
    // further.
    if (frame.size() <= lenAt + 1 || !frame.startsWith(frameHeader))
        return QByteArray();
    // Left as a signed char, 0xFF would be -1 and never equal the bulk mark.
    const uchar len = uchar(frame.at(lenAt));
    if (len == bulkMark)
        return replyTag + bytes({0xFF, 0x32});
    // The two bytes that select the reply are at 7 and 8, so 9 bytes are needed.
    if (frame.size() < lenAt + 3)
        return QByteArray();
    const char first = frame.at(lenAt + 1);
    const char second = frame.at(lenAt + 2);
    if (len == 2) {
        switch (first) {
        // Evaluated from the left, this appends two chars to a byte array; '0' + second in
        // brackets would add them as numbers.
        case '0': return replyTag + '0' + second;        // hello 7F / bye 00
        case '1': return replyTag + bytes({0x31, 0xFF}); // dump follows
        case '3':
        case '4':
        case '9': return replyTag + first;
        case 'C': return replyTag + 'C' + second;        // EQ reset of channel
        default: return QByteArray();
        }
    }
    if (first == 'A')
        return replyTag + 'A';                           // channel copy done
    // A program chosen: the device answers with that program's parameters.
    const uchar code = uchar(second);
    // The program number is at index 9. A frame that ends before it gets the plain acknowledgement
    // below; otherwise the reply is 15 bytes for reverb and 12 for modulation.
    if ((code == reverbProgram || code == modProgram) && frame.size() > lenAt + 3)
        return replyTag + first + second + programParams(code, uchar(frame.at(lenAt + 3)));
    return replyTag + first + second;                    // parameter: channel, code
}

void FakeMixer::sendRaw(const QByteArray &bytes)
{
    call(core, &FakeMixerCore::sendRaw, bytes);
}

qint64 FakeMixer::bytesToWrite() const
{
    return call(core, &FakeMixerCore::bytesToWrite);
}

void FakeMixer::sendReply(const QByteArray &body)
{
    call(core, &FakeMixerCore::sendReply, body);
}

void FakeMixer::sendHello()
{
    sendReply(bytes({0x30, 0x7F}));
}

void FakeMixer::sendBye()
{
    sendReply(bytes({0x30, 0x00}));
}

void FakeMixer::sendDump()
{
    call(core, &FakeMixerCore::sendDump);
}

void FakeMixer::sendLevels(quint8 left, quint8 right)
{
    // Sent raw because sendReply would put 65 82 in front.
    sendRaw(levelTag + char(left) + char(right));
}

void FakeMixer::sendFullEffectReport(int effectReturn, const QByteArray &engines)
{
    // The cast is required: a value chosen at run time is an int, which a braced list of uchar
    // won't narrow. Any return other than 0 counts as 1. With its tag the report is 48 bytes.
    sendReply(bytes({uchar(effectReturn == 0 ? 0x09 : 0x0A), 0x2A, 0x2B}) + fitted(engines, 43));
}

void FakeMixer::sendEffectStateReport(int effectReturn, quint8 footSwitch, const QByteArray &engines)
{
    sendReply(bytes({uchar(effectReturn == 0 ? 0x0C : 0x0D), 0x2A, footSwitch}) + fitted(engines, 43));
}

void FakeMixer::sendProgramReport(int effectReturn, quint8 programCode, const QByteArray &params)
{
    // Must agree with the sizes in programParams, so that a report is as long as the parameters in
    // the answer to a program choice.
    const int size = programCode == reverbProgram ? 11 : 8;
    sendReply(bytes({uchar(effectReturn == 0 ? 0x0C : 0x0D), programCode}) + fitted(params, size));
}
