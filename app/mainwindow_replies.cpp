// The reply dispatcher of the main window: the link status, the reply
// watchdog and every read from the device, turned into the state of the
// program (connection sequence, model, pages, meters, messages).

#include "mainwindow.h"

#include "bytetrace.h"
#include "commandframe.h"
#include "devicereplies.h"
#include "linkclock.h"
#include "linkprotocol.h"
#include "mainview.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "replytable.h"
#include "selectview.h"

#include <QDebug>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

constexpr int WatchdogMs = 10000;
// After a dump or an accepted preset the device takes longer to its first level report.
constexpr int SlowWatchdogMs = 15000;

QString idleTitle()
{
    return QStringLiteral("Ostrell-Zuvidez V%1").arg(versionText);
}

void aboutBox(const char *text)
{
    QMessageBox::about(nullptr, QString(), QLabel::tr(text));
}

} // namespace

// Asks for the state dump and gives the device the watchdog's time for it.
void MainWindow::sendDumpRequest()
{
    detectTimer->start(WatchdogMs);
    emit CommunicationWrite(
        makeReplyPattern(SystemCommand::DumpRequest, ParamType::SystemCommand, SystemCommand::DumpArg),
        makeFrame(ParamType::SystemCommand, SystemCommand::DumpRequest, SystemCommand::DumpArg));
}

void MainWindow::sendSyncDone()
{
    emit CommunicationWrite(
        makeReplyPattern(SystemCommand::SyncDone, ParamType::SystemCommand, SystemCommand::SyncArg),
        makeFrame(ParamType::SystemCommand, SystemCommand::SyncDone, SystemCommand::SyncArg));
}

// An information box, as the toolkit's own, that closes when the session
// ends: it must not say the device is connected once it is not. One says it
// at a time: a state read again while it is open opens no second one.
void MainWindow::showConnectedBox()
{
    if (connectedBox)
        return;
    QMessageBox box(QMessageBox::Information, QString(), QLabel::tr("设备连接完成！"),
                    QMessageBox::Ok, this);
    connectedBox = &box;
    box.exec();
}

// Whatever the device was in the middle of is void once the link ends, and
// nothing it locked the window for is still to come.
void MainWindow::endSession()
{
    if (connectedBox)
        connectedBox->done(QMessageBox::Ok);
    ++endedSessions;
    dumpReading.stop();
    awaitedAnswers.clear();
    byeSent = false;
    uploadPending = false;
    copySourceChannel = -1;
    copyTargetChannel = -1;
    copyLocked = false;
    setEnabled(true);
}

void MainWindow::clearMeters()
{
    mainView->setMainLevelR(0);
    mainView->setMainLevelL(0);
    selectView->setMainLevelL(0);
    selectView->setMainLevelR(0);
}

void MainWindow::CommunicationCheckout(int num)
{
    switch (num) {
    case LinkNetworkOpen:
    case LinkSerialOpen:
        connecting = false;
        qDebug() << (num == LinkNetworkOpen ? "network" : "serial");
        linkIconLabel->setPixmap(QPixmap(num == LinkNetworkOpen
                                             ? QStringLiteral(":/new/prefix1/image/Wifi-128.png")
                                             : QStringLiteral(":/new/prefix1/image/ic_usb.png")));
        emit CommunicationWrite(
            makeReplyPattern(SystemCommand::Hello, ParamType::SystemCommand, -1),
            makeFrame(ParamType::SystemCommand, SystemCommand::Hello, SystemCommand::HelloArg));
        break;
    case LinkUnavailable:
        connecting = false;
        endSession();
        deviceConnected = 0;
        linkIconLabel->hide();
        detectTimer->stop();
        QMessageBox::information(this, QString(),
                                 QLabel::tr("连接出错，请检查相应的接口、IP地址或端口号!"));
        setWindowTitle(idleTitle());
        break;
    case LinkTimeout:
        if (closeRequested) {
            qDebug() << "time-out of a closed link";
            break;
        }
        endSession();
        closeLink();
        linkIconLabel->hide();
        clearMeters();
        deviceConnected = 0;
        detectTimer->stop();
        if (QMessageBox::information(this, QString(), QLabel::tr("通信超时，请检查相应的接口!"))
                == QMessageBox::Ok)
            qDebug() << "错误！";
        setWindowTitle(idleTitle());
        connectIfRequested();
        break;
    default:   // acknowledgements and unknown codes
        break;
    }
}

