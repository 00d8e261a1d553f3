#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "language.h"
#include "mainwindow.h"
#include "mixermodel.h"
#include "settings.h"
#include "workdir.h"

namespace {

bool isFifo(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Should the code under test open the FIFO after all, it would block for good:
// once the time is up this opens the other end again and again, so the test
// ends and fails instead of hanging.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString &path)
        : path(QFile::encodeName(path)), thread([this] { watch(); }) {}
    ~FifoWatchdog() { stop(); }

    // Ends the watch; true when the time ran out before.
    bool stop()
    {
        {
            std::lock_guard<std::mutex> guard(mutex);
            done = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
        return expired;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (wake.wait_for(lock, std::chrono::seconds(30), [this] { return done; }))
            return;
        expired = true;
        while (!wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return done; })) {
            for (const int mode : { O_WRONLY, O_RDONLY }) {
                const int fd = ::open(path.constData(), mode | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    }

    const QByteArray path;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    bool expired = false;
    std::thread thread;
};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dir.reset(new TemporaryWorkDir);
        QVERIFY(dir->isValid());
    }

    void cleanup() { dir.reset(); }

    void emptyPathOrKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty key") << settingsFilePath << QString();
        QTest::newRow("empty path") << QString() << QStringLiteral("IP");
    }

    void emptyPathOrKey()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QVERIFY(!writeConfig(path, key, QStringLiteral("1")));
        QVERIFY(!QFile::exists(settingsFilePath));
        QString value = QStringLiteral("stale");
        QVERIFY(!readConfig(path, key, value));
        QCOMPARE(value, QString());
    }

    void missingKeyReadsEmpty()
    {
        QVERIFY(writeConfig(settingsFilePath, QStringLiteral("PORT"), QStringLiteral("8080")));
        QString value = QStringLiteral("stale");
        QVERIFY(readConfig(settingsFilePath, QStringLiteral("language"), value));
        QCOMPARE(value, QString());
    }

    void writtenValueIsInTheFileAtOnce()
    {
        QVERIFY(writeConfig(settingsFilePath, QStringLiteral("IP"), QStringLiteral("127.0.0.1")));
        // A second reader, as a program started right afterwards would be.
        QSettings other(settingsFilePath, QSettings::IniFormat);
        QCOMPARE(other.value(QStringLiteral("config/IP")).toString(), QStringLiteral("127.0.0.1"));
        QFile file(settingsFilePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("[config]"));
        QVERIFY(text.contains("IP=127.0.0.1"));
    }

    // Only a regular file is read or written: a FIFO would block the program,
    // and writing would replace what is there with a file.
    void notRegularFileReadsAsMissing_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("fifo") << true;
        QTest::newRow("directory") << false;
    }

    void notRegularFileReadsAsMissing()
    {
        QFETCH(bool, fifo);
        QVERIFY(fifo ? ::mkfifo(QFile::encodeName(settingsFilePath).constData(), 0600) == 0
                     : QDir().mkdir(settingsFilePath));
        FifoWatchdog watchdog(settingsFilePath);
        QString value = QStringLiteral("stale");
        const bool read = readConfig(settingsFilePath, QStringLiteral("IP"), value);
        const bool written = writeConfig(settingsFilePath, QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
        QVERIFY(!watchdog.stop());
        QVERIFY(read);
        QCOMPARE(value, QString());
        QVERIFY(!written);
        QVERIFY(fifo ? isFifo(settingsFilePath) : QFileInfo(settingsFilePath).isDir());
    }

    // The program starts with the defaults and leaves the FIFO alone.
    void programStartsWithDefaultsOverFifo()
    {
        QVERIFY(::mkfifo(QFile::encodeName(settingsFilePath).constData(), 0600) == 0);
        deviceIp = QStringLiteral("stale");
        devicePort = QStringLiteral("stale");
        FifoWatchdog watchdog(settingsFilePath);
        const int language = storedLanguageIndex();
        {
            MainWindow window;
        }
        QVERIFY(!watchdog.stop());
        QCOMPARE(language, int(ChineseLanguage));
        QCOMPARE(deviceIp, defaultDeviceIp);
        QCOMPARE(devicePort, defaultDevicePort);
        QVERIFY(isFifo(settingsFilePath));
    }

    void valuesStayText()
    {
        QVERIFY(writeConfig(settingsFilePath, QStringLiteral("language"), QStringLiteral("1")));
        QString value;
        QVERIFY(readConfig(settingsFilePath, QStringLiteral("language"), value));
        QCOMPARE(value, QStringLiteral("1"));
    }

private:
    QScopedPointer<TemporaryWorkDir> dir;
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
