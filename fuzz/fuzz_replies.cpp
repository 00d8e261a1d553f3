// libFuzzer target: arbitrary device reads, split arbitrarily and spread over
// time, go through the one reader of device bytes (the link's: heads for its
// acknowledgements, whole replies for the dispatcher) and the dispatcher's
// handling of those replies; every completed dump and every 934/968-byte
// window of the input goes through the dump and preset codecs and the preset
// range check.
//
// Input: a sequence of reads, each a 2-byte little-endian length, a byte of
// milliseconds since the read before (times 16: up to 4 s), then that many
// bytes (cut short at the end of the input). A length of zero is a poll that
// read nothing.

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

// What the reader passes on is whole replies and nothing else, with no two
// level reports in a row.
void checkWholeReplies(const QByteArray &replies)
{
    int covered = 0;
    bool lastWasLevel = false;
    ReplyReader::forEachReply(replies, [&](const char *reply, const ReplyRow &row) {
        check(reply == replies.constData() + covered);
        const bool level = replyMeaning(row) == ReplyMeaning::LevelReport;
        check(!(level && lastWasLevel));
        lastWasLevel = level;
        covered += replyLength(row);
        return true;
    });
    check(covered == replies.size());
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

    ReplyReader reader;
    qint64 now = 0;
    size_t pos = 0;
    while (pos + 3 <= size) {
        size_t len = data[pos] | size_t(data[pos + 1]) << 8;
        now += qint64(data[pos + 2]) * 16;
        pos += 3;
        len = qMin(len, size - pos);
        const QByteArray read(reinterpret_cast<const char *>(data) + pos, int(len));
        pos += len;

        QVector<QByteArray> heads;
        const QByteArray replies = reader.read(read, now, &heads);
        for (const QByteArray &head : heads) {
            check(head.size() >= 3 && head.size() <= ReplyHeadSize
                  && head.startsWith(QByteArray::fromRawData(ReplyPrefix, 2)));
        }
        checkWholeReplies(replies);
        // The reader never holds more than the longest reply less a byte.
        check(reader.pendingSize() < 4 + DeviceDumpSize);

        dispatchReplies(replies, [](const ReplyEvent &e) {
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
                check(isEffectReturnChannel(e.channel));
                break;
            default:
                break;
            }
            return true;
        });
    }

    // Whatever was held, once its time is up the next reply is seen whole.
    reader.read(QByteArray(), now + DumpWaitMs + 1);
    check(reader.pendingSize() == 0);
    const QByteArray hello("\x65\x82\x30\x7F", 4);
    QVector<QByteArray> heads;
    check(reader.read(hello, now + DumpWaitMs + 1, &heads) == hello);
    check(heads.size() == 1 && heads.first() == hello);
    return 0;
}
