/*
 * Reads the stored language index and maps an index to its translation file; "1x" does not parse
 * and counts as Chinese, while 7 parses and gives no file.
 */
#include "language.h"

#include "settings.h"

int storedLanguageIndex()
{
    QString text;
    readConfig(settingsFilePath, QStringLiteral("language"), text);
    bool ok = false;
    const int index = text.toInt(&ok, 10);
    return ok ? index : ChineseLanguage;
}

QString translationFile(int languageIndex)
{
    switch (languageIndex) {
    case ChineseLanguage:
        return QStringLiteral(":/translations/translations/ch.qm");
    case EnglishLanguage:
        return QStringLiteral(":/translations/translations/en.qm");
    default:
        return QString();
    }
}
