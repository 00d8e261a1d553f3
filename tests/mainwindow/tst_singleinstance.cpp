// One running instance: a second start of the real program reaches this test
// process, which plays the first instance. The runtime folder (XDG_RUNTIME_DIR)
// and the temporary folder (TMPDIR) are private to the test, so no user's
// running program is ever touched.

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <unistd.h>

#include "mainwindow.h"
#include "qsingleapplication.h"
#include "workdir.h"

namespace {

const QString serverFile = QStringLiteral("korvelOstrell");
const int programEndMs = 60000;   // two sanitized starts on a busy machine
const int rounds = 6;             // starts at once, each time in a fresh runtime folder

// Something listens under the socket name.
bool listens(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
public:
    TestSingleInstance(QSingleApplication *app, const QString &tempDir, const QString &runtimeDir)
        : app(app), tempDir(tempDir), runtimeDir(runtimeDir) {}

private slots:
    void initTestCase();
    void leftoverEntryWasReplaced();
    void secondStartEndsAndReachesFirst_data();
    void secondStartEndsAndReachesFirst();
    void secondStartBringsWindowToFront_data();
    void secondStartBringsWindowToFront();
    void unguardedStartRefusesToRun_data();
    void unguardedStartRefusesToRun();
    void startWaitsForAnotherStartsCheck();
    void startsAtOnceLeaveOneInstance_data();
    void startsAtOnceLeaveOneInstance();

private:
    std::unique_ptr<QProcess> startProgram(const QString &runtime, const QStringList &args = {},
                                           const QString &folder = QString(),
                                           const QString &temp = QString());
    int startSecond(const QStringList &args);
    bool leaveCrashedInstance(const QString &runtime, const QString &folder);
    bool leaveCrashedLockHolder(const QString &lockFile);

    QSingleApplication *app;
    QString tempDir;
    QString runtimeDir;
    TemporaryWorkDir workDir{TemporaryWorkDir::Empty};
};

void TestSingleInstance::initTestCase()
{
    QVERIFY(!app->isRunning());
    QCOMPARE(app->organizationName(), QStringLiteral("korvel"));
    QCOMPARE(app->applicationName(), QStringLiteral("Ostrell"));
    // The directory that main() put where the name used to live, in the shared
    // temporary folder, did not switch the guard off.
    QVERIFY(QFileInfo(QDir(tempDir).filePath(serverFile)).isDir());
    QVERIFY(app->isGuarded());
    QCOMPARE(app->guardFailure(), QString());
    QVERIFY(workDir.isValid());
}

void TestSingleInstance::leftoverEntryWasReplaced()
{
    // main() left a plain file under the server's name in the runtime folder,
    // as a crashed instance would; the application removed it and listens there.
    QSignalSpy activated(app, &QSingleApplication::activateWindow);
    QLocalSocket socket;
    socket.connectToServer(QDir(runtimeDir).filePath(serverFile));
    QVERIFY(socket.waitForConnected(1000));
    socket.write("hello");
    socket.flush();
    QTRY_COMPARE(activated.count(), 1);
}

// Runs the program with the given runtime folder, in the given working and
// temporary folders or else the test's.
std::unique_ptr<QProcess> TestSingleInstance::startProgram(const QString &runtime,
                                                           const QStringList &args,
                                                           const QString &folder,
                                                           const QString &temp)
{
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.isEmpty() ? tempDir : temp);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(env);
    program->setWorkingDirectory(folder.isEmpty() ? workDir.path() : folder);
    program->start(QStringLiteral(OSTRELL_PROGRAM), args);
    return program;
}

