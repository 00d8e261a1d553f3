// The main window's menus and actions, driven by object name, with the boxes
// and file dialogs answered by a ModalAnswerer and the device played by the
// fake mixer on 127.0.0.1.

#include <QAction>
#include <QFileDialog>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStackedLayout>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

#include "commandframe.h"
#include "dabout.h"
#include "fakemixer.h"
#include "language.h"
#include "mainview.h"
#include "mainwindow.h"
#include "mixermodel.h"
#include "modalanswerer.h"
#include "networkdialog.h"
#include "presetimage.h"
#include "selectview.h"
#include "settings.h"
#include "translation.h"
#include "workdir.h"

namespace {

// Gives the exact bytes of a system command as makeFrame builds them, so that waitForFrame can
// look for a full match among the frames the fake mixer received.
QByteArray systemFrame(int command, int argument)
{
    return makeFrame(ParamType::SystemCommand, command, argument);
}

// The raw memory of the three record tables, to see that nothing changed them.
QByteArray modelRecords()
{
    // sizeof takes in the whole table only because each of these is an array; a pointer here would
    // give just the size of the pointer. Any padding is copied too, which is fine for comparing a
    // table with its own earlier state.
    QByteArray bytes(reinterpret_cast<const char *>(inputChannels), sizeof inputChannels);
    bytes.append(reinterpret_cast<const char *>(effectChannels), sizeof effectChannels);
    bytes.append(reinterpret_cast<const char *>(outputChannels), sizeof outputChannels);
    return bytes;
}

// Reads the settings file afresh instead of asking the window, so a test sees what was really
// written. A missing key comes back as an empty string.
QString storedSetting(const QString &key)
{
    QString value;
    readConfig(settingsFilePath, key, value);
    return value;
}

} // namespace

// Runs real main windows against one fake mixer, one translator and one box answerer that all
// tests share. A test queues file paths and answers, creates a window with newWindow, opens the
// link with connectDevice if it needs one, triggers actions by object name, and then checks the
// boxes shown, the frames received and the global model. That model outlives each window, so state
// can pass from one test to the next; init resets the scalars and the upload buffer, but not the
// channel tables.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, and init and cleanup around each test; for a test with data
    // they run around each row.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs these slots in the order of declaration. A slot whose name ends in _data only
    // supplies the rows for the test it is named after.
    void startState();
    void missingNetworkSettingsAreWrittenBack();
    void menusHoldTheirActions();
    void choiceGroupsAreExclusive_data();
    void choiceGroupsAreExclusive();
    void findActionLoad();
    void pageSwitching();
    void interfaceEnabledNeedsConnection();
    void startLanguage_data();
    void startLanguage();
    void languageSwitch();
    void dialogTitlesFollowLanguage_data();
    void dialogTitlesFollowLanguage();
    void presetSave();
    void presetSaveAddsTheSuffix_data();
    void presetSaveAddsTheSuffix();
    void presetSaveFailure();
    void fileDialogAnsweredWhileActive();
    void firstDialogStartsInDataFolder();
    void recallAndUploadNeedLink();
    void closeAsksBeforeQuitting();

    // The tests from here on open a link with connectDevice; those above run without one.
    void connectAndDeviceMenus();
    void memoryRecallFollowsDump_data();
    void memoryRecallFollowsDump();
    void presetLoad_data();
    void presetLoad();
    void presetUploadAndSecondLoadRefused();
    void presetSavedFromDumpLoadsBack_data();
    void presetSavedFromDumpLoadsBack();
    void closeRefusedWhileConnected();

private:
    MainWindow *newWindow();
    // Searches the window's whole object tree, so submenus and their actions are found as well. It
    // needs a live window. An unknown name ends the run with that name in the message, instead of
    // a null pointer failing later in some test.
    template<typename T> T *child(const char *name) const
    {
        T *object = window->findChild<T *>(QString::fromLatin1(name));
        if (!object)
            qFatal("no child %s", name);
        return object;
    }
    QAction *action(const char *name) const { return child<QAction>(name); }
    // findChild without a name takes the first stacked layout it meets below the window; the tests
    // then tell the pages apart by casting the result.
    QWidget *currentPage() const
    {
        return window->findChild<QStackedLayout *>()->currentWidget();
    }
    bool waitForFrame(const QByteArray &frame, int timeoutMs = 8000);
    void connectDevice();

    TemporaryWorkDir dir;
    // Installed once and then reloaded in place: init puts Chinese back, and each window gets this
    // same object through setTranslator.
    QTranslator translator;
    FakeMixer fake;
    ModalAnswerer *watcher = nullptr;
    // Declared last so that it is destroyed first, while the fake mixer, the translator and the
    // folder it works with still exist.
    std::unique_ptr<MainWindow> window;
};

// Sets up what all tests share. A failed check here makes Qt Test skip the tests.
void TestMainWindow::initTestCase()
{
    // Native file dialogs are not Qt widgets, so neither the answerer nor a dialogHandler could
    // reach into them.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(dir.isValid());
    // The order matters: the port is known only once the fake listens, and the settings then point
    // the program at it. startState checks that the window reads back that address and port.
    QVERIFY(fake.listen());
    QVERIFY(dir.pointLinkAt(fake.port()));
    QVERIFY(translator.load(ChineseQm));
    QCoreApplication::installTranslator(&translator);
    watcher = new ModalAnswerer(this);
}

