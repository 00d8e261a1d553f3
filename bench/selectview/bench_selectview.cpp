// The all-channels page after a state dump, shown at 1050 x 700: the refresh
// from the model and the drawing it causes, for a dump that changes no switch
// (as most dumps of a running mixer) and for one that changes every switch,
// and a full repaint of the page. Prints the medians of many runs.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "benchapplication.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "selectview.h"

namespace {

constexpr int kRuns = 200;

// Median time of step(i) in ms; before(i), if given, runs untimed ahead of each step.
double medianMs(const std::function<void(int)> &step,
                const std::function<void(int)> &before = nullptr)
{
    std::vector<qint64> ns;
    ns.reserve(kRuns);
    QElapsedTimer timer;
    for (int i = 0; i < kRuns; ++i) {
        if (before)
            before(i);
        timer.start();
        step(i);
        ns.push_back(timer.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1.0e6;
}

// Every switch the page shows as a look: mute, PFL, 48 V and L/R assignment.
void toggleEverySwitch()
{
    for (int ch = 0; ch < ChannelCount; ++ch) {
        muteField(ch) = toggledSwitch(muteField(ch));
        pflField(ch) = toggledSwitch(pflField(ch));
    }
    for (int ch = 0; ch < InputRecordCount; ++ch) {
        for (int f : {InputChannelData::phantom48V, InputChannelData::assignL, InputChannelData::assignR})
            inputChannels[ch][f] = toggledSwitch(inputChannels[ch][f]);
    }
    for (int aux = 0; aux < 4; ++aux) {
        for (int f : {OutputChannelData::assignL, OutputChannelData::assignR})
            outputChannels[aux][f] = toggledSwitch(outputChannels[aux][f]);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);

    setModelStartValues();
    SelectView page;
    page.resize(1050, 700);
    page.refreshAll();
    page.show();
    QApplication::processEvents();

    // A dump of the state the page shows: nothing to change but the values.
    QByteArray dump(DeviceDumpSize, '\0');
    parseDeviceDump(dump);
    page.refreshAll();
    QApplication::processEvents();

    const auto refreshFromDump = [&](int) {
        parseDeviceDump(dump);
        page.refreshAll();
    };
    const auto refreshChanged = [&](int) {
        toggleEverySwitch();
        page.refreshAll();
    };
    // What the window draws after a refresh: the paint events of what changed.
    const auto drawPending = [](int) { QApplication::processEvents(); };
    const auto repaintAll = [&](int) { page.repaint(); };

    const double steady = medianMs(refreshFromDump);
    const double steadyDrawn = medianMs(drawPending, refreshFromDump);
    const double repaint = medianMs(repaintAll, refreshFromDump);
    const double changed = medianMs([&](int) { page.refreshAll(); }, [](int) { toggleEverySwitch(); });
    const double changedDrawn = medianMs(drawPending, refreshChanged);

    std::printf("All-channels page 1050 x 700, %s platform, median of %d runs\n",
                qPrintable(QGuiApplication::platformName()), kRuns);
    std::printf("  dump -> page refreshed, no switch changed:   %7.3f ms (goal <= 1 ms)\n", steady);
    std::printf("    the drawing that follows it:               %7.3f ms\n", steadyDrawn);
    std::printf("  full repaint of the page:                    %7.3f ms (goal <= 6 ms)\n", repaint);
    std::printf("  refresh with every switch look changed:      %7.3f ms\n", changed);
    std::printf("    the drawing that follows it:               %7.3f ms\n", changedDrawn);
    return steady <= 1 && repaint <= 6 ? 0 : 1;
}
