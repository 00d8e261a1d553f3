#include "fakemixer.h"

#include <QAbstractSocket>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "linkprotocol.h"

namespace {

const QByteArray frameHeader = QByteArrayLiteral("\xC5\x67\x35\x31\x31\x30");
const QByteArray replyTag = QByteArrayLiteral("\x65\x82");
const QByteArray levelTag = QByteArrayLiteral("\x39\xB5");
const int lenAt = 6;                 // LEN byte, or 0xFF for the bulk upload
const uchar bulkMark = 0xFF;

QByteArray bytes(std::initializer_list<uchar> list)
{
    QByteArray out;
    for (uchar b : list)
        out.append(char(b));
    return out;
}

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

const int shortReplySize = 4;
const uchar reverbProgram = 0xF6;
const uchar modProgram = 0xF7;

} // namespace

FakeMixer::FakeMixer(QObject *parent)
    : QObject(parent),
      server(new QTcpServer(this)),
      probeAnswer(linkAnswer()),
      dumpBytes(dumpSize, '\0'),
      floodTimer(new QTimer(this))
{
    connect(server, &QTcpServer::newConnection, this, &FakeMixer::acceptConnection);
    floodTimer->setTimerType(Qt::PreciseTimer);
    connect(floodTimer, &QTimer::timeout, this, &FakeMixer::sendDueLevels);
}

FakeMixer::~FakeMixer() = default;

bool FakeMixer::listen(quint16 port)
{
    return server->listen(QHostAddress::LocalHost, port);
}

bool FakeMixer::listen(const QHostAddress &address, quint16 port)
{
    return address.isLoopback() && server->listen(address, port);
}

quint16 FakeMixer::port() const
{
    return server->serverPort();
}

void FakeMixer::acceptConnection()
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        disconnectPeer();
        ++connections;
        ownsPeer = true;
        // Each write goes out at once, as the device sends its replies: with
        // Nagle's algorithm a short write would wait for the peer's ACK of
        // the one before, and a test's next poll would not find it.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QAbstractSocket::disconnected, this, &FakeMixer::peerDisconnected);
        attach(socket);
        emit peerConnected();
    }
}

void FakeMixer::serveDevice(QIODevice *device)
{
    disconnectPeer();
    ownsPeer = false;
    attach(device);
}

void FakeMixer::attach(QIODevice *device)
{
    buffer.clear();
    peer = device;
    connect(device, &QIODevice::readyRead, this, &FakeMixer::readPeer);
    if (device->bytesAvailable() > 0)
        readPeer();
}

void FakeMixer::disconnectPeer()
{
    if (!peer)
        return;
    disconnect(peer, nullptr, this, nullptr);
    if (ownsPeer) {
        if (auto *socket = qobject_cast<QAbstractSocket *>(peer.data()))
            socket->abort();
        peer->deleteLater();
    }
    peer = nullptr;
    buffer.clear();
    // What a stalled line held back was for that peer.
    holding = false;
    heldBack.clear();
}

void FakeMixer::closePeer()
{
    if (auto *socket = qobject_cast<QAbstractSocket *>(peer.data()))
        socket->disconnectFromHost();
}

bool FakeMixer::isConnected() const
{
    if (!peer)
        return false;
    if (auto *socket = qobject_cast<QAbstractSocket *>(peer.data()))
        return socket->state() == QAbstractSocket::ConnectedState;
    return peer->isOpen();
}

int FakeMixer::connectionCount() const
{
    return connections;
}

void FakeMixer::setLinkCheckAnswer(const QByteArray &answer)
{
    probeAnswer = answer;
}

void FakeMixer::setLinkCheckAnswerSplit(int gapMs)
{
    probeAnswerGapMs = qMax(0, gapMs);
}

void FakeMixer::cutReply(const QByteArray &replyStart, int keptBytes, int levelRate, int times)
{
    cutStart = replyStart;
    cutKept = qMax(0, keptBytes);
    cutLevelRate = qMax(0, levelRate);
    cutTimes = times;
    cutCloses = false;
}

void FakeMixer::loseFromReply(const QByteArray &replyStart, int offset, int count, int times)
{
    loseStart = replyStart;
    loseOffset = qMax(0, offset);
    loseCount = qMax(0, count);
    loseTimes = times;
}

