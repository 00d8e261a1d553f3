#include "qsingleapplication.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {
const int connectTimeoutMs = 1000;
const int writeTimeoutMs = 30000;
const int readTimeoutMs = 1000;
// Another start holds the lock for a connect and a listen at most; the wait
// leaves room for several of them queued on a busy machine.
const int lockTimeoutMs = 10000;
// A lock whose owner has ended is stale at once. One without a readable owner
// (its start died while writing it) is stale after this time, well within a
// waiting start's lockTimeoutMs and far beyond the moment a start holds it.
const int staleLockMs = 5000;

QString lockFileName(const QString &serverName)
{
    return serverName + QStringLiteral(".lock");
}
} // namespace

QSingleApplication::QSingleApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("korvel"));
    setApplicationName(QStringLiteral("Ostrell"));
    // The runtime folder belongs to the user alone (the toolkit checks its
    // owner and mode); without one the instance stays unguarded.
    const QString runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeFolder.isEmpty())
        return;
    serverName = QDir(runtimeFolder).filePath(organizationName() + applicationName());

    QLocalSocket socket;
    if (!connectToRunningInstance(socket)) {
        // Another start may look, remove and listen at the same moment: one
        // could remove the socket the other has just begun listening on, or
        // both could listen. Under the lock, held for no more than that, only
        // one start at a time does so.
        QLockFile lock(lockFileName(serverName));
        lock.setStaleLockTime(staleLockMs);
        if (!lock.tryLock(lockTimeoutMs))
            return;
        if (!connectToRunningInstance(socket)) {
            // Nobody answers: whatever is under the name, a crashed instance left it.
            server = new QLocalServer(this);
            connect(server, &QLocalServer::newConnection, this, &QSingleApplication::newLocalConnection);
            QLocalServer::removeServer(serverName);
            server->listen(serverName);
            return;
        }
    }
    running = true;
    sendArgument(socket);
}

QSingleApplication::~QSingleApplication()
{
    if (!isGuarded())
        return;
    // Closing removes the socket file; under the lock, so that it is never the
    // file of a start that has just found this instance gone and listens anew.
    // Should the lock stay taken, the instance closes all the same.
    QLockFile lock(lockFileName(serverName));
    lock.setStaleLockTime(staleLockMs);
    lock.tryLock(lockTimeoutMs);
    server->close();
}

bool QSingleApplication::connectToRunningInstance(QLocalSocket &socket) const
{
    socket.connectToServer(serverName, QIODevice::ReadWrite);
    return socket.waitForConnected(connectTimeoutMs);
}

void QSingleApplication::sendArgument(QLocalSocket &socket) const
{
    const QStringList args = arguments();
    const QString message = args.size() >= 2 ? args.last() : QString();
    QTextStream stream(&socket);
    stream << message;
    stream.flush();
    socket.waitForBytesWritten(writeTimeoutMs);
}

bool QSingleApplication::isGuarded() const
{
    return server && server->isListening();
}

QString QSingleApplication::guardFailure() const
{
    if (isGuarded() || running)
        return QString();
    if (serverName.isEmpty()) {
        return translate("QLabel",
                         "找不到当前用户自己的运行时文件夹（XDG_RUNTIME_DIR），无法确认程序是否已在运行，程序不能启动!");
    }
    if (!server) {
        return translate("QLabel", "无法锁定 %1，无法确认程序是否已在运行，程序不能启动，请稍后再试或检查该路径!")
                .arg(lockFileName(serverName));
    }
    return translate("QLabel", "无法在 %1 确认程序是否已在运行（%2），程序不能启动，请检查该路径!")
            .arg(serverName, server->errorString());
}

void QSingleApplication::newLocalConnection()
{
    QLocalSocket *connection = server->nextPendingConnection();
    if (!connection)
        return;
    connection->waitForReadyRead(readTimeoutMs);
    QTextStream stream(connection);
    QString word;
    stream >> word;   // the later start's argument; only its arrival matters
    emit activateWindow();
    delete connection;
}
