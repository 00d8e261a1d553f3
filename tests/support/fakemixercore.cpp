#include "fakemixercore.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "commandframe.h"
#include "linkprotocol.h"

namespace {

const QByteArray frameHeader = QByteArrayLiteral("\xC5\x67\x35\x31\x31\x30");
const QByteArray replyTag = QByteArrayLiteral("\x65\x82");
const QByteArray dumpHead = QByteArrayLiteral("\x65\x82\x31\xFF");
const QByteArray levelTag = QByteArrayLiteral("\x39\xB5");
const QByteArray rereadBody = QByteArrayLiteral("\x7F");   // 65 82 7F: read my state again
const int lenAt = 6;                 // LEN byte, or 0xFF for the bulk upload
const uchar bulkMark = 0xFF;
const int shortReplySize = 4;

QByteArray fitted(const QByteArray &data, int size)
{
    QByteArray out = data.left(size);
    out.append(QByteArray(size - out.size(), '\0'));
    return out;
}

bool isDumpRequest(const QByteArray &frame)
{
    return frame.size() == 9 && uchar(frame.at(lenAt)) == 2 && frame.at(7) == '1';
}

bool isSyncDone(const QByteArray &frame)
{
    return frame.size() == 9 && uchar(frame.at(lenAt)) == 2 && frame.at(7) == '9';
}

} // namespace

FakeMixerCore::FakeMixerCore()
    : server(new QTcpServer(this)),
      probeAnswer(linkAnswer()),
      dumpBytes(FakeMixer::dumpSize, '\0'),
      floodTimer(new QTimer(this)),
      motionTimer(new QTimer(this))
{
    connect(server, &QTcpServer::newConnection, this, &FakeMixerCore::acceptConnection);
    floodTimer->setTimerType(Qt::PreciseTimer);
    connect(floodTimer, &QTimer::timeout, this, &FakeMixerCore::sendDueLevels);
    motionTimer->setTimerType(Qt::PreciseTimer);
    connect(motionTimer, &QTimer::timeout, this, &FakeMixerCore::stepMotion);
}

// The peer goes first: nothing it reports then reaches a core half gone.
FakeMixerCore::~FakeMixerCore()
{
    disconnectPeer();
}

bool FakeMixerCore::listen(const QHostAddress &address, quint16 port)
{
    return address.isLoopback() && server->listen(address, port);
}

quint16 FakeMixerCore::port() const
{
    return server->serverPort();
}

void FakeMixerCore::acceptConnection()
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        disconnectPeer();
        ++connections;
        // Each write goes out at once, as the device sends its replies: with
        // Nagle's algorithm a short write would wait for the peer's ACK of
        // the one before, and a test's next poll would not find it.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // A peer that has gone is dropped at once, with whatever was due to
        // it: a socket closed under a failed write would warn at every write.
        connect(socket, &QAbstractSocket::disconnected, this, [this] {
            disconnectPeer();
            emit peerDisconnected();
        });
        attach(socket);
        emit peerConnected();
    }
}

bool FakeMixerCore::serveSerialPort(const QString &path)
{
    auto *port = new QSerialPort(path, this);
    if (!port->open(QIODevice::ReadWrite)) {
        delete port;
        return false;
    }
    // A pseudo-terminal whose other end vanished is a device pulled out.
    connect(port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ResourceError)
            disconnectPeer();
    });
    disconnectPeer();
    attach(port);
    return true;
}

void FakeMixerCore::attach(QIODevice *device)
{
    buffer.clear();
    peer = device;
    connect(device, &QIODevice::readyRead, this, &FakeMixerCore::readPeer);
    if (device->bytesAvailable() > 0)
        readPeer();
}

void FakeMixerCore::disconnectPeer()
{
    if (!peer)
        return;
    disconnect(peer, nullptr, this, nullptr);
    if (auto *socket = qobject_cast<QAbstractSocket *>(peer.data()))
        socket->abort();
    else
        peer->close();
    peer->deleteLater();
    peer = nullptr;
    buffer.clear();
    // What a stalled line held back, and the answers still due, were for that peer.
    holding = false;
    heldBack.clear();
    lateDue = 0;
}

void FakeMixerCore::closePeer()
{
    if (auto *socket = qobject_cast<QAbstractSocket *>(peer.data()))
        socket->disconnectFromHost();
}

bool FakeMixerCore::isConnected() const
{
    if (!peer)
        return false;
    if (auto *socket = qobject_cast<QAbstractSocket *>(peer.data()))
        return socket->state() == QAbstractSocket::ConnectedState;
    return peer->isOpen();
}