void FakeMixer::stallReply(const QByteArray &replyStart, int keptBytes)
{
    stallStart = replyStart;
    stallKept = qMax(0, keptBytes);
}

void FakeMixer::releaseStall()
{
    holding = false;
    const QByteArray rest = heldBack;
    heldBack.clear();
    sendRaw(rest);
}

void FakeMixer::setCloseAfter(int bytes)
{
    closeBudget = bytes;
}

void FakeMixer::setAutoReply(AutoReply mode, int nth)
{
    replyMode = mode;
    replyNth = nth;
    framesSinceMode = 0;
}

void FakeMixer::setDump(const QByteArray &dump)
{
    dumpBytes = fitted(dump, dumpSize);
}

QByteArray FakeMixer::dump() const
{
    return dumpBytes;
}

void FakeMixer::setDumpSplit(int parts, int gapMs)
{
    dumpParts = qMax(1, parts);
    dumpGapMs = qMax(0, gapMs);
}

// A device that goes away in the middle of the dump: what was written still
// arrives, then the connection closes.
void FakeMixer::setDumpCut(int bytes)
{
    if (bytes < 0) {
        cutStart.clear();
        return;
    }
    const QByteArray head = replyTag + QByteArrayLiteral("\x31\xFF");
    cutReply(head, head.size() + qMin(bytes, int(dumpSize)));
    cutCloses = true;
}

void FakeMixer::setLevelFlood(int reportsPerSecond)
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

qint64 FakeMixer::floodReportsSent() const
{
    return floodSent;
}

// Catches up with the rate from the start of the flood, so a late tick sends
// more; reports that fall due while no peer is connected are skipped.
void FakeMixer::sendDueLevels()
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

QList<QByteArray> FakeMixer::frames() const
{
    return received;
}

int FakeMixer::frameCount() const
{
    return received.size();
}

QList<QByteArray> FakeMixer::newFrames(int since) const
{
    const QList<QByteArray> before = received.mid(0, since);
    QList<QByteArray> fresh;
    for (int i = since; i < received.size(); ++i) {
        if (!before.contains(received[i]) && !fresh.contains(received[i]))
            fresh.append(received[i]);
    }
    return fresh;
}

int FakeMixer::linkCheckCount() const
{
    return probes;
}

void FakeMixer::clearFrames()
{
    received.clear();
}

bool FakeMixer::waitForFrames(int count, int timeoutMs)
{
    if (received.size() >= count)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &FakeMixer::frameReceived, &loop, [&] {
        if (received.size() >= count)
            loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    return received.size() >= count;
}

// Splits the byte stream into the link probe and frames: the frame header, then
// LEN and LEN more bytes, or 0xFF 0x32 and a preset image for the bulk upload.
// Bytes that belong to neither are skipped.
void FakeMixer::readPeer()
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
                QPointer<QIODevice> target = peer;
                const QByteArray rest = probeAnswer.mid(1);
                QTimer::singleShot(probeAnswerGapMs, this, [this, target, rest] {
                    if (target && peer == target)
                        sendRaw(rest);
                });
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
        const int size = len == bulkMark ? lenAt + 2 + presetImageSize : lenAt + 1 + len;
        if (buffer.size() < size)
            return;
        const QByteArray frame = buffer.left(size);
        buffer.remove(0, size);
        handleFrame(frame);
        if (!peer)
            return;
    }
}

void FakeMixer::handleFrame(const QByteArray &frame)
{
    received.append(frame);
    ++framesSinceMode;
    const bool answer = replyMode == ReplyAlways
        || (replyMode == ReplyOnlyNth && framesSinceMode == replyNth);
    if (answer) {
        const QByteArray reply = replyFor(frame);
        if (isDumpRequest(frame)) {
            if (!sendShaped(reply + dumpBytes))
                writeInParts(reply + dumpBytes);
        } else if (!reply.isEmpty() && !sendShaped(reply)) {
            sendAutoReply(reply);
        }
    }
    if (isSyncDone(frame)) {
        for (const auto &pending : qAsConst(afterSync)) {
            QPointer<QIODevice> target = peer;
            const QByteArray bytes = pending.first;
            QTimer::singleShot(pending.second, this, [this, bytes, target] {
                if (target && peer == target)
                    sendRaw(bytes);
            });
        }
        afterSync.clear();
    }
    emit frameReceived(frame);
}

