#ifndef SETTINGS_H
#define SETTINGS_H

#include <QString>

// The settings file the program keeps between runs, relative to the working directory.
extern const QString settingsFilePath;        // "./translations/user.ini"
extern const QString defaultDeviceIp;         // the mixer's factory address
extern const QString defaultDevicePort;       // "8080"

// Reads "config/<key>" into value (empty when missing). Anything at the path
// that is not a regular file reads as a missing file. False, reading nothing,
// when the path or the key is empty.
bool readConfig(const QString &path, const QString &key, QString &value);

// Stores value under "config/<key>" and flushes the file before returning.
// False, writing nothing, when the path or the key is empty or something other
// than a regular file is at the path.
bool writeConfig(const QString &path, const QString &key, const QString &value);

#endif // SETTINGS_H
