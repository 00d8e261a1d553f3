/*
 * Builds the main window and turns menu choices into frames for the device link, preset files and
 * page changes. Frames leave through CommunicationWrite, which reaches both the link and
 * frameWritten; a recalled memory or an uploaded preset fills the model only once the device has
 * answered. Connecting and disconnecting take several queued steps, so connecting, byeSent,
 * connectAfterClose and closeRequested record which one is under way. currentChannel is set to -1
 * when the menu switches to the all-channels page, and savedChannel brings it back.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "commandframe.h"
#include "communicationthread.h"
#include "dabout.h"
#include "language.h"
#include "mainview.h"
#include "mixermodel.h"
#include "networkdialog.h"
#include "presetimage.h"
#include "selectview.h"
#include "settings.h"
#include "windowactivation.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QStackedLayout>
#include <QTimer>
#include <QTranslator>

namespace {

// The action standing for value 1, 2, ... of a choice; none for other values.
QAction *actionOfValue(const QList<QAction *> &actions, int value)
{
    // Values count from 1 and list positions from 0, so 2 gives the entry at position 1; 0 and
    // size + 1 fail the test before at() could leave the list.
    return value >= 1 && value <= actions.size() ? actions.at(value - 1) : nullptr;
}

} // namespace

// The order matters: the action groups need the widgets setupUi made, connectLink needs both pages
// and the link, and the title needs the version text. The link starts only when Connect is chosen,
// so linkIconLabel and detectTimer, made last, exist before a reply handler uses them.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/new/prefix1/image/Z31.ico")));

    createActionGroups();

    mainView = new MainView(ui->centralwidget);
    selectView = new SelectView(ui->centralwidget);
    pageStack = new QStackedLayout(ui->centralwidget);
    pageStack->setContentsMargins(0, 0, 0, 0);
    pageStack->addWidget(mainView);
    pageStack->addWidget(selectView);

    connect(selectView, SIGNAL(enterInterface(int)), this, SLOT(enterInterface(int)));
    deviceConnected = 0;

    link = new CommunicationThread;
    connectLink();

    dataDir = QStringLiteral("./data");
    setModelStartValues();   // also the version and date texts
    setIdleTitle();
    loadNetworkSettings();

    selectView->refreshAll();
    pageStack->setCurrentWidget(selectView);

    linkIconLabel = new QLabel(this);
    linkIconLabel->setFixedHeight(20);
    ui->statusbar->addPermanentWidget(linkIconLabel, 0);

    connect(ui->action_about, SIGNAL(triggered()), this, SLOT(About()));
    connect(ui->action_network, SIGNAL(triggered()), this, SLOT(SetNetWork()));
    connect(ui->menu_device, SIGNAL(triggered(QAction*)), this, SLOT(deviceMenu(QAction*)));
    connect(ui->menu_interface, SIGNAL(triggered(QAction*)), this, SLOT(interfaceMenu(QAction*)));

    // The timer repeats, so CommunicationDetection stops it itself; a start() while it runs begins
    // the interval afresh, which is how level reports hold the time-out off.
    detectTimer = new QTimer(this);
    connect(detectTimer, SIGNAL(timeout()), this, SLOT(CommunicationDetection()));
}

MainWindow::~MainWindow()
{
    delete link;   // closes the transport and ends the link thread
    delete ui;
}

void MainWindow::createActionGroups()
{
    // group refers to the member pointer itself, so the loop below fills loadGroup, saveGroup and
    // the others through the table. The slot is SLOT() text, which connect resolves at run time.
    struct GroupSpec {
        QActionGroup *&group;
        QList<QAction *> actions;
        const char *slot;
    };
    const GroupSpec groups[] = {
        { loadGroup,
          { ui->action_L1, ui->action_L2, ui->action_L3, ui->action_L4, ui->action_L5, ui->action_L6,
            ui->action_L7, ui->action_L8, ui->action_L9, ui->action_L10, ui->action_L11,
            ui->action_L12, ui->action_LPC },
          SLOT(action_Load(QAction*)) },
        { saveGroup,
          { ui->action_S1, ui->action_S2, ui->action_S3, ui->action_S4, ui->action_S5, ui->action_S6,
            ui->action_S7, ui->action_S8, ui->action_S9, ui->action_S10, ui->action_S11,
            ui->action_S12, ui->action_SPC },
          SLOT(action_Save(QAction*)) },
        { footSwitchGroup, { ui->action_FX1, ui->action_FX2, ui->action_FX1_FX2 },
          SLOT(action_FootSW(QAction*)) },
        { recordGroup, { ui->action_MP3_R, ui->action_USB_R }, SLOT(action_Record(QAction*)) },
        { playGroup, { ui->PlayOne, ui->PlayTwo }, SLOT(action_Play(QAction*)) },
        { languageGroup, { ui->action_Chinese, ui->action_English },
          SLOT(action_Language(QAction*)) },
    };
    for (const GroupSpec &spec : groups) {
        spec.group = new QActionGroup(this);
        for (QAction *action : spec.actions)
            spec.group->addAction(action);
        spec.group->setExclusive(true);
        connect(spec.group, SIGNAL(triggered(QAction*)), this, spec.slot);
    }
    ui->PlayTwo->setCheckable(true);
    ui->PlayOne->setCheckable(true);
}

void MainWindow::connectLink()
{
    connect(mainView, SIGNAL(interfaceEnabled(bool)), this, SLOT(interfaceEnabled(bool)));
    connect(mainView, SIGNAL(CommunicationWrite(QByteArray,QByteArray)),
            link, SLOT(Write(QByteArray,QByteArray)));
    connect(selectView, SIGNAL(CommunicationWrite(QByteArray,QByteArray)),
            link, SLOT(Write(QByteArray,QByteArray)));
    connect(this, SIGNAL(CommunicationWrite(QByteArray,QByteArray)),
            link, SLOT(Write(QByteArray,QByteArray)));
    connect(link, &CommunicationThread::CommunicationSent, this, &MainWindow::CommunicationSent);
    // What every frame written to the link may change, the state's reading
    // learns at once, before the link has sent it.
    connect(mainView, &MainView::CommunicationWrite, this, &MainWindow::frameWritten);
    connect(selectView, &SelectView::CommunicationWrite, this, &MainWindow::frameWritten);
    connect(this, &MainWindow::CommunicationWrite, this, &MainWindow::frameWritten);
    connect(this, SIGNAL(CommunicationStart()), link, SLOT(init()));
    connect(this, SIGNAL(FxModeChange()), mainView, SIGNAL(FxModechange()));
    connect(link, SIGNAL(ReadyRead(QByteArray)), this, SLOT(CommunicationData(QByteArray)));
    connect(link, SIGNAL(CommunicationCheckout(int)), this, SLOT(CommunicationCheckout(int)));
    connect(this, SIGNAL(CommunicationClose()), link, SLOT(Close()));
}

void MainWindow::setTranslator(QTranslator *appTranslator, int index)
{
    // setChecked emits no triggered signal, so action_Language does not run and the settings file
    // is not written again at the start.
    translator = appTranslator;
    languageIndex = index;
    if (index == ChineseLanguage)
        ui->action_Chinese->setChecked(true);
    else if (index == EnglishLanguage)
        ui->action_English->setChecked(true);
}

void MainWindow::loadNetworkSettings()
{
    struct Setting {
        const char *key;
        QString &value;
        const QString &fallback;
    };
    const Setting settings[] = {
        { "IP", deviceIp, defaultDeviceIp },
        { "PORT", devicePort, defaultDevicePort },
    };
    for (const Setting &setting : settings) {
        const QString key = QString::fromLatin1(setting.key);
        QString text;
        readConfig(settingsFilePath, key, text);
        // A text that comes back empty takes the default, which is also written to the file, so
        // the next start reads it as a stored value.
        if (text.isEmpty()) {
            setting.value = setting.fallback;
            writeConfig(settingsFilePath, key, setting.value);
        } else {
            setting.value = text;
        }
    }
}

void MainWindow::setIdleTitle()
{
    setWindowTitle(QStringLiteral("Ostrell-Zuvidez  V%1").arg(versionText));
}

bool MainWindow::parameterPageShown() const
{
    return pageStack->currentWidget() == mainView;
}

void MainWindow::showPage(QWidget *page)
{
    if (pageStack->currentWidget() != page)
        pageStack->setCurrentWidget(page);
}

void MainWindow::activateWindow()
{
    bringWindowToFront(this);
}

void MainWindow::interfaceEnabled(bool enabled)
{
    // A copy page disables the window just before it sends the copy command:
    // the copy reply copies from the channel shown now.
    if (!enabled)
        copySourceChannel = currentChannel;
    // Only a linked device can send the reply that unlocks the window, so without one it stays
    // usable. copyLocked keeps showLevels from enabling the window on the next level report,
    // before applyCopy or endSession has run.
    if (deviceConnected) {
        setEnabled(enabled);
        copyLocked = !enabled;
    }
    qDebug() << "完成";
}

void MainWindow::deviceMenu(QAction *action)
{
    if (action == ui->action_C) {
        if (connecting) {
            // One attempt at a time: it ends with the link open or an error.
            qDebug() << "connecting";
            return;
        }
        if (byeSent) {
            // The link closes once the device has answered the bye.
            qDebug() << "connect once the link has closed";
            connectAfterClose = true;
            return;
        }
        // linkOpen may still read true after closeLink, because the link handles the close later;
        // closeRequested therefore counts the link as closed already and lets a new start through.
        if (link->linkOpen && !closeRequested) {
            qDebug() << "connected";
            return;
        }
        startLink();
    } else if (action == ui->action_D) {
        if (!link->linkOpen || closeRequested) {
            qDebug() << "not connected";
            return;
        }
        detectTimer->stop();
        setIdleTitle();
        // The session ends with the bye: no dump is asked for after it.
        dumpReading.stop();
        sendBye();
        byeSent = true;
        // Disconnect chosen again while the bye is unanswered sends another bye and drops a
        // connect that was waiting, so the last choice wins.
        connectAfterClose = false;
    } else if (action == ui->action_E) {
        close();
    }
}

// The start goes round the link thread first and so comes back behind
// everything the link reported before it handled an earlier close: a time-out
// of the old link is still taken as stale then, never as one of the new link.
void MainWindow::startLink()
{
    // Set at once, not in the queued steps, so a second Connect in the meantime is refused;
    // CommunicationCheckout clears it when the link reports open or unavailable.
    connecting = true;
    // The outer lambda runs in the link's thread and the inner one back in the window's, so
    // closeRequested falls only there. The address call is queued ahead of the start signal, and
    // the link handles them in that order.
    QMetaObject::invokeMethod(link, [this] {
        QMetaObject::invokeMethod(this, [this] {
            closeRequested = false;
            // The link takes its own copies of the address texts before it starts.
            QMetaObject::invokeMethod(link, "setNetworkAddress", Qt::QueuedConnection,
                                      Q_ARG(QString, deviceIp), Q_ARG(QString, devicePort));
            emit CommunicationStart();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void MainWindow::closeLink()
{
    // The flag goes up before the signal: from here until startLink's last step, CommunicationData
    // and CommunicationSent drop what still arrives and a LinkTimeout is ignored.
    closeRequested = true;
    emit CommunicationClose();
}

// A connect chosen while the bye was on its way starts once the link has closed.
void MainWindow::connectIfRequested()
{
    if (!connectAfterClose)
        return;
    // Both callers, the bye reply and the time-out, have called closeLink first. The request is
    // cleared before the start, so one waiting connect opens the link once.
    connectAfterClose = false;
    startLink();
}

void MainWindow::sendBye()
{
    // Greeting and bye share the Hello command and differ in the argument, HelloArg or ByeArg.
    // frameWritten knows both as session frames, so neither makes a running dump reading ask anew.
    emit CommunicationWrite(makeReplyPattern(SystemCommand::Hello, ParamType::SystemCommand, -1),
                            makeFrame(ParamType::SystemCommand, SystemCommand::Hello,
                                      SystemCommand::ByeArg));
}

void MainWindow::SetNetWork()
{
    NetWorkDialog dialog(this);
    dialog.setWindowTitle(QLabel::tr("网络设置"));
    dialog.exec();
}

void MainWindow::About()
{
    DAbout dialog(this);
    dialog.setWindowTitle(QLabel::tr("关于"));
    dialog.exec();
}

void MainWindow::interfaceMenu(QAction *action)
{
    if (action == ui->action_Param) {
        // Leaving channel 3 for the all-channels page stores 3 in savedChannel and -1 in
        // currentChannel; coming back here restores 3.
        if (currentChannel == -1)
            currentChannel = savedChannel;
        mainView->showChannel(currentChannel);
        showPage(mainView);
    } else if (action == ui->action_Select) {
        // A second choice of the page already shown must stop here, or savedChannel could be
        // overwritten with the -1 in currentChannel.
        if (pageStack->currentWidget() == selectView)
            return;
        selectView->refreshAll();
        pageStack->setCurrentWidget(selectView);
        savedChannel = currentChannel;
        currentChannel = -1;
    }
}

void MainWindow::enterInterface(int num)
{
    mainView->showChannel(num);
    showPage(mainView);
}

QAction *MainWindow::FindAction_load(int num)
{
    const QList<QAction *> memories = {
        ui->action_L1, ui->action_L2, ui->action_L3, ui->action_L4, ui->action_L5, ui->action_L6,
        ui->action_L7, ui->action_L8, ui->action_L9, ui->action_L10, ui->action_L11, ui->action_L12
    };
    return actionOfValue(memories, num);
}

void MainWindow::action_Save(QAction *action)
{
    if (action == ui->action_SPC) {
        savePresetFile();
        return;
    }
    // The menu text is the memory number, "7" giving 7. toInt gives 0 for a text that is not a
    // plain number, so these actions must keep bare digits; retranslateMenus leaves them out of
    // its table.
    const int memory = action->text().toInt();
    emit CommunicationWrite(makeReplyPattern(SystemCommand::StoreMemory, ParamType::SystemCommand, memory),
                            makeFrame(ParamType::SystemCommand, SystemCommand::StoreMemory, memory));
}

void MainWindow::savePresetFile()
{
    // A name typed without a suffix gets ".kv", or the load dialog, which
    // lists *.kv only, would never show the file again.
    QFileDialog dialog(this, tr("保存数据"), dataDir, tr("Korvel Files(*.kv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("kv"));
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // The start folder serves one dialog only, even a cancelled one; later save and load dialogs
    // are given an empty folder.
    dataDir.clear();
    const QString name = chosen ? dialog.selectedFiles().value(0) : QString();
    if (name.isEmpty())
        return;
    // The model keeps the device's values; the file holds what the pages show
    // and the frames send, so that it always loads back.
    const QByteArray image = serialiseBoundedModel();
    // Written beside the old file and swapped in only when complete, so a
    // failed save leaves the old file as it was.
    bool saved = image.size() == PresetImageSize;
    if (saved) {
        QSaveFile file(name);
        // The chain stops at the first failure, and a QSaveFile destroyed without a commit
        // discards what was written.
        saved = file.open(QIODevice::WriteOnly) && file.write(image) == image.size()
                && file.commit();
    }
    if (saved)
        QMessageBox::about(nullptr, QString(), QLabel::tr("数据保存完成!"));
    else
        QMessageBox::information(this, QString(), QLabel::tr("数据保存中，出现未知错误!"));
}

void MainWindow::action_Load(QAction *action)
{
    // Both kinds of load need the device: a memory is recalled there, and a preset file fills the
    // model only after the device has accepted it.
    if (!link->linkOpen) {
        QMessageBox::information(this, QString(), QLabel::tr("请连接后再操作!"));
        return;
    }
    if (action == ui->action_LPC) {
        loadPresetFile();
        return;
    }
    // The watchdog rests until a level report or sendDumpRequest starts it again. The model
    // follows by way of the MemoryRecalled reply, readDeviceState, the dumps and completeDump.
    detectTimer->stop();
    const int memory = action->text().toInt();
    currentUserPreset = memory;
    qDebug() << memory;
    emit CommunicationWrite(makeReplyPattern(SystemCommand::RecallMemory, ParamType::SystemCommand, memory),
                            makeFrame(ParamType::SystemCommand, SystemCommand::RecallMemory, memory));
}

void MainWindow::loadPresetFile()
{
    if (uploadPending) {
        // presetBuffer must stay the image the device is about to accept.
        qDebug() << "preset upload pending";
        return;
    }
    const QString name = QFileDialog::getOpenFileName(this, tr("打开数据"), dataDir,
                                                      tr("Korvel Files(*.kv)"));
    dataDir.clear();
    if (name.isEmpty())
        return;

    // Only a regular file of exactly one image is read, never a device, a
    // pipe or a file of unbounded size.
    QByteArray image;
    const QFileInfo info(name);
    if (info.isFile() && info.size() == PresetImageSize) {
        QFile file(name);
        // One byte more than an image is asked for, so a file that has grown since the size check
        // comes out too long and is refused below. A file that cannot be opened leaves image
        // empty, with the same result.
        if (file.open(QIODevice::ReadOnly) && !file.isSequential())
            image = file.read(PresetImageSize + 1);
    }
    qDebug() << image.size();
    // The image goes to the mixer as it is: a file with a value outside its
    // field's range is no preset of this mixer.
    const int badOffset = presetImageFieldOutOfRange(image);
    if (badOffset >= 0)
        qDebug() << "preset field out of range at byte" << badOffset;
    if (image.size() != PresetImageSize || badOffset >= 0) {
        QMessageBox::information(this, QString(), QLabel::tr("数据错误，请核对数据!"));
        presetBuffer.clear();
        return;
    }
    // Buffer and flag are set before the frame goes out, because acceptPreset needs both: a
    // full-size buffer and a pending upload. Until it runs, the model and the pages keep their old
    // values.
    presetBuffer = image;
    uploadPending = true;
    emit CommunicationWrite(makeReplyPattern(ParamType::SystemCommand, ParamType::SystemCommand, -1),
                            makeFrame(ParamType::SystemCommand, SystemCommand::BulkUpload, -1));
    detectTimer->stop();
}

void MainWindow::action_Language(QAction *action)
{
    // Choosing English again reloads the file but writes nothing, since the index is unchanged.
    // With a stored index of neither language, say 7, either choice is loaded and saved.
    const int index = action == ui->action_English ? EnglishLanguage : ChineseLanguage;
    if (index == ChineseLanguage && languageIndex == ChineseLanguage)
        return;
    // Loading into the installed translator sends every window a language change.
    if (translator)
        translator->load(translationFile(index));
    if (languageIndex == index)
        return;
    languageIndex = index;
    writeConfig(settingsFilePath, QStringLiteral("language"), QString::number(index));
}

void MainWindow::action_Record(QAction *action)
{
    // makeFrame is not handed the chosen device, so recordDevice is set before the frame is made.
    // 1 stands for action_MP3_R and 2 for action_USB_R, the order refreshAll lists them in.
    recordDevice = action == ui->action_USB_R ? 2 : 1;
    emit CommunicationWrite(makeReplyPattern(8, ParamType::RecordDevice, -1),
                            makeFrame(ParamType::RecordDevice, 8, -1));
}

void MainWindow::action_Play(QAction *action)
{
    playDevice = action == ui->PlayTwo ? 2 : 1;
    action->setChecked(true);
    emit CommunicationWrite(makeReplyPattern(8, ParamType::PlayDevice, -1),
                            makeFrame(ParamType::PlayDevice, 8, -1));
}

void MainWindow::action_FootSW(QAction *action)
{
    footSwitch = action == ui->action_FX1 ? 1 : action == ui->action_FX2 ? 2 : 3;
    emit CommunicationWrite(makeReplyPattern(9, ParamType::FootSwitch, -1),
                            makeFrame(ParamType::FootSwitch, 9, -1));
}

void MainWindow::refreshAll()
{
    // Only the page in front is redrawn; interfaceMenu and enterInterface refresh the other one
    // when they bring it up.
    if (parameterPageShown())
        enterInterface(currentChannel);
    else
        selectView->refreshAll();

    // Each choice menu checks the action of the model's value, or none.
    const struct {
        QActionGroup *group;
        QAction *action;
    } choices[] = {
        { loadGroup, FindAction_load(currentUserPreset) },
        { recordGroup, actionOfValue({ ui->action_MP3_R, ui->action_USB_R }, recordDevice) },
        { playGroup, actionOfValue({ ui->PlayOne, ui->PlayTwo }, playDevice) },
        { footSwitchGroup,
          actionOfValue({ ui->action_FX1, ui->action_FX2, ui->action_FX1_FX2 }, footSwitch) },
    };
    // setChecked emits no triggered signal, so following the model sends no frame back to the
    // device. A value without an action, such as memory 0, clears the old check.
    for (const auto &choice : choices) {
        if (choice.action)
            choice.action->setChecked(true);
        else if (QAction *checked = choice.group->checkedAction())
            checked->setChecked(false);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // deviceConnected falls only when the bye is answered or the link ends, so closing just after
    // Disconnect is still refused. action_E goes through close() and meets the same test.
    if (deviceConnected) {
        QMessageBox::information(this, QString(), QLabel::tr("请先断开连接，再关闭程序!"));
        event->ignore();
        return;
    }
    if (QMessageBox::question(this, QString(), QLabel::tr("是否要退出程序？"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        event->accept();
    else
        event->ignore();
}

void MainWindow::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or loaded anew, so the menu texts follow
    // both the start in main and action_Language.
    if (event->type() == QEvent::LanguageChange) {
        retranslateMenus();
        return;
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::retranslateMenus()
{
    // QT_TRANSLATE_NOOP only marks the text for extraction; the lookup happens in the loop through
    // QLabel::tr, whose context must match the one marked.
    const struct {
        QAction *action;
        const char *text;
    } actions[] = {
        { ui->action_C, QT_TRANSLATE_NOOP("QLabel", "连接(&C)") },
        { ui->action_D, QT_TRANSLATE_NOOP("QLabel", "断开(&D)") },
        { ui->action_E, QT_TRANSLATE_NOOP("QLabel", "退出(&E)") },
        { ui->action_FX1, QT_TRANSLATE_NOOP("QLabel", "Fx1") },
        { ui->action_FX2, QT_TRANSLATE_NOOP("QLabel", "Fx2") },
        { ui->action_FX1_FX2, QT_TRANSLATE_NOOP("QLabel", "Fx1+Fx2") },
        { ui->action_Chinese, QT_TRANSLATE_NOOP("QLabel", "中文") },
        { ui->action_English, QT_TRANSLATE_NOOP("QLabel", "英文") },
        { ui->action_Select, QT_TRANSLATE_NOOP("QLabel", "选择界面") },
        { ui->action_Param, QT_TRANSLATE_NOOP("QLabel", "参数界面") },
        { ui->action_SPC, QT_TRANSLATE_NOOP("QLabel", "电脑") },
        { ui->action_LPC, QT_TRANSLATE_NOOP("QLabel", "电脑") },
    };
    for (const auto &entry : actions)
        entry.action->setText(QLabel::tr(entry.text));
    // The dots are added after translation, so the same translated text also serves as the dialog
    // title in SetNetWork and About.
    ui->action_network->setText(QLabel::tr("网络设置") + QStringLiteral("..."));
    ui->action_about->setText(QLabel::tr("关于") + QStringLiteral("..."));

    const struct {
        QMenu *menu;
        const char *title;
    } menus[] = {
        { ui->menu_call, QT_TRANSLATE_NOOP("QLabel", "用户模式调用") },
        { ui->menu_save, QT_TRANSLATE_NOOP("QLabel", "用户模式保存") },
        { ui->menu_RecordDevice, QT_TRANSLATE_NOOP("QLabel", "录音设备") },
        { ui->menu_PlayDevice, QT_TRANSLATE_NOOP("QLabel", "播放设备") },
        { ui->menu_FootSW, QT_TRANSLATE_NOOP("QLabel", "脚踏开关") },
        { ui->menu_device, QT_TRANSLATE_NOOP("QLabel", "设备") },
        { ui->menu_interface, QT_TRANSLATE_NOOP("QLabel", "界面") },
        { ui->menu_language, QT_TRANSLATE_NOOP("QLabel", "语言") },
        { ui->menu_LoadSave, QT_TRANSLATE_NOOP("QLabel", "保存/调用(&M)") },
        { ui->menu_System, QT_TRANSLATE_NOOP("QLabel", "系统设定(&S)") },
        { ui->menu_help, QT_TRANSLATE_NOOP("QLabel", "帮助(&H)") },
    };
    for (const auto &entry : menus)
        entry.menu->setTitle(QLabel::tr(entry.title));
}
