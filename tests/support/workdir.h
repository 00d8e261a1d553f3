#ifndef WORKDIR_H
#define WORKDIR_H

#include <QString>
#include <QTemporaryDir>

// A temporary folder that is the working directory while it lives. The program
// keeps its settings in ./translations/user.ini of the working directory, so a
// window built here reads and writes them here and nowhere else. On destruction
// the previous working directory comes back, if this one is still current.
class TemporaryWorkDir
{
public:
    enum Layout {
        WithSettingsFolder,   // ./translations made, no settings file yet
        Empty
    };
    explicit TemporaryWorkDir(Layout layout = WithSettingsFolder);
    ~TemporaryWorkDir();
    TemporaryWorkDir(const TemporaryWorkDir &) = delete;
    TemporaryWorkDir &operator=(const TemporaryWorkDir &) = delete;

    bool isValid() const { return ready; }   // made, entered and laid out
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }

    // Makes this the working directory again after a test moved elsewhere.
    bool enter() const;
    // Writes IP=127.0.0.1 and the port into ./translations/user.ini, so that a
    // link opened from here reaches the test's own peer (or nothing), never
    // another address. Call it before the window is built.
    bool pointLinkAt(quint16 port) const;

private:
    bool isCurrent() const;

    QTemporaryDir dir;
    QString previous;
    bool ready = false;
};

#endif // WORKDIR_H
