#ifndef DEVICESESSION_H
#define DEVICESESSION_H

// The real main window talking to the fake mixer over 127.0.0.1, from a
// temporary working directory whose settings point the link there, with the
// modal boxes it raises answered and recorded.

#include "commandframe.h"
#include "fakemixer.h"
#include "handframes.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "workdir.h"

#include <QAction>
#include <QTest>

#include <memory>

class DeviceSession
{
public:
    static constexpr int LinkTimeoutMs = 10000;   // the main window's own watchdog
    // The link's polls in that time, on a machine that keeps pace.
    static constexpr int LinkTimeoutPolls = LinkTimeoutMs / 200;

    DeviceSession()
    {
        if (mixer.listen() && workDir.isValid() && workDir.pointLinkAt(mixer.port()))
            window = std::make_unique<MainWindow>();
    }
    ~DeviceSession() { window.reset(); }   // ends the link thread while its peer lives
    DeviceSession(const DeviceSession &) = delete;
    DeviceSession &operator=(const DeviceSession &) = delete;

    bool isValid() const { return window != nullptr; }

    // A named widget or action of the window; a test without it cannot go on.
    template<typename T> T *find(const char *name) const
    {
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    void trigger(const char *action) const { find<QAction>(action)->trigger(); }

    // Connects from the device menu and waits for the session to be set up:
    // hello, state dump, synchronisation done. The boxes it raised are forgotten.
    bool connectDevice()
    {
        const QByteArray syncDone = makeFrame(ParamType::SystemCommand, SystemCommand::SyncDone,
                                              SystemCommand::SyncArg);
        trigger("action_C");
        const bool done = QTest::qWaitFor([&] { return mixer.frames().contains(syncDone); },
                                          LinkTimeoutMs);
        boxes.clear();
        return done;
    }

    // A frame that no page sends (the main fader at 171), for sendMarker.
    static QByteArray markerFrame() { return handParamFrame(0x0F, 0x01, 0xAB); }

    // Sends markerFrame through the window's own link and waits until the
    // device got it. The link sends frames in the order it was given them,
    // so every frame the program emitted before has reached the device by
    // then: what a test that nothing was sent compares with.
    bool sendMarker()
    {
        const int since = mixer.frameCount();
        const QByteArray marker = markerFrame();
        emit window->CommunicationWrite(handParamPattern(marker), marker);
        return QTest::qWaitFor([&] { return mixer.frames().mid(since).contains(marker); },
                               LinkTimeoutMs);
    }

    FakeMixer mixer;
    TemporaryWorkDir workDir;
    std::unique_ptr<MainWindow> window;
    ModalAnswerer boxes;
};

#endif // DEVICESESSION_H
