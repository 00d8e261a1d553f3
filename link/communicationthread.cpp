#include "communicationthread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHostAddress>
#include <QSerialPort>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include "bytetrace.h"
#include "ch340ports.h"
#include "devicereads.h"
#include "linkcheck.h"
#include "linkclock.h"
#include "linkprotocol.h"

namespace {

const int retryLimit = 30;          // poll ticks after which a resend gives up
const int lostAnswerLimit = 3;      // answers the line may lose before the link gives up
const int resendEvery = 3;          // a resend falls due when retryCount is a multiple of this
const int connectTries = 3;
const int connectWaitMs = 500;
const char eqBandCode = 0x09;
const int eqFrameSize = 16;

// A newer frame replaces the last queued one when both have the same length and
// the same LEN, CH and CODE bytes (LEN, CMD and ARG for system commands). EQ band
// frames must also name the same band, or a drag across bands would lose changes.
bool replacesQueued(const QByteArray &queued, const QByteArray &incoming)
{
    if (queued.size() != incoming.size() || incoming.size() < 9)
        return false;
    for (int i = 6; i <= 8; ++i) {
        if (queued.at(i) != incoming.at(i))
            return false;
    }
    if (incoming.size() == eqFrameSize && incoming.at(8) == eqBandCode)
        return queued.at(9) == incoming.at(9);
    return true;
}

QDebug debugLine()
{
    return qDebug().noquote();
}

} // namespace

CommunicationThread::CommunicationThread()
{
    linkThread = new QThread;
    linkThread->setObjectName(QStringLiteral("CommunicationThread"));
    moveToThread(linkThread);
    linkThread->start(QThread::InheritPriority);
    // The program may end without deleting the link: its thread still stops cleanly.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, linkThread, [this] { stopThread(); });
}

CommunicationThread::~CommunicationThread()
{
    if (QThread::currentThread() == linkThread) {
        // Deleted from its own thread: the thread object goes once it has finished.
        shutDown();
        connect(linkThread, &QThread::finished, linkThread, &QObject::deleteLater);
        linkThread->quit();
        return;
    }
    stopThread();
    delete linkThread;
}

void CommunicationThread::stopThread()
{
    if (!linkThread->isRunning())
        return;
    // Close the transports in their own thread and come back to the caller's
    // thread, so nothing of the link is touched across threads afterwards.
    QThread *owner = QThread::currentThread();
    QMetaObject::invokeMethod(this, [this, owner] {
        shutDown();
        moveToThread(owner);
    }, Qt::BlockingQueuedConnection);
    linkThread->quit();
    linkThread->wait();
}

void CommunicationThread::shutDown()
{
    Close();
    delete pollTimer;
    pollTimer = nullptr;
    delete serialPort;
    serialPort = nullptr;
    delete tcpSocket;
    tcpSocket = nullptr;
}

QList<QByteArray> CommunicationThread::queuedFrames() const
{
    return sendQueue;
}

QList<QByteArray> CommunicationThread::queuedPatterns() const
{
    return checkQueue;
}

void CommunicationThread::setNetworkAddress(const QString &ip, const QString &port)
{
    ipText = ip;
    portText = port;
}

void CommunicationThread::setPollInterval(int ms)
{
    basePollInterval = qMax(0, ms);
    pollInterval = basePollInterval;
    if (!pollTimer)
        return;
    if (pollInterval == 0)
        pollTimer->stop();
    else
        pollTimer->setInterval(pollInterval);
}

void CommunicationThread::init()
{
    if (!pollTimer) {
        pollTimer = new QTimer(this);
        connect(pollTimer, &QTimer::timeout, this, &CommunicationThread::timerRead);
    }
    // A start request queued behind one that already opened the link would
    // abort the live connection and could report a failure while linkOpen stays set.
    if (linkOpen)
        return;
    // Nothing of an earlier session is taken for a reply of this one.
    replyReader.clear();
    // linkOpen is set before the status goes out, so the GUI never sees an open
    // status while the flag still reads closed.
    if (SerialPortInit()) {
        debugLine() << "Serial";
        linkOpen = true;
        emit CommunicationCheckout(LinkSerialOpen);
    } else if (NetworkInit()) {
        debugLine() << "Network";
        linkOpen = true;
        emit CommunicationCheckout(LinkNetworkOpen);
    } else {
        debugLine() << "-2-2-2-2-2";
        emit CommunicationCheckout(LinkUnavailable);
    }
    debugLine() << "all successful!";
}

