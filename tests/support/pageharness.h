#ifndef PAGEHARNESS_H
#define PAGEHARNESS_H

// The parameter page with its six channel pages and the one EQ graph, as the
// program builds them, for tests of the channel pages: the model at its start
// values, every (reply pattern, frame) pair the pages send recorded in order.

#include "chartview.h"
#include "mainview.h"
#include "mixermodel.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSignalSpy>
#include <QTest>

using SentFrame = QPair<QByteArray, QByteArray>;   // reply pattern, frame

class PageHarness
{
public:
    PageHarness()
    {
        setModelStartValues();
        currentChannel = -1;
        copyTargetChannel = -1;
        view.resize(1200, 700);
        chart = view.findChild<Chartview *>(QStringLiteral("widget_EQ_View"));
    }

    // Shows the window and makes it really active: focus-ruled controls need it.
    bool activate()
    {
        view.show();
        view.activateWindow();
        return QTest::qWaitForWindowActive(&view);
    }

    // The page class T of the parameter page.
    template<typename T> T *page() const { return view.findChild<T *>(); }

    // A widget of a page by its object name; fails the test when missing.
    template<typename W> W *widget(const QWidget *page, const char *name) const
    {
        W *w = page->findChild<W *>(QLatin1String(name));
        if (!w)
            qWarning("no %s", name);
        return w;
    }

    // What the pages sent since the last call.
    QList<SentFrame> takeFrames()
    {
        QList<SentFrame> sent;
        for (const QList<QVariant> &args : qAsConst(spy))
            sent.append({args.at(0).toByteArray(), args.at(1).toByteArray()});
        spy.clear();
        return sent;
    }

    MainView view;
    Chartview *chart = nullptr;
    QSignalSpy spy{&view, &MainView::CommunicationWrite};
};

#endif // PAGEHARNESS_H
