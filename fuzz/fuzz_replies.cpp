// libFuzzer target: arbitrary device reads, split arbitrarily and spread over
// time, go through both readers of device bytes: the link check's, and the
// one reader of replies (with what the link learns of replies on their way
// and given up) and the dispatcher's handling of its whole replies. Every
// completed dump goes through the dump reading (which reads on by itself
// whenever a dump differs from the state loaded) and the dump and preset
// codecs, and every 934/968-byte window of the input through the codecs and
// the preset range check.
//
// Input: a sequence of reads, each a 2-byte little-endian length, a byte of
// milliseconds since the read before (times 16: up to 4 s), then that many
// bytes (cut short at the end of the input). A length of zero is a poll that
// read nothing.

#include "devicereplies.h"
#include "dumpreading.h"
#include "linkanswer.h"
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
    LinkAnswerReader linkAnswerReader;
    bool notTheMixer = false;
    DumpReading dumps;
    dumps.start(DumpReading::Connect, 0);
    QByteArray lastDump;
    QByteArray loadedDump;
    qint64 now = 0;
    size_t pos = 0;
    while (pos + 3 <= size) {
        size_t len = data[pos] | size_t(data[pos + 1]) << 8;
        now += qint64(data[pos + 2]) * 16;
        pos += 3;
        len = qMin(len, size - pos);
        const QByteArray read(reinterpret_cast<const char *>(data) + pos, int(len));
        pos += len;

        // The link check's reader: a peer once found to be no mixer stays so,
        // and it never holds more than the start of the longest reply, nor
        // does it keep more of what came before a probe.
        const LinkAnswerReader::Verdict verdict = linkAnswerReader.take(read);
        check(!notTheMixer || verdict == LinkAnswerReader::NotTheMixer);
        notTheMixer = verdict == LinkAnswerReader::NotTheMixer;
        check(linkAnswerReader.pendingSize() < 4 + DeviceDumpSize);
        check(LinkAnswerReader(read).pendingSize() < 4 + DeviceDumpSize);

        QVector<QByteArray> givenUp;
        const QByteArray replies = reader.read(read, now, &givenUp);
        for (const QByteArray &head : givenUp)
            check(!head.isEmpty() && head.size() <= ReplyHeadSize && (head[0] == ReplyPrefix[0] || head[0] == LevelTag[0]));
        checkWholeReplies(replies);
        // The reader never holds more than the longest reply and the bytes
        // after it that may begin a dump's head with its last ones.
        check(reader.pendingSize() < 4 + DeviceDumpSize + 3);
        check(reader.replyUnderWay().size() == qMin(reader.pendingSize(), ReplyHeadSize));

        dispatchReplies(replies, [&](const ReplyEvent &e) {
            switch (e.kind) {
            case ReplyEvent::DumpComplete: {
                check(e.data.size() == DeviceDumpSize);
                // A dump loads only when it is the one before it again; one
                // of the state loaded, while no reading runs, is no news.
                const bool reading = dumps.isPending();
                const DumpReading::Outcome outcome = dumps.take(e.data, now);
                if (outcome == DumpReading::Load) {
                    check(e.data == lastDump);
                    loadedDump = e.data;
                }
                if (!reading && e.data == loadedDump)
                    check(outcome == DumpReading::Ignore);
                lastDump = e.data;
                parseDeviceDump(e.data);
                checkImageRoundTrip();
                break;
            }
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

    // Whatever was held, once its time is up a dump that then comes is read
    // whole: its head ends even the dropping of a given-up dump's rest.
    reader.read(QByteArray(), now + DumpWaitMs + 1);
    check(reader.pendingSize() == 0);
    const QByteArray dump = QByteArray("\x65\x82\x31\xFF", 4) + QByteArray(DeviceDumpSize, '\x11');
    check(reader.read(dump, now + DumpWaitMs + 1) == dump);
    check(reader.pendingSize() == 0);
    return 0;
}