bool CommunicationThread::SerialPortInit()
{
    if (serialPort && serialPort->isOpen())
        return true;
    listCh340Ports();
    if (portNames.isEmpty())
        return false;
    while (!portNames.isEmpty()) {
        if (openNextPort() && passLinkCheck(serialPort)) {
            debugLine() << "Serial successful";
            return true;
        }
    }
    if (serialPort && serialPort->isOpen())
        serialPort->close();
    return false;
}

void CommunicationThread::listCh340Ports()
{
    portNames = ch340PortNames();
}

bool CommunicationThread::openNextPort()
{
    if (!serialPort) {
        serialPort = new QSerialPort(this);
        serialPort->setReadBufferSize(MaxReadBytes);
        connect(serialPort, &QSerialPort::errorOccurred, this, &CommunicationThread::serialPortFailed);
    }
    if (serialPort->isOpen())
        serialPort->close();
    serialPort->setPortName(portNames.takeFirst());
    if (!serialPort->open(QIODevice::ReadWrite))
        return false;
    serialPort->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    serialPort->setDataBits(QSerialPort::Data8);
    serialPort->setParity(QSerialPort::NoParity);
    serialPort->setStopBits(QSerialPort::OneStop);
    serialPort->setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

bool CommunicationThread::NetworkInit()
{
    if (tcpSocket && tcpSocket->state() != QAbstractSocket::UnconnectedState)
        tcpSocket->abort();
    if (!tcpSocket)
        tcpSocket = new QTcpSocket(this);

    // Only a literal IPv4 address and a real port number are tried: no name
    // look-up, and no port silently wrapped into 16 bits.
    QHostAddress address;
    quint16 port = 0;
    if (!parseDeviceAddress(ipText, portText, address, port))
        return false;

    bool connected = false;
    for (int attempt = 0; attempt < connectTries && !connected; ++attempt) {
        if (tcpSocket->state() != QAbstractSocket::UnconnectedState)
            tcpSocket->abort();
        // Unbuffered: the poll reads straight from the socket, so data arriving
        // between two ticks wakes the link thread once, not once per packet.
        tcpSocket->connectToHost(address, port, QIODevice::ReadWrite | QIODevice::Unbuffered);
        connected = tcpSocket->waitForConnected(connectWaitMs);
    }
    if (!connected)
        return false;
    const auto trace = [](const QByteArray &read) { debugLine() << "Network buf" << traceHex(read); };
    if (!passLinkCheck(tcpSocket, trace))
        return false;
    debugLine() << "Network Connection successful!";
    return true;
}

void CommunicationThread::Close()
{
    if (pollTimer)
        pollTimer->stop();
    if (serialPort && serialPort->isOpen())
        serialPort->close();
    else if (tcpSocket && tcpSocket->state() != QAbstractSocket::UnconnectedState)
        tcpSocket->abort();
    lastSent.clear();
    sendQueue.clear();
    checkQueue.clear();
    retryCount = 1;
    replyReader.clear();
    linkOpen = false;
}

void CommunicationThread::Write(const QByteArray &flag, const QByteArray &data)
{
    if (flag.isEmpty() || data.isEmpty())
        return;
    debugLine() << "发送的数据：" << data.toHex();
    pollInterval = basePollInterval;
    debugLine() << "flag" << flag.toHex() << "data" << data.toHex() << sendQueue.size();
    if (!linkOpen) {
        debugLine() << "no Active";
        return;
    }
    // The head (in flight or next) is never replaced: at least one frame stands behind it.
    if (sendQueue.size() > 1 && replacesQueued(sendQueue.last(), data)) {
        sendQueue.removeLast();
        checkQueue.removeLast();
    }
    checkQueue.append(flag);
    sendQueue.append(data);
    if (lastSent.isEmpty())
        sendNext();
}

void CommunicationThread::sendNext()
{
    if (sendQueue.isEmpty() || sendQueue.first().isEmpty())
        return;
    const bool fresh = sendQueue.first() != lastSent;
    if (fresh) {
        lastSent = sendQueue.first();
        lostAnswers = 0;
    } else if (retryCount > retryLimit || lostAnswers >= lostAnswerLimit) {
        if (pollTimer)
            pollTimer->stop();
        lastSent.clear();
        retryCount = 1;
        sendQueue.clear();
        checkQueue.clear();
        emit CommunicationCheckout(LinkTimeout);
        debugLine() << "error error error error error error error error error error error error error error error !";
        return;
    }
    writeTransport(lastSent);
    if (fresh)
        emit CommunicationSent(checkQueue.first());
    if (pollTimer && !pollTimer->isActive() && pollInterval > 0)
        pollTimer->start(pollInterval);
}

void CommunicationThread::writeTransport(const QByteArray &bytes)
{
    if (serialPort && serialPort->isOpen()) {
        serialPort->write(bytes);
        serialPort->flush();
    } else if (tcpSocket && tcpSocket->state() == QAbstractSocket::ConnectedState) {
        tcpSocket->write(bytes);
        tcpSocket->flush();
    }
}

bool CommunicationThread::transportGone() const
{
    if (serialPort && serialPort->isOpen()) {
        // Pulled out: a resource error; hung up: every read fails.
        const QSerialPort::SerialPortError error = serialPort->error();
        return error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    }
    return !tcpSocket || tcpSocket->state() != QAbstractSocket::ConnectedState;
}

// A failing bridge wakes the link thread on every read it cannot do, so the
// link ends at once instead of at the next tick; what the device sent before
// still goes to the dispatcher.
void CommunicationThread::serialPortFailed()
{
    if (!linkOpen || !transportGone())
        return;
    takeReplies(readDeviceBytes(serialPort));
    endLostLink();
}

// The session ends through the time-out instead of resending into nothing.
void CommunicationThread::endLostLink()
{
    debugLine() << "transport lost";
    Close();
    emit CommunicationCheckout(LinkTimeout);
}

QByteArray CommunicationThread::readTransport()
{
    if (serialPort && serialPort->isOpen())
        return readDeviceBytes(serialPort);
    if (tcpSocket && tcpSocket->state() == QAbstractSocket::ConnectedState)
        return readDeviceBytes(tcpSocket);
    return QByteArray();
}

// Whether a reply begun with `head` may be the answer to the frame in flight:
// its first bytes and the frame's pattern agree as far as both go.
bool CommunicationThread::mayAnswerFrameInFlight(const QByteArray &head) const
{
    if (lastSent.isEmpty() || head.isEmpty())
        return false;
    const QByteArray &pattern = checkQueue.first();
    return pattern.startsWith(head) || head.startsWith(pattern);
}

// Acknowledges the frame in flight when a whole reply read begins with its
// pattern; true when it did.
bool CommunicationThread::acknowledge(const QByteArray &replies, const QByteArray &read)
{
    if (checkQueue.isEmpty() || replies.isEmpty())
        return false;
    const QByteArray &pattern = checkQueue.first();
    bool answered = false;
    ReplyReader::forEachReply(replies, [&](const char *reply, const ReplyRow &row) {
        answered = QByteArray::fromRawData(reply, replyLength(row)).startsWith(pattern);
        return !answered;
    });
    if (!answered)
        return false;
    debugLine() << "======" << pattern.toHex();
    debugLine() << "send  :" << sendQueue.value(0).toHex() << "   check  :" << pattern.toHex()
                << "   read   :" << traceHex(read);
    emit CommunicationCheckout(LinkAcknowledged);
    lastSent.clear();
    retryCount = 1;
    checkQueue.removeFirst();
    if (!sendQueue.isEmpty())
        sendQueue.removeFirst();
    return true;
}

bool CommunicationThread::takeReplies(const QByteArray &read)
{
    QVector<QByteArray> givenUp;
    const QByteArray replies = replyReader.read(read, linkClockMs(), &givenUp);
    const bool lost = std::any_of(givenUp.begin(), givenUp.end(),
                                  [this](const QByteArray &head) { return mayAnswerFrameInFlight(head); });
    const bool answered = acknowledge(replies, read);
    if (!replies.isEmpty())
        emit ReadyRead(replies);
    // The next frame goes out only now: the window learns of what was read
    // before it went out before it learns that it went out.
    if (answered)
        sendNext();
    return lost && !answered;
}

void CommunicationThread::timerRead()
{
    const QByteArray read = readTransport();
    if (!lastSent.isEmpty())
        ++retryCount;
    // Also when nothing was read: a reply cut short may have run out of time.
    const bool answerLost = takeReplies(read);
    // The device closed the connection: a read that meets its end leaves the
    // socket unconnected.
    if (linkOpen && transportGone()) {
        endLostLink();
        return;
    }
    // An answer the line lost is asked for again at once; one on its way is
    // waited for.
    const bool due = retryCount % resendEvery == 0
                     && !mayAnswerFrameInFlight(replyReader.replyUnderWay());
    if (answerLost)
        ++lostAnswers;
    if (answerLost || due) {
        debugLine() << "WriteNum" << retryCount;
        sendNext();
    }
}
