#ifndef COPYMENU_H
#define COPYMENU_H

// The copy menu of a channel page: one action per target, on the page's copy
// button. A triggered action sends the device's copy command; the device's
// confirmation makes the main window copy the record.

#include <QByteArray>
#include <QObject>
#include <QVector>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

class CopyMenu : public QObject
{
    Q_OBJECT

public:
    // count actions, captioned with text (QLabel context) and the numbers
    // 1..count; action i copies onto target i. The menu belongs to the page,
    // and its triggered(QAction*) goes to the page's member.
    CopyMenu(QToolButton *button, int count, const char *text, QWidget *page,
             const char *member);

    // A new menu in the current language takes the old one's place.
    void rebuild();
    // The target on screen is never offered: its action is disabled, the one
    // shown before enabled again. -1 or a number without an action: none.
    void setShown(int target);
    // Starts a copy for an action of the current menu; any other action, or
    // a disabled one, does nothing.
    void start(QAction *action);

signals:
    // Emitted with false just before the copy command.
    void interfaceEnabled(bool enabled);
    void CommunicationWrite(QByteArray pattern, QByteArray frame);

private:
    QToolButton *button;
    const int count;
    const char *const text;
    QWidget *const page;
    const char *const member;
    QMenu *menu = nullptr;
    QVector<QAction *> actions;
    int shown = -1;
};

#endif // COPYMENU_H
