// The user edits while the program reads the mixer's state, in the real main
// window against the fake mixer over 127.0.0.1 (which keeps the frames it
// gets, as the mixer does), with the program's own 200 ms polls: the mixer
// asks to be read again, and the user moves input 1's fader, clicks its
// mute or sets its second EQ band's gain at a moment 0, 20, 40 ... ms after
// the request. For each kind of edit: at how many moments the page, the
// model and the mixer disagree once the reading is over, and how long from
// the edit to the reading's end (the synchronisation reaching the mixer;
// nothing when the edit came after it).
//   bench_edits [lastMs] [stepMs]   (default 1000 and 20)

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSlider>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

#include "benchapplication.h"
#include "ch340ports.h"
#include "commandframe.h"
#include "fakemixer.h"
#include "inputview.h"
#include "mainwindow.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "selectview.h"
#include "spinuntil.h"
#include "workdir.h"

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);
    QTextStream out(stdout);
    const int lastMs = argc > 1 ? qMax(0, QString(argv[1]).toInt()) : 1000;
    const int stepMs = argc > 2 ? qMax(1, QString(argv[2]).toInt()) : 20;
    setSerialPortSource([] { return QList<SerialPortEntry>(); });

    FakeMixer mixer;
    TemporaryWorkDir dir;
    if (!mixer.listen() || !dir.isValid() || !dir.pointLinkAt(mixer.port())) {
        out << "cannot set up the fake mixer\n";
        return 1;
    }
    setModelStartValues();
    mixer.setDump(serialiseDeviceDump());
    mixer.setLevelFlood(10);   // a running mixer's level reports
    MainWindow window;
    window.show();
    QTimer answerer;   // the boxes are answered as soon as they are seen
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
    answerer.start(1);
    window.findChild<QAction *>(QStringLiteral("action_C"))->trigger();
    const QByteArray syncDone = makeFrame(ParamType::SystemCommand, SystemCommand::SyncDone,
                                          SystemCommand::SyncArg);
    if (!spinUntil([&] { return mixer.frames().contains(syncDone) && window.isEnabled(); }, 30000)) {
        out << "no session\n";
        return 1;
    }

    auto *selectView = window.findChild<SelectView *>();
    auto *inputView = window.findChild<InputView *>();
    QSlider *fader = selectView->findChild<QSlider *>(QStringLiteral("horizontalSlider_CH1"));
    auto *mute = selectView->findChild<QAbstractButton *>(QStringLiteral("toolButton_mute_CH1"));
    QSlider *eqGain = inputView->findChild<QSlider *>(QStringLiteral("horizontalSlider_DB2"));
    InputChannelData &input = inputChannels[0];
    const struct {
        const char *name;
        int field;
        bool parameterPage;
        std::function<void()> edit;
    } edits[] = {
        {"fader", InputChannelData::fader, false, [&] { fader->setValue(fader->value() == 37 ? 38 : 37); }},
        {"mute", InputChannelData::mute, false, [&] { mute->click(); }},
        {"EQ gain", InputChannelData::eqGain1, true,
         [&] { eqGain->setValue(eqGain->value() == 180 ? 170 : 180); }},
    };
    for (const auto &edit : edits) {
        if (edit.parameterPage)
            window.enterInterface(0);
        const int offset = deviceDumpOffsets(&input[edit.field]).first();
        int disagreeing = 0;
        int moments = 0;
        QList<qint64> untilLoad;
        for (int atMs = 0; atMs <= lastMs; atMs += stepMs, ++moments) {
            QElapsedTimer sinceEdit;
            int syncsAtEdit = -1;
            QTimer::singleShot(atMs, Qt::PreciseTimer, &window, [&] {
                edit.edit();
                sinceEdit.start();
                syncsAtEdit = mixer.frames().count(syncDone);
            });
            mixer.sendReply(QByteArrayLiteral("\x7F"));
            // The reading ends with the synchronisation; an edit after it
            // starts none, so 2 s without one is as good.
            bool ended = false;
            spinUntil([&] {
                if (syncsAtEdit < 0)
                    return false;
                ended = mixer.frames().count(syncDone) > syncsAtEdit;
                return ended || sinceEdit.elapsed() > 2000;
            }, 30000);
            if (ended)
                untilLoad.append(sinceEdit.elapsed());
            spinUntil([] { return false; }, 400);   // the page and the mixer settle
            const int mixerValue = quint8(mixer.dump().at(offset));
            const bool shownAgrees = edit.field == InputChannelData::mute
                                     || (edit.parameterPage ? eqGain : fader)->value() == input[edit.field];
            if (input[edit.field] != mixerValue || !shownAgrees)
                ++disagreeing;
        }
        std::sort(untilLoad.begin(), untilLoad.end());
        out << edit.name << ": " << disagreeing << " of " << moments << " moments disagree";
        if (!untilLoad.isEmpty())
            out << "; edit -> end of the reading: median " << untilLoad.at(untilLoad.size() / 2)
                << " ms, max " << untilLoad.last() << " ms";
        out << "\n";
        out.flush();
    }
    return 0;
}
