#ifndef FORMBUILDER_H
#define FORMBUILDER_H

// Readies the channel pages for their first show while the program idles.
// Building every form at start-up would make start-up several times as long,
// and building one when its page is first opened makes that open slow. So
// once the window has been painted for the first time, one piece of work is
// done per turn of the event loop: a page's form is built, or a hidden page
// is laid out where its stack will show it and painted once off screen, which
// readies the layouts, style rules and glyphs its first show needs. The
// parameter page itself is readied too while it waits behind the
// all-channels page. A page opened before its turn builds its form at once
// (ChannelPage::setChannel).

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class ChannelPage;
class QWidget;

class FormBuilder : public QObject
{
    Q_OBJECT

public:
    // host: the page that shows the channel pages; pages: those pages in the
    // order their forms are built. Starts when the host's window is first
    // exposed; a child of host.
    FormBuilder(QWidget *host, const QList<ChannelPage *> &pages);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One piece of work; false when there was nothing left to do.
    using Step = std::function<bool()>;
    static Step build(ChannelPage *page);
    static Step ready(QWidget *page);
    void nextStep();

    QWidget *window;
    QList<Step> steps;
    QTimer turns;
};

#endif // FORMBUILDER_H
