// libFuzzer target: arbitrary device reads, split arbitrarily, go through
// both readers of device bytes, the link's (reply heads for its
// acknowledgements) and the reply dispatcher's, which must stay in step;
// every completed dump and every 934/968-byte window of the input goes
// through the dump and preset codecs and the preset range check.
//
// Input: a sequence of reads, each a 2-byte little-endian length followed by
// that many bytes (cut short at the end of the input). A length with its top
// bit set is a read after which the line went quiet: the link drops a reply
// cut short, and so does the dispatcher.

#include "devicereplies.h"
#include "mixermodel.h"
#include "presetimage.h"
#include "replyreader.h"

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
    check(presetImageFieldOutOfRange(input) != -1 || input.size() == PresetImageSize);

    DeviceReplies parser;
    ReplyReader linkReader;
    size_t pos = 0;
    while (pos < size) {
        size_t len = data[pos];
        if (pos + 1 < size)
            len |= size_t(data[pos + 1]) << 8;
        pos += 2;
        const bool quietAfter = len & 0x8000;
        len &= 0x7FFF;
        len = qMin(len, size - qMin(pos, size));
        const QByteArray read(reinterpret_cast<const char *>(data) + pos, int(len));
        pos += len;

        QVector<QByteArray> heads;
        linkReader.read(read, nullptr, &heads);
        for (const QByteArray &head : heads) {
            check(head.size() >= 3 && head.size() <= ReplyHeadSize
                  && head.startsWith(QByteArray::fromRawData(ReplyPrefix, 2)));
        }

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
        // Both readers hold the same reply cut short, never more than the
        // longest reply less a byte.
        check(parser.pendingSize() == linkReader.tailSize());
        check(parser.pendingSize() < 4 + DeviceDumpSize);
        if (quietAfter) {
            linkReader.dropTail();
            parser.reset();
        }
    }

    // Once the line went quiet, the next reply is seen by both readers.
    linkReader.dropTail();
    parser.reset();
    const QByteArray hello("\x65\x82\x30\x7F", 4);
    QVector<QByteArray> heads;
    linkReader.read(hello, nullptr, &heads);
    check(heads.size() == 1 && heads.first() == hello);
    const QVector<ReplyEvent> events = parser.parse(hello);
    check(events.size() == 1 && events.first().kind == ReplyEvent::Hello);
    return 0;
}