void TestMainWindow::init()
{
    // Loading into an installed translator posts a language change to the application. It is
    // delivered here, while no window exists; left pending, it would reach the next window and
    // startState would find "连接(&C)" in place of the form text "连接".
    translator.load(ChineseQm);
    QCoreApplication::processEvents();
    watcher->clear();
    watcher->questionAnswer = QMessageBox::No;
    // Some tests leave a handler that captures their local variables by reference. It must be gone
    // before the next dialog opens, as those variables no longer exist.
    watcher->dialogHandler = nullptr;
    // A test that stops at a failed check can leave the fake silent or with its own dump, so both
    // are set again here.
    fake.setAutoReply(FakeMixer::ReplyAlways);
    fake.setDump(QByteArray(FakeMixer::dumpSize, '\0'));
    fake.clearFrames();
    // These globals survive the window. The channel tables are not reset here, so a test that
    // needs known values in them calls setModelStartValues itself.
    currentUserPreset = recordDevice = playDevice = footSwitch = 0;
    presetBuffer.clear();
}

void TestMainWindow::cleanup()
{
    // Destroying the window drops its link. Waiting until the fake has noticed keeps an old
    // connection from being counted or answered in the next test.
    window.reset();
    QTRY_VERIFY(!fake.isConnected());
}

// Starts a window in Chinese, which is language index 0, and handles its first events before
// returning. The fixture keeps ownership; the returned pointer is valid until the next reset of
// the member.
MainWindow *TestMainWindow::newWindow()
{
    window.reset(new MainWindow);
    window->setTranslator(&translator, 0);
    window->show();
    QCoreApplication::processEvents();
    return window.get();
}

// Polls the recorded frames about every 10 ms, with the event loop running in between so that the
// traffic can move. A frame recorded before the call counts too, so a test that expects a second,
// equal frame has to call clearFrames first. Returns false once the timeout has passed.
bool TestMainWindow::waitForFrame(const QByteArray &frame, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!fake.frames().contains(frame)) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Connects and waits until the device's hello reply was handled.
void TestMainWindow::connectDevice()
{
    // The waits follow the handshake in order: hello sent, title changed, sync done sent, box
    // shown. Tests that look at later boxes or frames clear the answerer or the fake after this
    // helper, because it leaves its own there.
    action("action_C")->trigger();
    QVERIFY(waitForFrame(systemFrame(SystemCommand::Hello, SystemCommand::HelloArg)));
    QTRY_VERIFY(window->windowTitle().endsWith(QStringLiteral("(Connect)")));
    QVERIFY(waitForFrame(systemFrame(SystemCommand::SyncDone, SystemCommand::SyncArg)));
    QTRY_VERIFY(watcher->texts.contains(QStringLiteral("设备连接完成！")));
    // A dump that arrived in one read leaves the window disabled until the
    // device's first level report, as a running mixer sends them constantly.
    fake.sendLevels(0, 0);
    QTRY_VERIFY(window->isEnabled());
}

void TestMainWindow::startState()
{
    newWindow();
    // Two spaces stand before the version here, while the title after a disconnect has one, as
    // connectAndDeviceMenus checks; the two strings are not interchangeable.
    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrell-Zuvidez  V1.6"));
    QCOMPARE(versionText, QStringLiteral("1.6"));
    QCOMPARE(dateText, QStringLiteral("2021.06.01"));
    QCOMPARE(window->minimumSize(), QSize(1050, 700));
    QVERIFY(!window->windowIcon().availableSizes().isEmpty());   // the ICO was read
    QVERIFY(qobject_cast<SelectView *>(currentPage()));
    // One member stands for each exclusive group. A null checkedAction means that nothing in the
    // group is chosen yet: memory, record device, play device and foot switch.
    for (const char *group : { "action_L1", "action_MP3_R", "PlayOne", "action_FX1" })
        QVERIFY(!action(group)->actionGroup()->checkedAction());
    // Checked because newWindow passes language index 0.
    QVERIFY(action("action_Chinese")->isChecked());
    QCOMPARE(deviceIp, QStringLiteral("127.0.0.1"));
    QCOMPARE(devicePort, QString::number(fake.port()));
    // Form texts until the first language change.
    QCOMPARE(action("action_C")->text(), QStringLiteral("连接"));
    QCOMPARE(child<QMenu>("menu_device")->title(), QStringLiteral("控制(&C)"));
}

// Runs in a second working folder so that the shared settings, which hold the fake's port, stay
// untouched. Only an empty IP is written there; the window must fall back to the defaults for
// address and port and also store both.
void TestMainWindow::missingNetworkSettingsAreWrittenBack()
{
    TemporaryWorkDir other;
    QVERIFY(other.isValid());
    writeConfig(settingsFilePath, QStringLiteral("IP"), QString());
    newWindow();
    QCOMPARE(deviceIp, defaultDeviceIp);
    QCOMPARE(devicePort, QStringLiteral("8080"));
    QCOMPARE(storedSetting(QStringLiteral("IP")), defaultDeviceIp);
    QCOMPARE(storedSetting(QStringLiteral("PORT")), QStringLiteral("8080"));
    // The window goes before the folder changes back. Without enter() the later tests would look
    // for their settings and files in the wrong folder.
    window.reset();
    QVERIFY(dir.enter());
}