int FakeMixerCore::connectionCount() const
{
    return connections;
}

void FakeMixerCore::setLinkCheckAnswer(const QByteArray &answer)
{
    probeAnswer = answer;
}

void FakeMixerCore::setLinkCheckAnswerSplit(int gapMs)
{
    probeAnswerGapMs = qMax(0, gapMs);
}

void FakeMixerCore::cutReply(const QByteArray &replyStart, int keptBytes, int levelRate, int times)
{
    cutStart = replyStart;
    cutKept = qMax(0, keptBytes);
    cutLevelRate = qMax(0, levelRate);
    cutTimes = times;
    cutCloses = false;
}

void FakeMixerCore::loseFromReply(const QByteArray &replyStart, int offset, int count, int times)
{
    loseStart = replyStart;
    loseOffset = qMax(0, offset);
    loseCount = qMax(0, count);
    loseTimes = times;
}

void FakeMixerCore::stallReply(const QByteArray &replyStart, int keptBytes)
{
    stallStart = replyStart;
    stallKept = qMax(0, keptBytes);
}

void FakeMixerCore::releaseStall()
{
    holding = false;
    const QByteArray rest = heldBack;
    heldBack.clear();
    sendRaw(rest);
}

void FakeMixerCore::setCloseAfter(int bytes)
{
    closeBudget = bytes;
}

void FakeMixerCore::setAutoReply(FakeMixer::AutoReply mode, int nth)
{
    replyMode = mode;
    replyNth = nth;
    framesSinceMode = 0;
}

void FakeMixerCore::setDump(const QByteArray &dump)
{
    dumpBytes = fitted(dump, FakeMixer::dumpSize);
}

QByteArray FakeMixerCore::dump() const
{
    return dumpBytes;
}

void FakeMixerCore::setDumpSplit(int parts, int gapMs)
{
    dumpParts = qMax(1, parts);
    dumpGapMs = qMax(0, gapMs);
}

// A device that goes away in the middle of the dump: what was written still
// arrives, then the connection closes.
void FakeMixerCore::setDumpCut(int bytes)
{
    if (bytes < 0) {
        cutStart.clear();
        return;
    }
    cutReply(dumpHead, dumpHead.size() + qMin(bytes, int(FakeMixer::dumpSize)), 0, -1);
    cutCloses = true;
}

void FakeMixerCore::setLevelFlood(int reportsPerSecond)
{
    floodRate = qMax(0, reportsPerSecond);
    if (floodRate == 0) {
        floodTimer->stop();
        return;
    }
    floodNext = 0;
    floodSent = 0;
    floodClock.start();
    floodTimer->start(1);
}

qint64 FakeMixerCore::floodReportsSent() const
{
    return floodSent;
}

// Catches up with the rate from the start of the flood, so a late tick sends
// more; reports that fall due while no peer is connected are skipped.
void FakeMixerCore::sendDueLevels()
{
    const qint64 due = floodClock.elapsed() * floodRate / 1000;
    if (!isConnected()) {
        floodNext = due;
        return;
    }
    QByteArray reports;
    reports.reserve(int(due - floodNext) * 4);
    for (; floodNext < due; ++floodNext)
        reports += levelTag + char(floodNext * 37 % 128) + char(floodNext * 91 % 128);
    floodSent += reports.size() / 4;
    sendRaw(reports);
}

QList<QByteArray> FakeMixerCore::frames() const
{
    return received;
}

int FakeMixerCore::frameCount() const
{
    return received.size();
}

QList<QByteArray> FakeMixerCore::newFrames(int since) const
{
    const QList<QByteArray> before = received.mid(0, since);
    QList<QByteArray> fresh;
    for (int i = since; i < received.size(); ++i) {
        if (!before.contains(received[i]) && !fresh.contains(received[i]))
            fresh.append(received[i]);
    }
    return fresh;
}

int FakeMixerCore::linkCheckCount() const
{
    return probes;
}

void FakeMixerCore::clearFrames()
{
    received.clear();
}

std::chrono::steady_clock::time_point FakeMixerCore::lastFrameArrival() const
{
    return lastArrival;
}

