/*
 * Moves the process into a temporary folder and back, and can write a settings file there that
 * points at the local host.
 */
#include "workdir.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString settingsFolder = QStringLiteral("translations");

} // namespace

TemporaryWorkDir::TemporaryWorkDir(Layout layout)
    : previous(QDir::currentPath())
{
    // The old path was already saved by the initialiser.
    ready = dir.isValid() && enter()
            && (layout == Empty || QDir(dir.path()).mkpath(settingsFolder));
}

TemporaryWorkDir::~TemporaryWorkDir()
{
    // Runs before the folder member is destroyed, so the process has left the folder when it is
    // deleted.
    if (isCurrent())
        QDir::setCurrent(previous);
}

bool TemporaryWorkDir::enter() const
{
    return dir.isValid() && QDir::setCurrent(dir.path());
}

bool TemporaryWorkDir::pointLinkAt(quint16 port) const
{
    if (!QDir(dir.path()).mkpath(settingsFolder))
        return false;
    QSettings ini(dir.filePath(settingsFolder + QStringLiteral("/user.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("config/IP"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("config/PORT"), QString::number(port));
    // Writes now, so that status() covers the write too.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool TemporaryWorkDir::isCurrent() const
{
    // Canonical paths match even when the temporary path contains a symbolic link.
    return dir.isValid()
           && QFileInfo(QDir::currentPath()).canonicalFilePath()
                  == QFileInfo(dir.path()).canonicalFilePath();
}
