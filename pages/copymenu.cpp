#include "copymenu.h"

#include "commandframe.h"
#include "mixermodel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

CopyMenu::CopyMenu(QToolButton *button, int count, const char *text, QWidget *page,
                   const char *member)
    : QObject(page), button(button), count(count), text(text), page(page), member(member)
{
    rebuild();
}

void CopyMenu::rebuild()
{
    // The old menu goes with its actions, so none of them can start a copy.
    delete menu;
    actions.clear();
    menu = new QMenu(page);
    for (int k = 1; k <= count; ++k)
        actions.append(menu->addAction(QLabel::tr(text).arg(k)));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    connect(menu, SIGNAL(triggered(QAction*)), page, member);
    if (shown >= 0 && shown < actions.size())
        actions[shown]->setEnabled(false);
}

void CopyMenu::setShown(int target)
{
    if (shown >= 0 && shown < actions.size())
        actions[shown]->setEnabled(true);
    shown = target;
    if (shown >= 0 && shown < actions.size())
        actions[shown]->setEnabled(false);
}

void CopyMenu::start(QAction *action)
{
    const int target = actions.indexOf(action);
    if (target < 0 || !action->isEnabled())
        return;
    // The source is the parameter page's channel. A combination the device
    // has no copy for sends nothing and leaves the window unlocked.
    const QByteArray frame = makeFrame(ParamType::SystemCommand, SystemCommand::CopyChannel, target);
    if (frame.isEmpty())
        return;
    // The main window records the source when it locks, before the command.
    emit interfaceEnabled(false);
    copyTargetChannel = target;
    emit CommunicationWrite(makeReplyPattern(SystemCommand::CopyChannel, ParamType::SystemCommand,
                                             target), frame);
}