// Splits the byte stream into the link probe and frames: the frame header, then
// LEN and LEN more bytes, or 0xFF 0x32 and a preset image for the bulk upload.
// Bytes that belong to neither are skipped.
void FakeMixerCore::readPeer()
{
    if (!peer)
        return;
    buffer += peer->readAll();
    for (;;) {
        const int probeAt = buffer.indexOf(linkProbe());
        const int headerAt = buffer.indexOf(frameHeader);
        if (probeAt >= 0 && (headerAt < 0 || probeAt < headerAt)) {
            buffer.remove(0, probeAt + linkProbe().size());
            ++probes;
            if (probeAnswerGapMs > 0 && probeAnswer.size() > 1) {
                sendRaw(probeAnswer.left(1));
                const QByteArray rest = probeAnswer.mid(1);
                laterForThisPeer(probeAnswerGapMs, [this, rest] { sendRaw(rest); });
            } else if (!probeAnswer.isEmpty()) {
                sendRaw(probeAnswer);
            }
            emit linkCheckReceived();
            continue;
        }
        if (headerAt < 0) {
            // Keep what may be the start of a header or a probe.
            buffer = buffer.right(frameHeader.size() - 1);
            return;
        }
        buffer.remove(0, headerAt);
        if (buffer.size() <= lenAt)
            return;
        const uchar len = uchar(buffer.at(lenAt));
        const int size = len == bulkMark ? lenAt + 2 + FakeMixer::presetImageSize : lenAt + 1 + len;
        if (buffer.size() < size)
            return;
        const QByteArray frame = buffer.left(size);
        buffer.remove(0, size);
        handleFrame(frame);
        if (!peer)
            return;
    }
}

void FakeMixerCore::handleFrame(const QByteArray &frame)
{
    dumpBytes = applyFrameToDump(dumpBytes, frame);
    received.append(frame);
    lastArrival = std::chrono::steady_clock::now();
    ++framesSinceMode;
    if (replyMode == FakeMixer::ReplyAlways
        || (replyMode == FakeMixer::ReplyOnlyNth && framesSinceMode == replyNth)) {
        if (!lateStart.isEmpty() && FakeMixer::replyFor(frame).startsWith(lateStart)) {
            ++lateDue;
            laterForThisPeer(lateMs, [this, frame] {
                answer(frame);
                --lateDue;
            });
        } else {
            answer(frame);
        }
    }
    if (isSyncDone(frame)) {
        for (const auto &pending : qAsConst(afterSync)) {
            const QByteArray bytes = pending.first;
            laterForThisPeer(pending.second, [this, bytes] { sendRaw(bytes); });
        }
        afterSync.clear();
    }
    emit frameReceived(frame);
}

// The reply is made when it goes out: a dump holds the state of that moment.
void FakeMixerCore::answer(const QByteArray &frame)
{
    const QByteArray reply = FakeMixer::replyFor(frame);
    if (isDumpRequest(frame)) {
        const QByteArray dump = reply + servedDump();
        if (!sendShaped(dump))
            writeInParts(dump);
    } else if (!reply.isEmpty() && !sendShaped(reply)) {
        sendAutoReply(reply);
    }
}

void FakeMixerCore::laterForThisPeer(int ms, const std::function<void()> &action)
{
    QPointer<QIODevice> target = peer;
    QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, target, action] {
        if (target && peer == target)
            action();
    });
}

void FakeMixerCore::sendAutoReply(const QByteArray &reply)
{
    QByteArray out = reply;
    for (const auto &glue : qAsConst(glued)) {
        if (reply.startsWith(glue.first))
            out += glue.second;
    }
    // A reply while another is split follows the rest of that one, whole.
    if (splitGapMs <= 0 || reply.size() > shortReplySize || out.size() != reply.size() || holding) {
        sendRaw(out);
        return;
    }
    // Cut after the reply head 65 82, where a poll can fall on a serial line.
    // The device writes nothing else in between: what it sends meanwhile
    // follows the rest.
    sendRaw(out.left(replyTag.size()));
    hold(out.mid(replyTag.size()));
    laterForThisPeer(splitGapMs, [this] { releaseStall(); });
}

// The rest of a reply waits, and what is sent meanwhile waits behind it.
void FakeMixerCore::hold(const QByteArray &bytes)
{
    holding = true;
    heldBack = bytes;
}

bool FakeMixerCore::sendShaped(const QByteArray &reply)
{
    if (loseTimes != 0 && !loseStart.isEmpty() && reply.startsWith(loseStart)) {
        if (loseTimes > 0)
            --loseTimes;
        QByteArray damaged = reply;
        writeInParts(damaged.remove(loseOffset, loseCount));
        return true;
    }
    if (!stallStart.isEmpty() && reply.startsWith(stallStart)) {
        stallStart.clear();
        sendRaw(reply.left(stallKept));
        hold(reply.mid(stallKept));
        return true;
    }
    if (cutTimes == 0 || cutStart.isEmpty() || !reply.startsWith(cutStart))
        return false;
    if (cutTimes > 0)
        --cutTimes;
    sendRaw(reply.left(cutKept));
    if (cutCloses)
        closePeer();
    else if (cutLevelRate > 0 && !floodTimer->isActive())
        setLevelFlood(cutLevelRate);   // a flood under way goes on, its levels still moving
    return true;
}