// A second start next to this instance; its exit code, or -1 when it did not
// end by itself (it would then be a second instance).
int TestSingleInstance::startSecond(const QStringList &args)
{
    std::unique_ptr<QProcess> second = startProgram(runtimeDir, args);
    if (!second->waitForStarted(10000))
        return -2;
    // This instance's event loop keeps running, so that it can answer.
    if (!QTest::qWaitFor([&] { return second->state() == QProcess::NotRunning; }, programEndMs)) {
        second->kill();
        second->waitForFinished();
        return -1;
    }
    return second->exitStatus() == QProcess::NormalExit ? second->exitCode() : -3;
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

void TestSingleInstance::unguardedStartRefusesToRun_data()
{
    QTest::addColumn<bool>("runtimeFolder");   // false: no usable runtime folder at all
    QTest::addColumn<QString>("message");      // the start of what the program says
    QTest::newRow("no runtime folder of one's own") << false << QStringLiteral("找不到当前用户自己的运行时文件夹");
    QTest::newRow("directory on the socket's name") << true << QStringLiteral("无法在 ");
}

// A start that cannot set up its guard says so and builds no window: running
// unguarded, it would let a later start become a second instance.
void TestSingleInstance::unguardedStartRefusesToRun()
{
    QFETCH(bool, runtimeFolder);
    QFETCH(QString, message);
    QTemporaryDir own(QDir(tempDir).filePath(QStringLiteral("run-XXXXXX")));
    QVERIFY(own.isValid());
    std::unique_ptr<QProcess> program;
    if (runtimeFolder) {
        // Only the user can make it in their own folder, but it blocks the name as well.
        QVERIFY(QDir(own.path()).mkdir(serverFile));
        program = startProgram(own.path());
    } else {
        // A file where the runtime folder and the temporary folder (under
        // which the toolkit would make one) should be.
        const QString file = own.filePath(QStringLiteral("file"));
        QFile squat(file);
        QVERIFY(squat.open(QIODevice::WriteOnly));
        program = startProgram(file, {}, QString(), file);
    }
    QVERIFY(program->waitForStarted(10000));
    QByteArray said;
    const bool spoke = QTest::qWaitFor([&] {
        said += program->readAllStandardError();
        return said.contains(message.toUtf8()) || program->state() == QProcess::NotRunning;
    }, programEndMs);
    // It waits in its message box now; the box itself is left to the user.
    program->kill();
    program->waitForFinished();
    QVERIFY2(spoke && said.contains(message.toUtf8()), said.constData());
    QVERIFY(!QFile::exists(workDir.filePath(QStringLiteral("translations/user.ini"))));
    if (runtimeFolder)
        QVERIFY(QFileInfo(own.filePath(serverFile)).isDir());
}

// While another start holds the lock for its look at the name, a start neither
// removes what is there nor listens. When the lock stays taken, it says so and
// builds no window.
void TestSingleInstance::startWaitsForAnotherStartsCheck()
{
    QTemporaryDir own(QDir(tempDir).filePath(QStringLiteral("run-XXXXXX")));
    QVERIFY(own.isValid());
    const QString name = own.filePath(serverFile);
    QFile leftover(name);
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    const QString lockFile = name + QStringLiteral(".lock");
    QLockFile lock(lockFile);
    QVERIFY(lock.tryLock(0));
    std::unique_ptr<QProcess> program = startProgram(own.path());
    QVERIFY(program->waitForStarted(10000));
    const QByteArray message = QStringLiteral("无法锁定 %1").arg(lockFile).toUtf8();
    QByteArray said;
    const bool spoke = QTest::qWaitFor([&] {
        said += program->readAllStandardError();
        return said.contains(message) || program->state() == QProcess::NotRunning;
    }, programEndMs);
    program->kill();
    program->waitForFinished();
    QVERIFY2(spoke && said.contains(message), said.constData());
    QVERIFY(QFileInfo(name).isFile());
    QVERIFY(!QFile::exists(workDir.filePath(QStringLiteral("translations/user.ini"))));
}

// What a crashed instance left in the runtime folder before the starts.
enum class Leftover { Nothing, Socket, SocketAndLock };
Q_DECLARE_METATYPE(Leftover)

// Starts the program in the runtime folder, waits until it listens and kills
// it with SIGKILL, so that its socket file stays behind with nobody on it.
bool TestSingleInstance::leaveCrashedInstance(const QString &runtime, const QString &folder)
{
    const QString name = QDir(runtime).filePath(serverFile);
    std::unique_ptr<QProcess> program = startProgram(runtime, {}, folder);
    if (!program->waitForStarted(10000))
        return false;
    const bool listened = QTest::qWaitFor([&] { return listens(name); }, programEndMs);
    program->kill();
    program->waitForFinished();
    return listened && QFileInfo::exists(name) && !listens(name);
}

// Runs this test program as a helper that takes the lock file and is then
// killed with SIGKILL, so that the lock stays behind with its owner gone.
bool TestSingleInstance::leaveCrashedLockHolder(const QString &lockFile)
{
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--hold-lock"), lockFile });
    const bool locked = holder.waitForStarted(10000)
            && QTest::qWaitFor([&] { return holder.canReadLine() || holder.state() == QProcess::NotRunning; },
                               programEndMs)
            && holder.readLine() == "locked\n";
    holder.kill();
    holder.waitForFinished();
    return locked && QFileInfo::exists(lockFile);
}

void TestSingleInstance::startsAtOnceLeaveOneInstance_data()
{
    QTest::addColumn<int>("starts");
    QTest::addColumn<Leftover>("leftover");
    QTest::newRow("2 at once") << 2 << Leftover::Nothing;
    QTest::newRow("4 at once") << 4 << Leftover::Nothing;
    QTest::newRow("2 at once after a crash") << 2 << Leftover::Socket;
    QTest::newRow("4 at once after a crash") << 4 << Leftover::Socket;
    QTest::newRow("3 at once after a crash while checking") << 3 << Leftover::SocketAndLock;
}

// Several starts at the same moment (a double click, a file manager opening
// files), each round in a fresh runtime folder: exactly one of them keeps
// running and listens; every other one hands over and ends with status 0.
void TestSingleInstance::startsAtOnceLeaveOneInstance()
{
    QFETCH(int, starts);
    QFETCH(Leftover, leftover);
    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir own(QDir(tempDir).filePath(QStringLiteral("run-XXXXXX")));
        QTemporaryDir folder;   // the instance that stays writes its settings here
        QVERIFY(own.isValid() && folder.isValid());
        const QString name = own.filePath(serverFile);
        if (leftover != Leftover::Nothing)
            QVERIFY(leaveCrashedInstance(own.path(), folder.path()));
        if (leftover == Leftover::SocketAndLock)
            QVERIFY(leaveCrashedLockHolder(name + QStringLiteral(".lock")));

        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < starts; ++i)
            programs.push_back(startProgram(own.path(), {}, folder.path()));
        for (const auto &program : programs)
            QVERIFY(program->waitForStarted(10000));
        const auto runningCount = [&] {
            return int(std::count_if(programs.cbegin(), programs.cend(), [](const auto &program) {
                return program->state() != QProcess::NotRunning;
            }));
        };
        const bool othersEnded = QTest::qWaitFor([&] { return runningCount() <= 1; }, programEndMs);
        const int running = runningCount();
        const bool listening = running == 1 && listens(name);
        QString report;   // what went wrong, with what the programs said
        for (const auto &program : programs) {
            if (program->state() != QProcess::NotRunning) {
                if (running > 1)
                    report += QStringLiteral("still runs: %1\n").arg(QString::fromUtf8(program->readAllStandardError()));
            } else if (program->exitStatus() != QProcess::NormalExit || program->exitCode() != 0) {
                report += QStringLiteral("ended with status %1 (%2): %3\n")
                                  .arg(program->exitCode())
                                  .arg(program->exitStatus() == QProcess::NormalExit ? "normal" : "crashed")
                                  .arg(QString::fromUtf8(program->readAllStandardError()));
            }
        }
        for (const auto &program : programs) {
            program->kill();
            program->waitForFinished();
        }
        const QByteArray what = QStringLiteral("round %1: %2 of %3 still run\n%4")
                                        .arg(round).arg(running).arg(starts).arg(report).toUtf8();
        QVERIFY2(othersEnded && running == 1, what.constData());
        QVERIFY2(report.isEmpty(), what.constData());
        QVERIFY2(listening, what.constData());
    }
}

