#ifndef PAGEHARNESS_H
#define PAGEHARNESS_H

// The parameter page with its six channel pages and the one EQ graph, as the
// program builds them, for tests of the channel pages: the model at its start
// values, every (reply pattern, frame) pair the pages send recorded in order.

#include "chartview.h"
#include "commandframe.h"
#include "mainview.h"
#include "mixermodel.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <iterator>

using SentFrame = QPair<QByteArray, QByteArray>;   // reply pattern, frame

// A frame given as the hex bytes that follow the frame header.
inline QByteArray frameOf(const char *hexAfterHeader)
{
    return QByteArray(reinterpret_cast<const char *>(FrameHeader), FrameHeaderSize)
        + QByteArray::fromHex(hexAfterHeader);
}

// One drag step of a graph handle, as the graph reports it.
inline GEQ_Param dragStep(int handle, int hz, float gain = 0.0f, float q = 1.0f)
{
    GEQ_Param p;
    p.gain = gain;
    p.q = q;
    p.handleFreq = qint32((quint32(handle) << 16) | quint32(hz & 0xFFFF));
    return p;
}

// The model as the program starts: every field zero, then the start values.
// Built before the pages, which may mark fields of their own at construction.
struct FreshModel
{
    FreshModel()
    {
        for (InputChannelData &r : inputChannels)
            std::fill(std::begin(r.field), std::end(r.field), 0);
        for (EffectChannelData &r : effectChannels) {
            std::fill(std::begin(r.field), std::end(r.field), 0);
            std::fill(std::begin(r.params.bytes), std::end(r.params.bytes), 0);
        }
        for (OutputChannelData &r : outputChannels)
            std::fill(std::begin(r.field), std::end(r.field), 0);
        setModelStartValues();
        currentChannel = -1;
        copyTargetChannel = -1;
    }
};

class PageHarness
{
    FreshModel freshModel;

public:
    PageHarness()
    {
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
    // A page by its class name.
    QWidget *page(const char *className) const
    {
        for (QWidget *w : view.findChildren<QWidget *>()) {
            if (qstrcmp(w->metaObject()->className(), className) == 0)
                return w;
        }
        return nullptr;
    }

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