void FakeMixerCore::setSplitReplies(int gapMs)
{
    splitGapMs = gapMs;
}

void FakeMixerCore::glueToReply(const QByteArray &replyStart, const QByteArray &bytes)
{
    glued.append({replyStart, bytes});
}

void FakeMixerCore::sendAfterSync(const QByteArray &bytes, int delayMs)
{
    afterSync.append({bytes, delayMs});
}

void FakeMixerCore::answerLate(const QByteArray &replyStart, int delayMs)
{
    lateStart = delayMs > 0 ? replyStart : QByteArray();
    lateMs = qMax(0, delayMs);
}

void FakeMixerCore::moveDumpByte(int offset, int durationMs, FakeMixer::Reread reread, int stepMs)
{
    if (offset < 0 || offset >= FakeMixer::dumpSize)
        return;
    motionOffset = offset;
    motionReread = reread;
    stepMs = qMax(1, stepMs);
    motionStepsLeft = qMax(1, durationMs / stepMs);
    servedSinceStep = false;
    if (reread == FakeMixer::Reread::Once)
        sendReply(rereadBody);
    motionTimer->start(stepMs);
}

bool FakeMixerCore::isMoving() const
{
    return motionTimer->isActive();
}

// The steps are counted, not timed: a late tick makes the motion longer,
// and it always ends in the same state.
void FakeMixerCore::stepMotion()
{
    servedSinceStep = false;
    dumpBytes[motionOffset] = char(FakeMixer::movedValue(quint8(dumpBytes.at(motionOffset))));
    if (motionReread == FakeMixer::Reread::EveryChange)
        sendReply(rereadBody);
    if (--motionStepsLeft > 0)
        return;
    motionTimer->stop();
    emit motionEnded();
}

// The parts go out dumpGapMs apart; whatever is sent meanwhile follows the
// last part, as a device finishes one reply before the next.
void FakeMixerCore::writeInParts(const QByteArray &data)
{
    const int partSize = (data.size() + dumpParts - 1) / dumpParts;
    QList<QByteArray> parts;
    for (int i = 0; i * partSize < data.size(); ++i)
        parts << data.mid(i * partSize, partSize);
    if (dumpGapMs == 0 || holding || parts.size() < 2) {
        for (const QByteArray &part : qAsConst(parts))
            sendRaw(part);
        return;
    }
    sendRaw(parts.takeFirst());
    hold(QByteArray());
    sendPartsLater(parts);
}

// Should the peer go meanwhile, what was held for it goes with it.
void FakeMixerCore::sendPartsLater(QList<QByteArray> parts)
{
    laterForThisPeer(dumpGapMs, [this, parts]() mutable {
        writePeer(parts.takeFirst());
        if (parts.isEmpty())
            releaseStall();
        else
            sendPartsLater(parts);
    });
}

void FakeMixerCore::sendRaw(const QByteArray &data)
{
    if (holding)
        heldBack += data;
    else
        writePeer(data);
}

void FakeMixerCore::writePeer(const QByteArray &data)
{
    if (!peer)
        return;
    const bool closing = closeBudget >= 0 && data.size() >= closeBudget;
    const QByteArray out = closing ? data.left(closeBudget) : data;
    if (closeBudget >= 0)
        closeBudget -= out.size();
    peer->write(out);
    if (auto *socket = qobject_cast<QAbstractSocket *>(peer.data()))
        socket->flush();
    if (closing) {
        closeBudget = -1;
        closePeer();
    }
}

qint64 FakeMixerCore::bytesToWrite() const
{
    return peer ? peer->bytesToWrite() : 0;
}

void FakeMixerCore::sendReply(const QByteArray &body)
{
    sendRaw(replyTag + body);
}

void FakeMixerCore::sendDump()
{
    writeInParts(dumpHead + servedDump());
}

// However late the motion's timer, two dumps served while it moves are never
// alike: the step it owes is taken first.
QByteArray FakeMixerCore::servedDump()
{
    if (isMoving() && servedSinceStep)
        stepMotion();
    servedSinceStep = true;
    return dumpBytes;
}