void TestMainWindow::menusHoldTheirActions()
{
    newWindow();
    QStringList bar;
    // Each entry of the menu bar has to carry a menu, as the pointer is used unchecked. Comparing
    // the list also fixes the order of the menus.
    for (QAction *entry : window->menuBar()->actions())
        bar << entry->menu()->objectName();
    QCOMPARE(bar, (QStringList{ "menu_device", "menu_LoadSave", "menu_System", "menu_interface",
                                "menu_help" }));
    // An entry that opens a submenu is listed by the name of that menu, since the object name
    // belongs to the menu and not to its action.
    const auto names = [](QMenu *menu) {
        QStringList list;
        for (QAction *entry : menu->actions())
            list << (entry->menu() ? entry->menu()->objectName() : entry->objectName());
        return list;
    };
    QCOMPARE(names(child<QMenu>("menu_device")), (QStringList{ "action_C", "action_D", "action_E" }));
    QCOMPARE(names(child<QMenu>("menu_System")),
             (QStringList{ "action_network", "menu_RecordDevice", "menu_PlayDevice", "menu_FootSW" }));
    QCOMPARE(names(child<QMenu>("menu_help")), (QStringList{ "menu_language", "action_about" }));
    QCOMPARE(names(child<QMenu>("menu_call")).size(), 13);
    QCOMPARE(names(child<QMenu>("menu_save")).last(), QStringLiteral("action_SPC"));
    // Recall entries carry a check because they show the current memory; storing a memory and the
    // PC entry are one-time commands without a state.
    QVERIFY(action("action_L12")->isCheckable());
    QVERIFY(!action("action_LPC")->isCheckable());
    QVERIFY(!action("action_S1")->isCheckable());
    QVERIFY(action("PlayOne")->isCheckable() && action("PlayTwo")->isCheckable());
}

// Each row triggers two actions of one group and gives the value the model must hold after the
// second. The last row goes from 3 down to 1: were the foot switch values combined as bits, 3 | 1
// would stay 3.
void TestMainWindow::choiceGroupsAreExclusive_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("scalar");
    QTest::addColumn<int>("value");
    QTest::newRow("record") << "action_MP3_R" << "action_USB_R" << "recordDevice" << 2;
    QTest::newRow("play") << "PlayTwo" << "PlayOne" << "playDevice" << 1;
    QTest::newRow("foot switch") << "action_FX2" << "action_FX1_FX2" << "footSwitch" << 3;
    QTest::newRow("foot switch 1") << "action_FX1_FX2" << "action_FX1" << "footSwitch" << 1;
}

void TestMainWindow::choiceGroupsAreExclusive()
{
    // Without a link the frames are dropped; the model and the check change.
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, scalar);
    QFETCH(int, value);
    newWindow();
    action(first.toLatin1())->trigger();
    action(second.toLatin1())->trigger();
    // A data row can name a global only by text, so the names are mapped to addresses here. A name
    // missing from the map would give a null pointer, which the next line dereferences.
    const QMap<QString, int *> scalars = {
        { QStringLiteral("recordDevice"), &recordDevice },
        { QStringLiteral("playDevice"), &playDevice },
        { QStringLiteral("footSwitch"), &footSwitch },
    };
    QCOMPARE(*scalars.value(scalar), value);
    QVERIFY(action(second.toLatin1())->isChecked());
    QVERIFY(!action(first.toLatin1())->isChecked());
    // Unlike a recall or an upload, a device choice made without a link shows no box.
    QVERIFY(watcher->texts.isEmpty());
}

// Memories are numbered from 1 to 12. The null result on both sides matters because a device can
// report 0 or 13, as the rows of memoryRecallFollowsDump do.
void TestMainWindow::findActionLoad()
{
    newWindow();
    QCOMPARE(window->FindAction_load(1), action("action_L1"));
    QCOMPARE(window->FindAction_load(12), action("action_L12"));
    QCOMPARE(window->FindAction_load(0), nullptr);
    QCOMPARE(window->FindAction_load(13), nullptr);
}

// A current channel of -1 goes with the selection page, and savedChannel remembers which channel
// to return to. Opening the parameter page turns -1 back into the saved 3.
void TestMainWindow::pageSwitching()
{
    newWindow();
    currentChannel = -1;
    savedChannel = 3;
    action("action_Param")->trigger();
    QVERIFY(qobject_cast<MainView *>(currentPage()));
    QCOMPARE(currentChannel, 3);

    // Going back moves the current channel into savedChannel and then sets it to -1. Were the same
    // step run again by the second trigger, -1 would overwrite the saved 3; hence the check that a
    // repeated choice changes nothing.
    action("action_Select")->trigger();
    QVERIFY(qobject_cast<SelectView *>(currentPage()));
    QCOMPARE(currentChannel, -1);
    QCOMPARE(savedChannel, 3);
    action("action_Select")->trigger();           // already shown: nothing changes
    QCOMPARE(savedChannel, 3);
    QCOMPARE(currentChannel, -1);

    // The selection page reports a chosen channel by this signal; emitting it stands in for a
    // click and must open the parameter page on that channel, not on the saved one.
    emit window->findChild<SelectView *>()->enterInterface(12);
    QVERIFY(qobject_cast<MainView *>(currentPage()));
    QCOMPARE(currentChannel, 12);
}

// Without a link a request to lock the window is ignored, so the user is not left with a disabled
// window. connectAndDeviceMenus covers the connected case.
void TestMainWindow::interfaceEnabledNeedsConnection()
{
    newWindow();
    emit window->findChild<MainView *>()->interfaceEnabled(false);
    QVERIFY(window->isEnabled());
}

// Text that is no number falls back to index 0, but a number is passed on as it is. So 2 and -1
// stay what they are, have no translation file and leave neither language checked.
void TestMainWindow::startLanguage_data()
{
    QTest::addColumn<QString>("stored");   // "<missing>" removes the key
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("checked");
    QTest::newRow("missing") << "<missing>" << 0 << ChineseQm << "action_Chinese";
    QTest::newRow("empty") << "" << 0 << ChineseQm << "action_Chinese";
    QTest::newRow("not a number") << "zh" << 0 << ChineseQm << "action_Chinese";
    QTest::newRow("0") << "0" << 0 << ChineseQm << "action_Chinese";
    QTest::newRow("1") << "1" << 1 << EnglishQm << "action_English";
    QTest::newRow("2") << "2" << 2 << QString() << "";
    QTest::newRow("-1") << "-1" << -1 << QString() << "";
}