int main(int argc, char *argv[])
{
    // As the helper of leaveCrashedLockHolder(): holds the lock until killed.
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QLockFile lock(QFile::decodeName(argv[2]));
        if (!lock.tryLock(0))
            return 1;
        std::puts("locked");
        std::fflush(stdout);
        for (;;)
            pause();
    }
    // The private folders, made before the application looks for an instance.
    QByteArray base = QDir::tempPath().toLocal8Bit() + "/ostrell-instance-XXXXXX";
    if (!mkdtemp(base.data()))
        return 1;
    const QString baseDir = QString::fromLocal8Bit(base);
    const QString tempDir = baseDir + QStringLiteral("/tmp");
    const QString runtimeDir = baseDir + QStringLiteral("/run");
    if (!QDir().mkpath(tempDir) || !QDir().mkpath(runtimeDir)
        || !QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser))
        return 1;
    qputenv("TMPDIR", QFile::encodeName(tempDir));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
    // Anyone on the machine can make a directory in the shared temporary folder.
    if (!QDir(tempDir).mkdir(serverFile))
        return 1;
    {
        QFile leftover(QDir(runtimeDir).filePath(serverFile));
        if (!leftover.open(QIODevice::WriteOnly))
            return 1;
    }
    int rc = 0;
    {
        QSingleApplication app(argc, argv);
        TestSingleInstance test(&app, tempDir, runtimeDir);
        rc = QTest::qExec(&test, argc, argv);
    }
    QDir(baseDir).removeRecursively();
    return rc;
}

#include "tst_singleinstance.moc"
