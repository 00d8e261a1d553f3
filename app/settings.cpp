#include "settings.h"

#include <QSettings>

const QString settingsFilePath = QStringLiteral("./translations/user.ini");
const QString defaultDeviceIp = QStringLiteral("192.168.1.100");
const QString defaultDevicePort = QStringLiteral("8080");

static const QString configGroup = QStringLiteral("config/");

bool readConfig(const QString &path, const QString &key, QString &value)
{
    value.clear();
    if (path.isEmpty() || key.isEmpty())
        return false;
    QSettings settings(path, QSettings::IniFormat);
    value = settings.value(configGroup + key).toString();
    return true;
}

bool writeConfig(const QString &path, const QString &key, const QString &value)
{
    if (path.isEmpty() || key.isEmpty())
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(configGroup + key, value);
    settings.sync();   // in the file when we return, for a program started right after
    return true;
}