void MainWindow::CommunicationSent(QByteArray flag)
{
    // A frame of a link the window closed belongs to a session that ended.
    if (closeRequested)
        return;
    awaitedAnswers.sent(flag);
    if (flag == stateDumpHead() && dumpReading.requestSent())
        sendDumpRequest();
}

void MainWindow::frameWritten(QByteArray flag, QByteArray frame)
{
    Q_UNUSED(flag)
    // The session's own frames change nothing a dump shows.
    static const QByteArray sessionFrames[] = {
        makeFrame(ParamType::SystemCommand, SystemCommand::Hello, SystemCommand::HelloArg),
        makeFrame(ParamType::SystemCommand, SystemCommand::Hello, SystemCommand::ByeArg),
        makeFrame(ParamType::SystemCommand, SystemCommand::DumpRequest, SystemCommand::DumpArg),
        makeFrame(ParamType::SystemCommand, SystemCommand::SyncDone, SystemCommand::SyncArg),
    };
    if (std::find(std::begin(sessionFrames), std::end(sessionFrames), frame) == std::end(sessionFrames))
        dumpReading.edited();
}

void MainWindow::CommunicationDetection()
{
    detectTimer->stop();
    qDebug() << "timeout";
    CommunicationCheckout(LinkTimeout);
}

// `data` holds the whole replies of one read of the link, in order.
void MainWindow::CommunicationData(QByteArray data)
{
    qDebug().noquote() << "上传的数据：" << traceHex(data);
    // What a closed link read before it closed belongs to a session that ended.
    if (closeRequested)
        return;
    // Message boxes run the event loop, so later reads may end the session
    // before the rest of this read is acted on.
    const int session = endedSessions;
    dispatchReplies(data, [this, session](const ReplyEvent &reply) {
        handleReply(reply);
        return endedSessions == session;
    });
}

void MainWindow::handleReply(const ReplyEvent &reply)
{
    switch (reply.kind) {
    case ReplyEvent::Hello:
        // One Connect is one session: a hello sent again before its answer
        // was read is answered twice.
        if (deviceConnected) {
            qDebug() << "hello of a linked device";
            break;
        }
        deviceConnected = 1;
        linkIconLabel->show();
        setWindowTitle(QStringLiteral("Ostrell-Zuvidez V%1 (Connect)").arg(versionText));
        readDeviceState(DumpReading::Connect);
        break;
    case ReplyEvent::Bye:
        endSession();
        detectTimer->stop();
        deviceConnected = 0;
        closeLink();
        linkIconLabel->hide();
        clearMeters();
        setWindowTitle(idleTitle());
        connectIfRequested();
        break;
    case ReplyEvent::DumpComplete:
        takeDump(reply);
        break;
    case ReplyEvent::MemoryRecalled:
        // The device answers every copy of a recall the link sent again, and
        // a memory recalled on the mixer itself too: those are read quietly.
        readDeviceState(endsAwaitedAction(ReplyMeaning::MemoryRecalled) ? DumpReading::MemoryRecalled
                                                                         : DumpReading::DeviceChanged);
        break;
    case ReplyEvent::StateReread:
        readDeviceState(DumpReading::DeviceChanged);
        break;
    case ReplyEvent::MemoryStored:
        if (endsAwaitedAction(ReplyMeaning::MemoryStored))
            aboutBox("数据保存完成!");
        break;
    case ReplyEvent::CopyDone:
        applyCopy(endsAwaitedAction(ReplyMeaning::CopyDone));
        break;
    case ReplyEvent::EqReset:
        resetEq(reply.channel);
        break;
    case ReplyEvent::PresetAccepted:
        acceptPreset();
        break;
    case ReplyEvent::EffectStored:
        if (endsAwaitedAction(ReplyMeaning::EffectStored))
            aboutBox("完成!");
        break;
    case ReplyEvent::EffectChanged:
        emit FxModeChange();
        break;
    case ReplyEvent::LevelReport:
        showLevels(reply.left, reply.right);
        break;
    }
}