void TestMainWindow::startLanguage()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    QFETCH(QString, file);
    QFETCH(QString, checked);
    // The temporary QSettings writes its change when it is destroyed at the end of the statement,
    // so the key is gone from the file before storedLanguageIndex reads it.
    if (stored == QLatin1String("<missing>"))
        QSettings(settingsFilePath, QSettings::IniFormat).remove(QStringLiteral("config/language"));
    else
        writeConfig(settingsFilePath, QStringLiteral("language"), stored);
    QCOMPARE(storedLanguageIndex(), index);
    QCOMPARE(translationFile(index), file);
    if (!file.isEmpty())
        QVERIFY(QFile::exists(file));

    // Built by hand because newWindow would pass index 0 whatever the row says.
    window.reset(new MainWindow);
    window->setTranslator(&translator, index);
    QAction *languageAction = action("action_Chinese")->actionGroup()->checkedAction();
    QCOMPARE(languageAction ? languageAction->objectName() : QString(), checked);
    // Reading the start language never writes the settings file.
    QString after;
    readConfig(settingsFilePath, QStringLiteral("language"), after);
    QCOMPARE(after, stored == QLatin1String("<missing>") ? QString() : stored);
}

void TestMainWindow::languageSwitch()
{
    newWindow();
    action("action_English")->trigger();
    // The retry loop runs the event loop, since the texts change only when the language change
    // event is delivered. Once the first text has changed, the others are compared directly.
    QTRY_COMPARE(action("action_C")->text(), QStringLiteral("Connect"));
    QVERIFY(action("action_English")->isChecked());
    QVERIFY(!action("action_Chinese")->isChecked());
    QCOMPARE(storedSetting(QStringLiteral("language")), QStringLiteral("1"));
    const QList<QPair<const char *, const char *>> english = {
        { "action_D", "Disconnect" }, { "action_E", "Exit" }, { "action_Select", "Main  Interface" },
        { "action_Param", "Param Interface" }, { "action_network", "Network..." },
        { "action_about", "About..." }, { "action_LPC", "PC..." }, { "action_SPC", "PC..." },
        { "action_Chinese", "Chinese" }, { "action_English", "English" }, { "action_L5", "5" },
    };
    for (const auto &entry : english)
        QCOMPARE(action(entry.first)->text(), QString::fromLatin1(entry.second));
    const QList<QPair<const char *, const char *>> englishMenus = {
        { "menu_device", "Control(&C)" }, { "menu_LoadSave", "Save/Load(&M)" },
        { "menu_save", "Mode Save" }, { "menu_call", "Mode Call" },
        { "menu_System", "SystemSettings(&S)" }, { "menu_RecordDevice", "Record Device" },
        { "menu_PlayDevice", "Play Device" }, { "menu_FootSW", "Foot Switch" },
        { "menu_interface", "Interface(&I)" }, { "menu_help", "Help(&H)" },
        { "menu_language", "Language" },
    };
    for (const auto &entry : englishMenus)
        QCOMPARE(child<QMenu>(entry.first)->title(), QString::fromLatin1(entry.second));

    // English again: the settings file is not written.
    writeConfig(settingsFilePath, QStringLiteral("language"), QStringLiteral("kept"));
    action("action_English")->trigger();
    QCOMPARE(storedSetting(QStringLiteral("language")), QStringLiteral("kept"));

    action("action_Chinese")->trigger();
    // The translated text has a shortcut that the form text "连接" lacks, so this match proves that
    // Chinese was really loaded again.
    QTRY_COMPARE(action("action_C")->text(), QStringLiteral("连接(&C)"));
    const QList<QPair<const char *, const char *>> chinese = {
        { "action_D", "断开(&D)" }, { "action_E", "退出(&E)" }, { "action_Select", "选择界面" },
        { "action_Param", "参数界面" }, { "action_network", "网络设置..." },
        { "action_about", "关于..." }, { "action_LPC", "电脑" }, { "action_SPC", "电脑" },
        { "action_Chinese", "中文" }, { "action_English", "英文" }, { "action_FX1_FX2", "Fx1+Fx2" },
        { "action_S12", "12" }, { "PlayTwo", "USB" },
    };
    // These texts need fromUtf8; the fromLatin1 used for the English list would turn each byte
    // into a character of its own.
    for (const auto &entry : chinese)
        QCOMPARE(action(entry.first)->text(), QString::fromUtf8(entry.second));
    const QList<QPair<const char *, const char *>> chineseMenus = {
        { "menu_device", "设备" }, { "menu_LoadSave", "保存/调用(&M)" },
        { "menu_save", "用户模式保存" }, { "menu_call", "用户模式调用" },
        { "menu_System", "系统设定(&S)" }, { "menu_RecordDevice", "录音设备" },
        { "menu_PlayDevice", "播放设备" }, { "menu_FootSW", "脚踏开关" },
        { "menu_interface", "界面" }, { "menu_help", "帮助(&H)" }, { "menu_language", "语言" },
    };
    for (const auto &entry : chineseMenus)
        QCOMPARE(child<QMenu>(entry.first)->title(), QString::fromUtf8(entry.second));
    QCOMPARE(storedSetting(QStringLiteral("language")), QStringLiteral("0"));

    writeConfig(settingsFilePath, QStringLiteral("language"), QStringLiteral("kept"));
    action("action_Chinese")->trigger();
    QCOMPARE(storedSetting(QStringLiteral("language")), QStringLiteral("kept"));
    QVERIFY(action("action_Chinese")->isChecked());
}

