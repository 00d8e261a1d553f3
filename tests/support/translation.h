#ifndef TRANSLATION_H
#define TRANSLATION_H

#include <QString>
#include <QTranslator>

// The compiled translations the program carries in its resources.
inline const QString EnglishQm = QStringLiteral(":/translations/translations/en.qm");
inline const QString ChineseQm = QStringLiteral(":/translations/translations/ch.qm");

// A compiled translation installed into the application while this lives, or
// until remove(). Installing it posts the language change to every window.
class InstalledTranslation
{
public:
    explicit InstalledTranslation(const QString &qmFile);
    ~InstalledTranslation();
    InstalledTranslation(const InstalledTranslation &) = delete;
    InstalledTranslation &operator=(const InstalledTranslation &) = delete;

    bool isInstalled() const { return installed; }   // false when the file did not load
    void remove();

private:
    QTranslator translator;
    bool installed = false;
};

// Sends the language change straight to one widget tree, as the application
// does to each window once the translators changed.
void sendLanguageChange(QObject *receiver);

#endif // TRANSLATION_H
