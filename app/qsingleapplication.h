#ifndef QSINGLEAPPLICATION_H
#define QSINGLEAPPLICATION_H

#include <QApplication>

class QLocalServer;
class QLocalSocket;

// An application that keeps the program to one running instance. The first
// instance listens on a local socket named after the organisation and the
// application, in the user's own runtime folder (so that no other user can
// take or block the name); a later start connects, sends its last argument and
// reports isRunning(), and the first instance emits activateWindow().
// Looking for an instance, removing what a crashed one left under the name and
// listening are one step under a lock file next to the socket, so that starts
// at the same moment cannot interleave there.
// When the socket cannot be set up, isGuarded() is false: running on would
// let a later start become a second instance.
class QSingleApplication : public QApplication
{
    Q_OBJECT
public:
    QSingleApplication(int &argc, char **argv);
    ~QSingleApplication() override;

    bool isRunning() const { return running; }
    // This instance listens, so a later start finds it.
    bool isGuarded() const;
    // Why the instance is not guarded, in the installed language; empty when it is.
    QString guardFailure() const;

signals:
    void activateWindow();

private slots:
    void newLocalConnection();

private:
    // Connects socket to an instance listening under serverName.
    bool connectToRunningInstance(QLocalSocket &socket) const;
    // Hands this start's last argument to the instance at the other end of socket.
    void sendArgument(QLocalSocket &socket) const;

    QString serverName;   // path of the local socket, empty without a runtime folder
    QLocalServer *server = nullptr;
    bool running = false;
};

#endif // QSINGLEAPPLICATION_H