void TestMainWindow::dialogTitlesFollowLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("networkTitle");
    QTest::addColumn<QString>("aboutTitle");
    QTest::addColumn<QString>("aboutText");
    QTest::newRow("Chinese") << "action_Chinese" << "网络设置" << "关于"
                             << "型号：Ostrell Zuvidez\n\n版本：1.6\n\n日期：2021.06.01";
    QTest::newRow("English") << "action_English" << "Network" << "About"
                             << "Model：Ostrell Zuvidez\n\nVersions：1.6\n\nDate：2021.06.01";
}

void TestMainWindow::dialogTitlesFollowLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, networkTitle);
    QFETCH(QString, aboutTitle);
    QFETCH(QString, aboutText);
    newWindow();
    action(language.toLatin1())->trigger();
    // Delivers the language change before any dialog is created.
    QCoreApplication::processEvents();
    QStringList seen;
    // Called while a dialog is open. The network dialog adds two entries, class and title; the
    // about dialog adds a third, the text of its browser, which gives the five strings expected
    // below.
    watcher->dialogHandler = [&](QDialog *dialog) {
        seen << dialog->metaObject()->className() << dialog->windowTitle();
        if (auto *browser = dialog->findChild<QTextBrowser *>())
            seen << browser->toPlainText();
        QCOMPARE(dialog->parentWidget(), window.get());
    };
    // trigger() comes back only after the dialog has closed, so the list is complete when it is
    // compared.
    action("action_network")->trigger();
    action("action_about")->trigger();
    QCOMPARE(seen, (QStringList{ "NetWorkDialog", networkTitle, "DAbout", aboutTitle, aboutText }));
    QVERIFY(!window->findChild<NetWorkDialog *>());   // destroyed after closing
    QVERIFY(!window->findChild<DAbout *>());
    // Stores index 0 again after the English row, which had written 1 to the shared settings file.
    action("action_Chinese")->trigger();
}

void TestMainWindow::presetSave()
{
    newWindow();
    const QString path = dir.filePath(QStringLiteral("preset.kv"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // 2000 bytes is longer than an image of 934, so without truncation the old tail would remain
    // and the size check below would fail.
    old.write(QByteArray(2000, 'x'));             // a longer file is replaced whole
    old.close();
    watcher->filePaths << path;
    action("action_SPC")->trigger();
    QCOMPARE(watcher->texts, QStringList{ QStringLiteral("数据保存完成!") });
    QCOMPARE(watcher->titles, QStringList{ QString() });
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray image = saved.readAll();
    QCOMPARE(image.size(), PresetImageSize);
    QCOMPARE(image, serialiseModel());

    // The saved file loads back into the same model.
    const qint32 fader = inputChannels[2][InputChannelData::fader];
    // Picks 78 if the fader is already at 77, so the value differs for certain and only a working
    // parse can bring the old one back.
    inputChannels[2][InputChannelData::fader] = fader == 77 ? 78 : 77;
    parsePresetImage(image);
    QCOMPARE(inputChannels[2][InputChannelData::fader], fader);
}

// A suffix is added only when the name has none; any other suffix is kept, so "other.old" does not
// become "other.old.kv".
void TestMainWindow::presetSaveAddsTheSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "nosuffix" << "nosuffix.kv";
    QTest::newRow(".kv") << "withkv.kv" << "withkv.kv";
    QTest::newRow("a suffix of its own") << "other.old" << "other.old";
}

// A name typed without a suffix is saved as a .kv file, which the load
// dialog lists.
void TestMainWindow::presetSaveAddsTheSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    newWindow();
    watcher->filePaths << dir.filePath(typed);
    action("action_SPC")->trigger();
    QCOMPARE(watcher->texts, QStringList{ QStringLiteral("数据保存完成!") });
    QFile saved(dir.filePath(written));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), serialiseModel());
    // When a suffix was added, no second file may appear under the name as typed.
    if (typed != written)
        QVERIFY(!QFile::exists(dir.filePath(typed)));
}

// The parent folders do not exist, so the file cannot be opened. The user gets the error box, and
// the program must not create the folders on its own.
void TestMainWindow::presetSaveFailure()
{
    newWindow();
    watcher->filePaths << dir.filePath(QStringLiteral("missing/folder/preset.kv"));
    action("action_SPC")->trigger();
    QCOMPARE(watcher->texts, QStringList{ QStringLiteral("数据保存中，出现未知错误!") });
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

// A file dialog that has become the active window, its name field holding
// the keyboard focus, still hands the program exactly the queued path: the
// state a busy machine reaches before the answer comes.
void TestMainWindow::fileDialogAnsweredWhileActive()
{
    newWindow();
    // Holds the dialog until the focus has arrived, and only then lets the answerer go on. The
    // wait ends after Qt's default of five seconds if the focus never comes.
    watcher->dialogHandler = [](QDialog *dialog) {
        QVERIFY(QTest::qWaitFor([dialog] {
            return dialog->focusWidget() && dialog->focusWidget()->hasFocus();
        }));
    };
    const QString path = dir.filePath(QStringLiteral("active.kv"));
    // Removed first, so that a file found afterwards can only come from this save.
    QFile::remove(path);
    watcher->filePaths << path;
    action("action_SPC")->trigger();
    QCOMPARE(watcher->texts, QStringList{ QStringLiteral("数据保存完成!") });
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), serialiseModel());
}

