#include "settings.h"

#include <QFileInfo>
#include <QSettings>

const QString settingsFilePath = QStringLiteral("./translations/user.ini");
const QString defaultDeviceIp = QStringLiteral("192.168.1.100");
const QString defaultDevicePort = QStringLiteral("8080");

static const QString configGroup = QStringLiteral("config/");

// Only a regular file (or none yet) is settings: opening a FIFO or a device
// would block the program, and writing would replace it with a file.
static bool isSettingsFile(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

bool readConfig(const QString &path, const QString &key, QString &value)
{
    value.clear();
    if (path.isEmpty() || key.isEmpty())
        return false;
    if (!isSettingsFile(path))
        return true;   // read as a missing file
    QSettings settings(path, QSettings::IniFormat);
    value = settings.value(configGroup + key).toString();
    return true;
}

bool writeConfig(const QString &path, const QString &key, const QString &value)
{
    if (path.isEmpty() || key.isEmpty() || !isSettingsFile(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(configGroup + key, value);
    settings.sync();   // in the file when we return, for a program started right after
    return true;
}
