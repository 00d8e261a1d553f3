#include "formbuilder.h"

#include "channelpage.h"

#include <QEvent>
#include <QPixmap>
#include <QStackedLayout>
#include <QWidget>
#include <QWindow>

FormBuilder::FormBuilder(QWidget *host, const QList<ChannelPage *> &pages)
    : QObject(host), window(host->window())
{
    // The host first: the pages then find their place laid out.
    steps << ready(host);
    for (ChannelPage *page : pages)
        steps << build(page) << ready(page);
    turns.setInterval(0);
    connect(&turns, &QTimer::timeout, this, &FormBuilder::nextStep);
    window->installEventFilter(this);
}

bool FormBuilder::eventFilter(QObject *watched, QEvent *event)
{
    // The native window exists once the window is shown; its first expose
    // paints the window, and the first turn comes after that paint.
    if (watched == window && event->type() == QEvent::Show && window->windowHandle()) {
        window->removeEventFilter(this);
        window->windowHandle()->installEventFilter(this);
    } else if (watched == window->windowHandle() && event->type() == QEvent::Expose
               && window->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        turns.start();
    }
    return false;
}

FormBuilder::Step FormBuilder::build(ChannelPage *page)
{
    return [page] {
        if (page->hasForm())
            return false;
        page->ensureForm();
        return true;
    };
}

FormBuilder::Step FormBuilder::ready(QWidget *page)
{
    return [page] {
        QWidget *place = page->parentWidget();
        auto *stack = qobject_cast<QStackedLayout *>(place ? place->layout() : nullptr);
        if (!stack || page->isVisible())
            return false;   // not waiting in a stack
        // Where the stack will show it.
        page->setGeometry(place->contentsRect().marginsRemoved(stack->contentsMargins()));
        QPixmap picture(page->size());
        page->render(&picture);
        return true;
    };
}

void FormBuilder::nextStep()
{
    while (!steps.isEmpty()) {
        if (steps.takeFirst()())
            return;
    }
    turns.stop();
}
