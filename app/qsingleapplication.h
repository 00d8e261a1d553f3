#ifndef QSINGLEAPPLICATION_H
#define QSINGLEAPPLICATION_H

#include <QApplication>

class QLocalServer;

// An application that keeps the program to one running instance. The first
// instance listens on a local socket named after the organisation and the
// application; a later start connects, sends its last argument and reports
// isRunning(), and the first instance emits activateWindow().
class QSingleApplication : public QApplication
{
    Q_OBJECT
public:
    QSingleApplication(int &argc, char **argv);

    bool isRunning() const { return running; }

signals:
    void activateWindow();

private slots:
    void newLocalConnection();

private:
    QLocalServer *server = nullptr;
    bool running = false;
};

#endif // QSINGLEAPPLICATION_H
