#ifndef REPLYFIXTURE_H
#define REPLYFIXTURE_H

// What the reply-dispatcher tests share: the parts of the real main window the
// dispatcher drives, found in its widget tree, and the fixtures of every area.

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

#include "commandframe.h"
#include "mainview.h"
#include "mainwindow.h"
#include "mixermodel.h"
#include "modalanswerer.h"
#include "presetimage.h"
#include "selectview.h"
#include "workdir.h"

#include <cstring>

// The frames a spy on a window's CommunicationWrite saw, in order: what the
// window sent to the link, however often a busy machine let the link send a
// frame to the device.
inline QList<QByteArray> framesSent(const QSignalSpy &writes)
{
    QList<QByteArray> frames;
    for (const QList<QVariant> &args : writes)
        frames << args.at(1).toByteArray();
    return frames;
}

// How many dump requests the window wrote, by a spy on its CommunicationWrite.
inline int dumpRequestsWritten(const QSignalSpy &writes)
{
    return framesSent(writes).count(
        makeFrame(ParamType::SystemCommand, SystemCommand::DumpRequest, SystemCommand::DumpArg));
}

// Whether the window's last dump request was followed by its
// synchronisation: no reading of the state is under way.
inline bool readingEnded(const QSignalSpy &writes)
{
    const QList<QByteArray> sent = framesSent(writes);
    return sent.lastIndexOf(makeFrame(ParamType::SystemCommand, SystemCommand::DumpRequest,
                                      SystemCommand::DumpArg))
           < sent.lastIndexOf(makeFrame(ParamType::SystemCommand, SystemCommand::SyncDone,
                                        SystemCommand::SyncArg));
}

// The state of a mixer: every value in range (the program's start values),
// input 0's fader at `fader`. It passes through the model, which it leaves
// at the start values: make it before the window reads any state.
inline QByteArray mixerStateWithFader(int fader)
{
    setModelStartValues();
    inputChannels[0][InputChannelData::fader] = fader;
    const QByteArray dump = serialiseDeviceDump();
    setModelStartValues();
    return dump;
}

// Both effect records and the foot switch, to see that no report reached them.
struct EffectSnapshot
{
    EffectSnapshot() : foot(footSwitch) { memcpy(fx, effectChannels, sizeof fx); }
    bool operator==(const EffectSnapshot &o) const
    {
        return foot == o.foot && !memcmp(fx, o.fx, sizeof fx);
    }
    EffectChannelData fx[EffectRecordCount];
    int foot;
};

// The dispatcher's targets inside a real main window.
struct WindowParts
{
    explicit WindowParts(MainWindow &w)
        : window(w),
          mainView(w.findChild<MainView *>()),
          selectView(w.findChild<SelectView *>()),
          watchdog(w.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly)),
          linkIcon(w.statusBar()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
    {
    }
    bool complete() const { return mainView && selectView && watchdog && linkIcon; }

    // The left and right meter of a page, as the first (0-90) segment shows it.
    static QPair<int, int> meters(QWidget *page)
    {
        return {page->findChild<QProgressBar *>("progressBar_L1")->value(),
                page->findChild<QProgressBar *>("progressBar_R1")->value()};
    }
    // The all-channels page's fader of channel ch (0-8).
    int shownFader(int ch) const
    {
        return selectView->findChild<QSlider *>(QString("horizontalSlider_CH%1").arg(ch + 1))
            ->value();
    }

    MainWindow &window;
    MainView *mainView;
    SelectView *selectView;
    QTimer *watchdog;
    QLabel *linkIcon;
};

#endif // REPLYFIXTURE_H