// One box for each action of the user's, however often the device answered
// it: the link sends a frame again when its answer is late.
bool MainWindow::endsAwaitedAction(ReplyMeaning meaning)
{
    if (awaitedAnswers.take(meaning))
        return true;
    qDebug() << "an answer no action awaits";
    return false;
}

void MainWindow::readDeviceState(DumpReading::Cause cause)
{
    if (byeSent)
        return;
    if (dumpReading.start(cause, linkClockMs()))
        sendDumpRequest();
}

// A dump is the device's state once the next one agrees with it.
void MainWindow::takeDump(const ReplyEvent &reply)
{
    switch (dumpReading.take(reply.data, linkClockMs())) {
    case DumpReading::Ignore:
        qDebug() << "dump of the state loaded, of no session, or of no request of the reading";
        break;
    case DumpReading::AskAgain:
        sendDumpRequest();
        break;
    case DumpReading::Load:
        completeDump(reply);
        break;
    case DumpReading::GiveUp:
        qDebug() << "no state the dumps agree on";
        CommunicationCheckout(LinkTimeout);
        break;
    }
}

void MainWindow::completeDump(const ReplyEvent &reply)
{
    parseDeviceDump(reply.data);
    refreshAll();
    // A re-read the device asked for updates the pages quietly, in the
    // middle of a show: it neither locks the window nor says a word.
    const bool quiet = dumpReading.cause() == DumpReading::DeviceChanged;
    if (reply.form == ReplyEvent::Direct) {
        if (!quiet)
            setEnabled(false);   // until the next level report
        detectTimer->start(WatchdogMs);
    } else {
        detectTimer->start(SlowWatchdogMs);
    }
    sendSyncDone();
    switch (dumpReading.cause()) {
    case DumpReading::Connect:
        showConnectedBox();
        break;
    case DumpReading::MemoryRecalled:
        aboutBox("数据更新完成!");
        break;
    case DumpReading::DeviceChanged:
        break;
    }
}

// Only the image that was sent, and only once: a stray or repeated
// acceptance loads nothing.
void MainWindow::acceptPreset()
{
    if (!uploadPending || presetBuffer.size() != PresetImageSize)
        return;
    uploadPending = false;
    parsePresetImage(presetBuffer);
    if (parameterPageShown())
        enterInterface(currentChannel);
    else
        selectView->refreshAll();
    detectTimer->start(SlowWatchdogMs);
    aboutBox("数据更新完成!");
    sendSyncDone();
}

// The copy goes from the source and to the target recorded when it was sent;
// a repeated or stray reply copies nothing, and says nothing.
void MainWindow::applyCopy(bool awaited)
{
    if (copySourceChannel >= 0 && copyTargetChannel >= 0)
        copyChannelRecord(copySourceChannel, copyTargetChannel);
    copySourceChannel = -1;
    copyTargetChannel = -1;
    copyLocked = false;
    setEnabled(true);
    qDebug() << "完成";
    if (awaited)
        aboutBox("完成!");
}

void MainWindow::resetEq(int channel)
{
    if (channel < 0 || channel >= ChannelCount)
        return;
    qint32 *r = channelRecord(channel);
    const EqBandFields f = eqBandFields(channel);
    geqDefaults(r + f.gain0, r + f.freq0, r + f.q0, f.bandCount);
    mainView->refreshChannelPage(channel);
}

void MainWindow::showLevels(int left, int right)
{
    if (!copyLocked)
        setEnabled(true);   // after a dump read in one piece

    if (parameterPageShown()) {
        mainView->setMainLevelL(left);
        mainView->setMainLevelR(right);
    } else {
        selectView->setMainLevelL(left);
        selectView->setMainLevelR(right);
    }
    // Reports keep a running session alive; one still on its way when the
    // session ended must not start a watchdog that later reports a time-out.
    if (deviceConnected)
        detectTimer->start(WatchdogMs);
}
