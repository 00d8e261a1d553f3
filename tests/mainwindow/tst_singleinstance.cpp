// One running instance: a second start of the real program reaches this test
// process, which plays the first instance. The local socket lives in a private
// temporary folder (TMPDIR), so no user's running program is ever touched.

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cstdlib>

#include "mainwindow.h"
#include "qsingleapplication.h"
#include "workdir.h"

class TestSingleInstance : public QObject
{
    Q_OBJECT
public:
    TestSingleInstance(QSingleApplication *app, const QString &socketDir)
        : app(app), socketDir(socketDir) {}

private slots:
    void initTestCase();
    void leftoverEntryWasReplaced();
    void secondStartEndsAndReachesFirst_data();
    void secondStartEndsAndReachesFirst();
    void secondStartBringsWindowToFront_data();
    void secondStartBringsWindowToFront();

private:
    int startSecond(const QStringList &args);

    QSingleApplication *app;
    QString socketDir;
    TemporaryWorkDir workDir{TemporaryWorkDir::Empty};
};

void TestSingleInstance::initTestCase()
{
    QVERIFY(!app->isRunning());
    QCOMPARE(app->organizationName(), QStringLiteral("korvel"));
    QCOMPARE(app->applicationName(), QStringLiteral("Ostrell"));
    QVERIFY(workDir.isValid());
}

void TestSingleInstance::leftoverEntryWasReplaced()
{
    // main() left a plain file under the server's name, as a crashed instance
    // would; the application removed it and listens in its place.
    QSignalSpy activated(app, &QSingleApplication::activateWindow);
    QLocalSocket socket;
    socket.connectToServer(QStringLiteral("korvelOstrell"));
    QVERIFY(socket.waitForConnected(1000));
    socket.write("hello");
    socket.flush();
    QTRY_COMPARE(activated.count(), 1);
}

// Runs the program in the working folder with the same socket folder; its exit
// code, or -1 when it did not end by itself (it would then be a second instance).
int TestSingleInstance::startSecond(const QStringList &args)
{
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), socketDir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(workDir.path());
    second.start(QStringLiteral(OSTRELL_PROGRAM), args);
    if (!second.waitForStarted(10000))
        return -2;
    QElapsedTimer clock;
    clock.start();
    // Keep this instance's event loop running so that it can answer.
    while (second.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        second.waitForFinished(50);
    }
    if (second.state() != QProcess::NotRunning) {
        second.kill();
        second.waitForFinished();
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -3;
}

void TestSingleInstance::secondStartEndsAndReachesFirst_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no argument") << QStringList();
    QTest::newRow("two arguments") << QStringList{ QStringLiteral("first"), QStringLiteral("last") };
}

void TestSingleInstance::secondStartEndsAndReachesFirst()
{
    QFETCH(QStringList, args);
    QSignalSpy activated(app, &QSingleApplication::activateWindow);
    QCOMPARE(startSecond(args), 0);
    QTRY_COMPARE(activated.count(), 1);
    // It started no window: nothing was written into its working folder.
    QVERIFY(!QFile::exists(workDir.filePath(QStringLiteral("translations/user.ini"))));
}

void TestSingleInstance::secondStartBringsWindowToFront_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("expected");
    QTest::newRow("minimised") << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
    QTest::newRow("minimised and maximised")
            << int(Qt::WindowMinimized | Qt::WindowMaximized)
            << int(Qt::WindowMinimized | Qt::WindowMaximized);
}

void TestSingleInstance::secondStartBringsWindowToFront()
{
    QFETCH(int, state);
    QFETCH(int, expected);
    TemporaryWorkDir windowDir;   // the window writes its settings file here
    QVERIFY(windowDir.isValid());
    MainWindow window;
    QVERIFY(workDir.enter());
    connect(app, SIGNAL(activateWindow()), &window, SLOT(activateWindow()));
    window.show();
    window.setWindowState(Qt::WindowStates(state));
    QCOMPARE(startSecond({}), 0);
    QTRY_COMPARE(int(window.windowState()), expected);
    QVERIFY(window.isVisible());
}

int main(int argc, char *argv[])
{
    // The socket folder, made before the application looks for an instance.
    QByteArray socketDir = QDir::tempPath().toLocal8Bit() + "/ostrell-instance-XXXXXX";
    if (!mkdtemp(socketDir.data()))
        return 1;
    qputenv("TMPDIR", socketDir);
    {
        QFile leftover(QString::fromLocal8Bit(socketDir) + QStringLiteral("/korvelOstrell"));
        if (!leftover.open(QIODevice::WriteOnly))
            return 1;
    }
    int rc = 0;
    {
        QSingleApplication app(argc, argv);
        TestSingleInstance test(&app, QString::fromLocal8Bit(socketDir));
        rc = QTest::qExec(&test, argc, argv);
    }
    QDir(QString::fromLocal8Bit(socketDir)).removeRecursively();
    return rc;
}

#include "tst_singleinstance.moc"
