// Prints the time per call of the frame builder and the preset codec, as the
// median over many rounds. Debug output is discarded while measuring.

#include "commandframe.h"
#include "mixermodel.h"
#include "presetimage.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

void discard(QtMsgType, const QMessageLogContext &, const QString &) {}

// Storing each result's size in a volatile keeps the compiler from dropping the store, so the
// result stays in use.
volatile int sink;

// Times whole rounds and divides by the calls in each, which spreads the cost of reading the
// clock. With 101 rounds the median is entry 50 of the sorted averages, so a few disturbed rounds
// do not shift it. Both counts must be above zero.
template <typename F>
double medianNs(F call, int callsPerRound, int rounds = 101)
{
    QVector<double> perCall;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < callsPerRound; ++i)
            call(i);
        const auto end = std::chrono::steady_clock::now();
        perCall.append(std::chrono::duration<double, std::nano>(end - start).count() / callsPerRound);
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[perCall.size() / 2];
}

} // namespace

int main()
{
    // Installed before the model is touched; debug text is still formatted and timed, just not
    // printed.
    qInstallMessageHandler(discard);
    setModelStartValues();
    const QByteArray image = serialiseModel();
    // At most 840 bytes of the image, then 128 bytes of value 1: 968 in total when the image is
    // long enough.
    const QByteArray dump = image.left(840) + QByteArray(128, '\x01');

    const int frameTypes[][3] = {{2, 3, -1}, {9, 12, -1}, {3, 0, 1}, {7, 15, -1}, {24, 9, 2}, {32, 10, 21}};
    const double frame = medianNs([&](int i) {
        const auto &t = frameTypes[i % 6];
        // The modulus must match the row count of frameTypes; i = 7 picks row 1, {9, 12, -1}.
        sink = makeFrame(t[0], t[1], t[2]).size();
    }, 10000);
    const double pattern = medianNs([&](int i) {
        const auto &t = frameTypes[i % 6];
        // The first two arguments are swapped compared with makeFrame.
        sink = makeReplyPattern(t[1], t[0], t[2]).size();
    }, 10000);
    const double serialise = medianNs([](int) { sink = serialiseModel().size(); }, 200);
    const double preset = medianNs([&](int) { parsePresetImage(image); }, 200);
    const double device = medianNs([&](int) { parseDeviceDump(dump); }, 1000);

    std::printf("makeFrame          %10.0f ns/call\n", frame);
    std::printf("makeReplyPattern   %10.0f ns/call\n", pattern);
    std::printf("serialiseModel     %10.0f ns/call (debug lines discarded)\n", serialise);
    std::printf("parsePresetImage   %10.0f ns/call (debug lines discarded)\n", preset);
    std::printf("parseDeviceDump    %10.0f ns/call\n", device);
    return 0;
}
