#include "qsingleapplication.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTextStream>

namespace {
const int connectTimeoutMs = 1000;
const int writeTimeoutMs = 30000;
const int readTimeoutMs = 1000;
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

    if (notifyRunningInstance()) {
        running = true;
        return;
    }

    server = new QLocalServer(this);
    connect(server, &QLocalServer::newConnection, this, &QSingleApplication::newLocalConnection);
    if (!server->listen(serverName) && server->serverError() == QAbstractSocket::AddressInUseError) {
        // An instance started at the same time may have taken the name since
        // we looked; if nobody answers, it is what a crashed instance left behind.
        if (notifyRunningInstance()) {
            running = true;
            delete server;
            server = nullptr;
            return;
        }
        QLocalServer::removeServer(serverName);
        server->listen(serverName);
    }
}

bool QSingleApplication::notifyRunningInstance() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    const QStringList args = arguments();
    const QString message = args.size() >= 2 ? args.last() : QString();
    QTextStream stream(&socket);
    stream << message;
    stream.flush();
    socket.waitForBytesWritten(writeTimeoutMs);
    return true;
}

bool QSingleApplication::isGuarded() const
{
    return server && server->isListening();
}

QString QSingleApplication::guardFailure() const
{
    if (isGuarded() || running)
        return QString();
    if (!server) {
        return translate("QLabel",
                         "找不到当前用户自己的运行时文件夹（XDG_RUNTIME_DIR），无法确认程序是否已在运行，程序不能启动!");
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