void FakeMixer::sendAutoReply(const QByteArray &reply)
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
    QPointer<QIODevice> target = peer;
    QTimer::singleShot(splitGapMs, this, [this, target] {
        if (target && peer == target)
            releaseStall();
    });
}

// The rest of a reply waits, and what is sent meanwhile waits behind it.
void FakeMixer::hold(const QByteArray &bytes)
{
    holding = true;
    heldBack = bytes;
}

bool FakeMixer::sendShaped(const QByteArray &reply)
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

void FakeMixer::setSplitReplies(int gapMs)
{
    splitGapMs = gapMs;
}

void FakeMixer::glueToReply(const QByteArray &replyStart, const QByteArray &bytes)
{
    glued.append({replyStart, bytes});
}

void FakeMixer::sendAfterSync(const QByteArray &bytes, int delayMs)
{
    afterSync.append({bytes, delayMs});
}

QByteArray FakeMixer::programParams(quint8 programCode, quint8 program)
{
    QByteArray params(programCode == reverbProgram ? 11 : 8, '\0');
    for (int i = 0; i < params.size(); ++i)
        params[i] = char((program * 13 + i * 7 + programCode) % 128);
    return params;
}

QByteArray FakeMixer::replyFor(const QByteArray &frame)
{
    if (frame.size() <= lenAt + 1 || !frame.startsWith(frameHeader))
        return QByteArray();
    const uchar len = uchar(frame.at(lenAt));
    if (len == bulkMark)
        return replyTag + bytes({0xFF, 0x32});
    if (frame.size() < lenAt + 3)
        return QByteArray();
    const char first = frame.at(lenAt + 1);
    const char second = frame.at(lenAt + 2);
    if (len == 2) {
        switch (first) {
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
    if ((code == reverbProgram || code == modProgram) && frame.size() > lenAt + 3)
        return replyTag + first + second + programParams(code, uchar(frame.at(lenAt + 3)));
    return replyTag + first + second;                    // parameter: channel, code
}

// The parts go out dumpGapMs apart; whatever is sent meanwhile follows the
// last part, as a device finishes one reply before the next.
void FakeMixer::writeInParts(const QByteArray &data)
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

void FakeMixer::sendPartsLater(QList<QByteArray> parts)
{
    QPointer<QIODevice> target = peer;
    QTimer::singleShot(dumpGapMs, this, [this, parts, target]() mutable {
        if (!target || peer != target)
            return;   // the peer went, and what was held for it with it
        writePeer(parts.takeFirst());
        if (parts.isEmpty())
            releaseStall();
        else
            sendPartsLater(parts);
    });
}

void FakeMixer::sendRaw(const QByteArray &data)
{
    if (holding)
        heldBack += data;
    else
        writePeer(data);
}

void FakeMixer::writePeer(const QByteArray &data)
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

qint64 FakeMixer::bytesToWrite() const
{
    return peer ? peer->bytesToWrite() : 0;
}

void FakeMixer::sendReply(const QByteArray &body)
{
    sendRaw(replyTag + body);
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
    writeInParts(replyTag + bytes({0x31, 0xFF}) + dumpBytes);
}

void FakeMixer::sendLevels(quint8 left, quint8 right)
{
    sendRaw(levelTag + char(left) + char(right));
}

void FakeMixer::sendFullEffectReport(int effectReturn, const QByteArray &engines)
{
    sendReply(bytes({uchar(effectReturn == 0 ? 0x09 : 0x0A), 0x2A, 0x2B}) + fitted(engines, 43));
}

void FakeMixer::sendEffectStateReport(int effectReturn, quint8 footSwitch, const QByteArray &engines)
{
    sendReply(bytes({uchar(effectReturn == 0 ? 0x0C : 0x0D), 0x2A, footSwitch}) + fitted(engines, 43));
}

void FakeMixer::sendProgramReport(int effectReturn, quint8 programCode, const QByteArray &params)
{
    const int size = programCode == 0xF6 ? 11 : 8;
    sendReply(bytes({uchar(effectReturn == 0 ? 0x0C : 0x0D), programCode}) + fitted(params, size));
}