void TestMainWindow::firstDialogStartsInDataFolder()
{
    // The relative paths resolve against the temporary working folder, so these are the same
    // places that dir.filePath names below.
    QVERIFY(QDir().mkpath(QStringLiteral("data")));
    QVERIFY(QDir().mkpath(QStringLiteral("elsewhere")));
    newWindow();
    // The first dialog opens in ./data; the user moves elsewhere and cancels.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    // Runs for both dialogs but moves only the first: the answerer has already noted the start
    // folder when it calls the handler, so the size is 1 then and 2 the next time. No path is
    // queued, so both dialogs are cancelled and no box follows.
    watcher->dialogHandler = [&](QDialog *dialog) {
        if (watcher->fileDialogDirectories.size() == 1)
            static_cast<QFileDialog *>(dialog)->setDirectory(elsewhere);
    };
    action("action_SPC")->trigger();
    action("action_SPC")->trigger();
    QCOMPARE(watcher->fileDialogDirectories.size(), 2);
    // Tests before this one have opened file dialogs in the same process, so the start in the data
    // folder has to hold for each new window, not just for the first dialog of the run.
    QCOMPARE(watcher->fileDialogDirectories.at(0), dir.filePath(QStringLiteral("data")));
    // Without a start folder the toolkit reopens where the user last was.
    QCOMPARE(watcher->fileDialogDirectories.at(1), elsewhere);
    QVERIFY(watcher->texts.isEmpty());
}

void TestMainWindow::recallAndUploadNeedLink()
{
    // Counted before the window exists, so that a connection made by the window itself or by the
    // actions below would show in the final comparison.
    const int links = fake.connectionCount();
    newWindow();
    action("action_L5")->trigger();
    action("action_LPC")->trigger();
    // Both actions are refused with the same box. The upload is refused before it asks for a file,
    // and the recall leaves the current memory at 0.
    QCOMPARE(watcher->texts, (QStringList{ QStringLiteral("请连接后再操作!"), QStringLiteral("请连接后再操作!") }));
    QVERIFY(watcher->fileDialogDirectories.isEmpty());
    QCOMPARE(currentUserPreset, 0);
    action("action_D")->trigger();                // not connected: nothing
    // Gives a frame or a connection time to arrive; checking at once would pass even if one were
    // on its way.
    QTest::qWait(100);
    QCOMPARE(fake.frameCount(), 0);
    QCOMPARE(fake.connectionCount(), links);
}

void TestMainWindow::closeAsksBeforeQuitting()
{
    newWindow();
    watcher->questionAnswer = QMessageBox::No;
    // The exit action must ask the same question as closing the window, and answering No keeps the
    // window open.
    action("action_E")->trigger();
    QCOMPARE(watcher->texts, QStringList{ QStringLiteral("是否要退出程序？") });
    QVERIFY(window->isVisible());
    watcher->questionAnswer = QMessageBox::Yes;
    window->close();
    QVERIFY(!window->isVisible());
}

void TestMainWindow::connectAndDeviceMenus()
{
    newWindow();
    connectDevice();
    // Taken after the handshake, so the count already includes the one link that a second connect
    // must not add to.
    const int links = fake.connectionCount();
    action("action_C")->trigger();                // already open: nothing
    QCOMPARE(fake.connectionCount(), links);

    // While connected the parameter page may lock the window during a copy.
    MainView *page = window->findChild<MainView *>();
    emit page->interfaceEnabled(false);
    QVERIFY(!window->isEnabled());
    emit page->interfaceEnabled(true);
    QVERIFY(window->isEnabled());

    // The frames carry the model's value at the time of sending.
    const struct {
        const char *action;
        int type, channel, sub;
    } commands[] = {
        { "action_S3", ParamType::SystemCommand, SystemCommand::StoreMemory, 3 },
        { "action_USB_R", ParamType::RecordDevice, 8, -1 },
        { "PlayTwo", ParamType::PlayDevice, 8, -1 },
        { "action_FX1_FX2", ParamType::FootSwitch, 9, -1 },
    };
    for (const auto &command : commands) {
        action(command.action)->trigger();
        // Built after the trigger on purpose: makeFrame reads the value the action has just set.
        // Built before, the frame for the record device would still hold 0 and not the 2 that is
        // sent.
        const QByteArray frame = makeFrame(command.type, command.channel, command.sub);
        QVERIFY(!frame.isEmpty());
        QVERIFY2(waitForFrame(frame), command.action);
    }
    QCOMPARE(recordDevice, 2);
    QCOMPARE(playDevice, 2);
    QCOMPARE(footSwitch, 3);
    // This box belongs to the store command at the head of the table; it comes once the device has
    // answered.
    QTRY_VERIFY(watcher->texts.contains(QStringLiteral("数据保存完成!")));

    action("action_D")->trigger();
    // Disconnecting says goodbye first: the frame must reach the device before the title changes
    // and the link closes.
    QVERIFY(waitForFrame(systemFrame(SystemCommand::Hello, SystemCommand::ByeArg)));
    QTRY_COMPARE(window->windowTitle(), QStringLiteral("Ostrell-Zuvidez V1.6"));
    QTRY_VERIFY(!fake.isConnected());
}

void TestMainWindow::memoryRecallFollowsDump_data()
{
    // The dump's last two bytes: the current memory and the foot switch.
    QTest::addColumn<int>("memory");
    QTest::addColumn<int>("foot");
    QTest::addColumn<QString>("memoryAction");   // empty: none checked
    QTest::addColumn<QString>("footAction");
    QTest::newRow("memory 7, Fx2") << 7 << 2 << "action_L7" << "action_FX2";
    QTest::newRow("memory 12, Fx1+Fx2") << 12 << 3 << "action_L12" << "action_FX1_FX2";
    QTest::newRow("no memory, no foot switch") << 0 << 0 << "" << "";
    // Values beyond the last entry are kept in the model as the device sent them, but no menu
    // entry is checked for them.
    QTest::newRow("memory 13, foot switch 4") << 13 << 4 << "" << "";
}

