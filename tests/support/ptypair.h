#ifndef PTYPAIR_H
#define PTYPAIR_H

// A pseudo-terminal pair made by socat, standing in for the mixer's USB
// serial bridge: the link opens bridgePath, the fake mixer devicePath.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "ch340ports.h"

class PtyPair
{
public:
    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty();
    }

    ~PtyPair() { stop(); }

    // Starts socat and waits for both ends to appear; false when they don't.
    bool start()
    {
        if (!dir.isValid())
            return false;
        const QString bridge = dir.filePath(QStringLiteral("bridge"));
        const QString device = dir.filePath(QStringLiteral("device"));
        socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + bridge,
                                               QStringLiteral("pty,raw,echo=0,link=") + device});
        if (!socat.waitForStarted()
            || !QTest::qWaitFor([&] { return QFile::exists(bridge) && QFile::exists(device); }, 5000))
            return false;
        bridgePath = bridge;
        devicePath = device;
        return true;
    }

    // Both ends vanish, as a bridge pulled out.
    void kill()
    {
        socat.kill();
        socat.waitForFinished(3000);
    }

    // The bridge end as the system would list a CH340 bridge.
    SerialPortEntry bridgeEntry() const
    {
        SerialPortEntry port;
        port.portName = bridgePath;
        port.description = QStringLiteral("USB-SERIAL CH340");
        return port;
    }

    QString bridgePath;
    QString devicePath;

private:
    void stop()
    {
        if (socat.state() != QProcess::NotRunning) {
            socat.terminate();
            socat.waitForFinished(3000);
        }
    }

    QTemporaryDir dir;
    QProcess socat;
};

#endif // PTYPAIR_H
