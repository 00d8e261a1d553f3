// Times the EQ graph at 1000 × 300 with 13 bands and both cut filters:
// a full repaint and one drag step (mouse event to valueChange).
// Usage: bench_eqgraph [picture.png]  (optionally saves what the graph shows)

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "chartview.h"

namespace {

constexpr int kRuns = 300;

double medianMs(const std::function<void(int)> &step)
{
    std::vector<qint64> ns;
    ns.reserve(kRuns);
    QElapsedTimer timer;
    for (int i = 0; i < kRuns; ++i) {
        timer.start();
        step(i);
        ns.push_back(timer.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1.0e6;
}

EqCurveParams thirteenBands()
{
    // The output pages' default band frequencies, with some gain on every band.
    static const float freqs[13] = {40, 63, 100, 160, 250, 400, 629, 1001, 1600, 2500, 4000, 6300, 10000};
    EqCurveParams p;
    for (int b = 0; b < 13; ++b) {
        p.freq[b] = freqs[b];
        p.gain[b] = (b % 2 ? -4.0f : 5.0f) + b * 0.3f;
        p.q[b] = 1.4f;
    }
    p.hpfFreq = 60;
    p.hpfType = 4;
    p.lpfFreq = 14000;
    p.lpfType = 6;
    p.bandCount = 13;
    return p;
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    Chartview view(nullptr);
    view.resize(1000, 300);
    view.show();
    QApplication::processEvents();
    const EqCurveParams params = thirteenBands();
    view.setCutHandlesEnabled(true);
    view.setUpdatesActive(false);
    view.setParams(params);
    view.setHpfType(params.hpfType);
    view.setLpfType(params.lpfType);
    view.setUpdatesActive(true);

    // Full redraw, curves cached (e.g. bypass toggled).
    // Each step ends with the paint that shows it (the graph composes its
    // picture when it paints).
    const double fullCached = medianMs([&](int i) {
        view.setBypass(i % 2);
        view.repaint();
    });
    view.setBypass(false);

    // Full redraw with every band changed (a new channel loaded).
    const double fullNew = medianMs([&](int i) {
        EqCurveParams p = params;
        for (int b = 0; b < 13; ++b)
            p.gain[b] += (i % 2) ? 0.5f : -0.5f;
        view.setParams(p);
        view.repaint();
    });
    view.setParams(params);

    // Drag steps on band 8: left drags alternate between two points.
    const EqAxis axis = EqAxis::forSize(1000, 300);
    const QPoint handle(int(axis.freqToXExact(int(params.freq[7]))), int(axis.dbToY(params.gain[7])));
    int emitted = 0;
    QObject::connect(&view, &Chartview::valueChange, [&emitted](GEQ_Param) { ++emitted; });
    sendMouse(&view, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    const double drag = medianMs([&](int i) {
        sendMouse(&view, QEvent::MouseMove, handle + QPoint(i % 2 ? 12 : -12, i % 2 ? 5 : -5),
                  Qt::NoButton, Qt::LeftButton);
        view.repaint();
    });
    const bool dragOk = emitted == kRuns;
    if (argc > 1)
        view.grab().save(QString::fromLocal8Bit(argv[1]));
    sendMouse(&view, QEvent::MouseButtonRelease, handle, Qt::LeftButton, Qt::NoButton);

    std::printf("EQ graph 1000x300, 13 bands, both cut filters, median of %d runs\n", kRuns);
    std::printf("  full repaint, curves cached:    %.3f ms (goal < 2 ms)\n", fullCached);
    std::printf("  full repaint, all bands new:    %.3f ms (goal < 2 ms)\n", fullNew);
    std::printf("  drag step, mouse to valueChange and repaint: %.3f ms%s\n", drag,
                dragOk ? "" : " (signal missing!)");
    return dragOk ? 0 : 1;
}