void TestMainWindow::memoryRecallFollowsDump()
{
    QFETCH(int, memory);
    QFETCH(int, foot);
    QFETCH(QString, memoryAction);
    QFETCH(QString, footAction);
    newWindow();
    connectDevice();
    // Without a check set beforehand, the rows with foot switch 0 and 4 would pass even if the
    // dump never cleared the group.
    action("action_FX1")->trigger();              // a check the dump must replace
    // The mixer keeps the foot switch it gets: the state changes on it after.
    QVERIFY(waitForFrame(makeFrame(ParamType::FootSwitch, 9, -1)));
    QByteArray dump(FakeMixer::dumpSize, '\0');
    dump[FakeMixer::dumpSize - 2] = char(memory);
    dump[FakeMixer::dumpSize - 1] = char(foot);
    fake.setDump(dump);
    watcher->clear();
    // The user asks for memory 5, yet the dump reports another one, such as 7. The model and the
    // check must follow the dump: action_L7 is checked, not action_L5.
    action("action_L5")->trigger();
    QVERIFY(waitForFrame(systemFrame(SystemCommand::RecallMemory, 5)));
    QTRY_VERIFY(watcher->texts.contains(QStringLiteral("数据更新完成!")));
    QCOMPARE(currentUserPreset, memory);
    QCOMPARE(footSwitch, foot);
    // Returns an empty name when nothing in the group is checked, which matches the empty strings
    // in the data rows.
    const auto checkedName = [this](const char *member) {
        QAction *checked = action(member)->actionGroup()->checkedAction();
        return checked ? checked->objectName() : QString();
    };
    QCOMPARE(checkedName("action_L1"), memoryAction);
    QCOMPARE(checkedName("action_FX1"), footAction);
}

// An image is 934 bytes long, so the first two rows miss it by one on either side. The directory
// and the fifo cannot be read as plain files; opening a fifo that has no writer could block the
// program.
void TestMainWindow::presetLoad_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("933 bytes") << "933";
    QTest::newRow("935 bytes") << "935";
    QTest::newRow("empty") << "0";
    QTest::newRow("directory") << "dir";
    QTest::newRow("fifo") << "fifo";
    // 934 bytes, but no preset of this mixer: it would go to the device as it is.
    QTest::newRow("random 934 bytes") << "random";
    QTest::newRow("one Q above 15.0") << "q";
}

