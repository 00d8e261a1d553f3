// libFuzzer target: arbitrary device reads, split arbitrarily, go through the
// reply parser; every completed dump and every 934/968-byte window of the
// input goes through the dump and preset codecs.
//
// Input: a sequence of reads, each a 2-byte little-endian length followed by
// that many bytes (cut short at the end of the input).

#include "devicereplies.h"
#include "mixermodel.h"
#include "presetimage.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void check(bool ok)
{
    if (!ok)
        abort();
}

// Serialising, parsing what was serialised and serialising again must agree.
void checkImageRoundTrip()
{
    const QByteArray image = serialiseModel();
    check(image.size() == PresetImageSize);
    parsePresetImage(image);
    check(serialiseModel() == image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool started = [] {
        qInstallMessageHandler(quiet);
        setModelStartValues();
        return true;
    }();
    Q_UNUSED(started);

    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     int(size));
    // The codecs take any length and change nothing unless it is theirs.
    parsePresetImage(input);
    parseDeviceDump(input);

    DeviceReplies parser;
    size_t pos = 0;
    while (pos < size) {
        size_t len = data[pos];
        if (pos + 1 < size)
            len |= size_t(data[pos + 1]) << 8;
        pos += 2;
        len = qMin(len, size - qMin(pos, size));
        const QByteArray read(reinterpret_cast<const char *>(data) + pos, int(len));
        pos += len;

        for (const ReplyEvent &e : parser.parse(read)) {
            switch (e.kind) {
            case ReplyEvent::DumpComplete:
                check(e.data.size() == DeviceDumpSize);
                parseDeviceDump(e.data);
                checkImageRoundTrip();
                break;
            case ReplyEvent::LevelReport:
                check(e.left >= 0 && e.left <= 255 && e.right >= 0 && e.right <= 255);
                break;
            case ReplyEvent::EqReset:
                check(e.channel >= 0 && e.channel < ChannelCount);
                break;
            case ReplyEvent::EffectChanged:
            case ReplyEvent::EffectStored:
                check(e.channel == FirstEffectChannel || e.channel == FirstEffectChannel + 1);
                break;
            case ReplyEvent::PresetAccepted:
                if (read.size() >= PresetImageSize)
                    parsePresetImage(read.left(PresetImageSize));
                break;
            default:
                break;
            }
        }
        check(parser.collectedSize() < DeviceDumpSize);
        check(parser.collecting() || parser.collectedSize() == 0);
    }
    return 0;
}
