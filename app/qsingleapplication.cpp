#include "qsingleapplication.h"

#include <QLocalServer>
#include <QLocalSocket>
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
    const QString serverName = organizationName() + applicationName();

    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::ReadWrite);
    if (socket.waitForConnected(connectTimeoutMs)) {
        const QStringList args = arguments();
        const QString message = args.size() >= 2 ? args.last() : QString();
        QTextStream stream(&socket);
        stream << message;
        stream.flush();
        socket.waitForBytesWritten(writeTimeoutMs);
        running = true;
        return;
    }

    server = new QLocalServer(this);
    connect(server, &QLocalServer::newConnection, this, &QSingleApplication::newLocalConnection);
    if (!server->listen(serverName) && server->serverError() == QAbstractSocket::AddressInUseError) {
        // What a crashed instance leaves behind.
        QLocalServer::removeServer(serverName);
        server->listen(serverName);
    }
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
