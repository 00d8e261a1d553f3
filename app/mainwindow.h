#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "awaitedanswers.h"
#include "dumpreading.h"

class CommunicationThread;
class MainView;
class QAction;
class QActionGroup;
class QLabel;
class QMessageBox;
class QStackedLayout;
class QTimer;
class QTranslator;
class SelectView;
struct ReplyEvent;

namespace Ui {
class MainWindow;
}

// The program's one top-level window: the menus, the two pages in a stack,
// the device link and its watchdog. The device's replies are interpreted by
// CommunicationCheckout, CommunicationDetection and CommunicationData
// (mainwindow_replies.cpp).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The application's translator (owned by the caller) and the language it
    // holds; checks the matching language action.
    void setTranslator(QTranslator *translator, int languageIndex);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

signals:
    void CommunicationWrite(QByteArray flag, QByteArray data);   // reply pattern, frame
    void CommunicationStart();
    void CommunicationClose();
    void FxModeChange();

public slots:
    void activateWindow();
    void CommunicationDetection();
    void interfaceEnabled(bool enabled);
    void deviceMenu(QAction *action);
    void SetNetWork();
    void About();
    void interfaceMenu(QAction *action);
    void enterInterface(int num);
    void CommunicationCheckout(int num);
    void CommunicationData(QByteArray data);
    void action_Load(QAction *action);
    void action_Save(QAction *action);
    void action_Language(QAction *action);
    void action_Record(QAction *action);
    void action_Play(QAction *action);
    void action_FootSW(QAction *action);
    QAction *FindAction_load(int num);

private slots:
    // A frame went out to the device: the answer that ends an action of the
    // user's, when it is one, is awaited.
    void CommunicationSent(QByteArray flag);
    // A frame was written to the link, by a page or by the window: one that
    // may change the device's state makes a reading running ask anew.
    void frameWritten(QByteArray flag, QByteArray frame);

private:
    // After the model was filled from a state dump or a preset image: the shown
    // page and the menu checks follow the model.
    void refreshAll();
    void retranslateMenus();
    void loadNetworkSettings();
    void createActionGroups();
    void connectLink();
    void savePresetFile();
    void loadPresetFile();
    void sendBye();
    void startLink();
    void closeLink();
    void connectIfRequested();
    bool parameterPageShown() const;
    void showPage(QWidget *page);
    void setIdleTitle();

    Ui::MainWindow *ui;
    QTranslator *translator = nullptr;
    int languageIndex = -1;

    MainView *mainView = nullptr;           // parameter page
    SelectView *selectView = nullptr;       // all-channels page
    QStackedLayout *pageStack = nullptr;
    CommunicationThread *link = nullptr;    // owned; deleting it ends its thread

    QTimer *detectTimer = nullptr;          // reply watchdog
    QString dataDir;                        // start folder of the first preset-file dialog
    QLabel *linkIconLabel = nullptr;
    int deviceConnected = 0;
    // Disconnect sent the bye; the device has not answered yet.
    bool byeSent = false;
    // Connect was chosen while the bye was on its way.
    bool connectAfterClose = false;
    // A connection attempt is under way: the link has not reported it open
    // or failed yet.
    bool connecting = false;
    // The window asked the link to close and has not started it since: a
    // time-out reported meanwhile is the closed link's and is stale.
    bool closeRequested = false;

    QActionGroup *loadGroup = nullptr;
    QActionGroup *saveGroup = nullptr;
    QActionGroup *footSwitchGroup = nullptr;
    QActionGroup *recordGroup = nullptr;
    QActionGroup *playGroup = nullptr;
    QActionGroup *languageGroup = nullptr;

    // Reply dispatcher state (mainwindow_replies.cpp)
    // Set when a preset image was sent; cleared when the device accepts it or
    // the link ends. presetBuffer is the snapshot the device got, so no other
    // preset is loaded meanwhile.
    bool uploadPending = false;

    // The parameter page's channel when a copy page started a channel copy
    // (it disables the window first); -1 when no copy is pending.
    int copySourceChannel = -1;
    // The window is locked until the device confirms a copy (or the link
    // ends): level reports, which unlock it after a dump, leave it locked.
    bool copyLocked = false;

    // Counts ended sessions, so that replies read before the link ended are
    // not acted on after it (message boxes run the event loop in between).
    int endedSessions = 0;
    // The box that says the device is connected, while it is open.
    QPointer<QMessageBox> connectedBox;
    // The device's state asked for, and the dumps read so far.
    DumpReading dumpReading;
    // The answers that end an action of the user's with a message.
    AwaitedAnswers awaitedAnswers;

    void handleReply(const ReplyEvent &reply);
    // Asks for the device's state: dumps until two agree. Not while the
    // session ends: nothing follows the bye.
    void readDeviceState(DumpReading::Cause cause);
    bool endsAwaitedAction(ReplyMeaning meaning);
    void takeDump(const ReplyEvent &reply);
    void completeDump(const ReplyEvent &reply);
    void showConnectedBox();
    void acceptPreset();
    void applyCopy(bool awaited);
    void resetEq(int channel);
    void showLevels(int left, int right);
    void endSession();
    void clearMeters();
    void sendDumpRequest();
    void sendSyncDone();
};

#endif // MAINWINDOW_H