void TestMainWindow::presetLoad()
{
    QFETCH(QString, kind);
    const QString path = dir.filePath(QStringLiteral("load-") + kind);
    if (kind == QLatin1String("dir")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        QFile::remove(path);
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // For the names that are no number toInt gives 0, so "random" and "q" start from an empty
        // array and fill it below.
        QByteArray bytes(kind.toInt(), '\x11');
        if (kind == QLatin1String("random")) {
            bytes.resize(PresetImageSize);
            // The fixed seed makes the same bytes on every run, and unsigned arithmetic wraps
            // without harm. The top byte is taken because the low bits of such a generator repeat
            // after a short period.
            quint32 x = 12345;
            for (char &b : bytes)
                b = char((x = x * 1103515245u + 12345u) >> 24);
        } else if (kind == QLatin1String("q")) {
            setModelStartValues();
            bytes = serialiseModel();
            // -1 means that every field is in range. This shows that the byte changed next is the
            // only reason for the refusal.
            QCOMPARE(presetImageFieldOutOfRange(bytes), -1);
            // 151 is one step above the highest Q, 150, which stands for 15.0.
            bytes[14 + 12] = char(151);   // input 0, Q of band 1
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    newWindow();
    connectDevice();
    // Drops the boxes and frames of the handshake, so that whatever is checked below comes from
    // the load.
    watcher->clear();
    fake.clearFrames();
    const auto modelBefore = inputChannels[0];
    watcher->filePaths << path;
    action("action_LPC")->trigger();
    QCOMPARE(watcher->texts, QStringList{ QStringLiteral("数据错误，请核对数据!") });
    // An empty buffer means that no upload is pending, and the record must be unchanged: a refused
    // file leaves no trace in either.
    QVERIFY(presetBuffer.isEmpty());
    QVERIFY(memcmp(&modelBefore, &inputChannels[0], sizeof modelBefore) == 0);
    QTest::qWait(100);
    // An upload would carry 0xFF at index 6. The wait before this gives such a frame time to
    // arrive.
    for (const QByteArray &frame : fake.frames())
        QVERIFY(uchar(frame.at(6)) != 0xFF);      // no upload
}

void TestMainWindow::presetUploadAndSecondLoadRefused()
{
    // An image of this mixer (every field in range) that differs from the
    // model in one fader.
    setModelStartValues();
    const qint32 fader = inputChannels[1][InputChannelData::fader];
    inputChannels[1][InputChannelData::fader] = 33;
    const QByteArray image = serialiseModel();
    // Puts the model apart from the image again, choosing 34 if the start value happens to be 33.
    inputChannels[1][InputChannelData::fader] = fader == 33 ? 34 : fader;
    const QString path = dir.filePath(QStringLiteral("upload.kv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();

    newWindow();
    connectDevice();
    fake.setAutoReply(FakeMixer::ReplyNever);     // the device keeps the upload waiting
    fake.clearFrames();
    watcher->clear();
    // Two paths are queued, but only one may be used. The second load must not open a dialog, so
    // one noted folder is expected below.
    watcher->filePaths << path << path;
    action("action_LPC")->trigger();
    QVERIFY(fake.waitForFrames(1));
    const QByteArray frame = fake.frames().constFirst();
    QCOMPARE(frame, makeFrame(ParamType::SystemCommand, SystemCommand::BulkUpload, -1));
    // The image follows two bytes after the header and must be the file's content byte for byte.
    QCOMPARE(frame.mid(FrameHeaderSize + 2), image);
    QCOMPARE(presetBuffer, image);

    // A second load before the device answered is refused without a dialog.
    action("action_LPC")->trigger();
    // The waiting image stays in presetBuffer. A second load that replaced it would change what a
    // resend delivers.
    QCOMPARE(watcher->fileDialogDirectories.size(), 1);
    QCOMPARE(presetBuffer, image);

    // The device accepts (the resend is answered): the model takes the image.
    fake.setAutoReply(FakeMixer::ReplyAlways);
    // Nothing is triggered here: the program repeats its unanswered frame by itself, so the limit
    // is long enough for a resend and its reply.
    QTRY_VERIFY_WITH_TIMEOUT(watcher->texts.contains(QStringLiteral("数据更新完成!")), 10000);
    QCOMPARE(inputChannels[1][InputChannelData::fader], 33);
    QCOMPARE(serialiseModel(), image);
}

// Saving pulls values into range: a Q of 0 becomes 3 and 255 becomes 150, while the shelf switch
// goes from 255 to 127 and a 0 there stays 0.
void TestMainWindow::presetSavedFromDumpLoadsBack_data()
{
    // The device's dump, and what the saved file holds for input 0's Q of
    // band 0 and its low shelf switch.
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<int>("savedQ");
    QTest::addColumn<int>("savedShelf");
    QTest::newRow("dump of zeros: Q 0") << QByteArray(FakeMixer::dumpSize, '\0') << 3 << 0;
    QTest::newRow("dump of FF bytes") << QByteArray(FakeMixer::dumpSize, '\xFF') << 150 << 127;
}

// A preset saved after a dump of values out of range loads back and goes to
// the device exactly as saved; saving leaves the device's values in the model.
void TestMainWindow::presetSavedFromDumpLoadsBack()
{
    QFETCH(QByteArray, dump);
    QFETCH(int, savedQ);
    QFETCH(int, savedShelf);
    fake.setDump(dump);
    newWindow();
    connectDevice();
    // The model holds the device's raw value, 0 or 255, even out of range. The cast through quint8
    // is needed because a signed char would turn 0xFF into -1.
    QCOMPARE(inputChannels[0][InputChannelData::eqQ0], qint32(quint8(dump.at(14 + 12))));
    const QByteArray deviceValues = modelRecords();

    const QString path = dir.filePath(QStringLiteral("from-device.kv"));
    watcher->clear();
    watcher->filePaths << path;
    action("action_SPC")->trigger();
    QCOMPARE(watcher->texts, QStringList{ QStringLiteral("数据保存完成!") });
    // The limits apply to the written image only; pulling the tables themselves into range would
    // make the window differ from the device.
    QVERIFY(modelRecords() == deviceValues);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QCOMPARE(saved.size(), PresetImageSize);
    QCOMPARE(int(quint8(saved.at(14 + 12))), savedQ);
    QCOMPARE(int(quint8(saved.at(14 + 24))), savedShelf);

    watcher->clear();
    fake.clearFrames();
    watcher->filePaths << path;
    action("action_LPC")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(watcher->texts.contains(QStringLiteral("数据更新完成!")), 10000);
    QVERIFY(!watcher->texts.contains(QStringLiteral("数据错误，请核对数据!")));
    QByteArray upload;
    // Picks the upload out of the other traffic, testing the size before reading the byte behind
    // the header. If none was sent, upload stays empty and the comparison below fails.
    for (const QByteArray &frame : fake.frames()) {
        if (frame.size() > FrameHeaderSize && uchar(frame.at(FrameHeaderSize)) == 0xFF)
            upload = frame;
    }
    QCOMPARE(upload.left(FrameHeaderSize + 2),
             makeFrame(ParamType::SystemCommand, SystemCommand::BulkUpload, -1).left(FrameHeaderSize + 2));
    QCOMPARE(upload.mid(FrameHeaderSize + 2), saved);
    // The device took the file: the model now holds what it got.
    QCOMPARE(serialiseModel(), saved);
}

void TestMainWindow::closeRefusedWhileConnected()
{
    newWindow();
    connectDevice();
    watcher->clear();
    // With Yes prepared, a window that asked its usual question would close. It has to show the
    // refusal alone and stay open, since quitting needs a disconnect first.
    watcher->questionAnswer = QMessageBox::Yes;
    window->close();
    QCOMPARE(watcher->texts, QStringList{ QStringLiteral("请先断开连接，再关闭程序!") });
    QVERIFY(window->isVisible());

    action("action_D")->trigger();
    // The window accepts a close again only after the link is down, so both ends are awaited
    // before the second attempt.
    QTRY_VERIFY(!fake.isConnected());
    QTRY_COMPARE(window->windowTitle(), QStringLiteral("Ostrell-Zuvidez V1.6"));
    watcher->questionAnswer = QMessageBox::No;
    window->close();
    QCOMPARE(watcher->texts.last(), QStringLiteral("是否要退出程序？"));
    QVERIFY(window->isVisible());
}

// Supplies main() with an application object for widgets. The moc output is included below because
// a class with Q_OBJECT that is defined in a source file needs its meta-object code in the same
// unit.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
