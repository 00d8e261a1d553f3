/*
 * Wraps a QTranslator so that it is installed at most once and taken out once: the flag makes a
 * second remove(), such as the destructor's, do nothing.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QEvent>

InstalledTranslation::InstalledTranslation(const QString &qmFile)
{
    installed = translator.load(qmFile) && QCoreApplication::installTranslator(&translator);
}

InstalledTranslation::~InstalledTranslation()
{
    remove();
}

void InstalledTranslation::remove()
{
    if (installed)
        QCoreApplication::removeTranslator(&translator);
    installed = false;
}

void sendLanguageChange(QObject *receiver)
{
    // sendEvent() delivers before it returns, so a stack event suffices.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(receiver, &change);
}
