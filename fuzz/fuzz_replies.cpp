// libFuzzer target: arbitrary device reads, split arbitrarily and spread over
// time, go through both readers of device bytes: the link check's, and the
// one reader of replies (with what the link learns of replies on their way
// and given up) and the dispatcher's handling of its whole replies. Every
// completed dump goes through the dump reading and the dump and preset
// codecs, and every 934/968-byte window of the input through the codecs and
// the preset range check. Each read, taken as a frame the mixer gets, and
// its bytes made into a parameter frame go through the device's side of
// frames on a fixed dump.
//
// The dump reading runs as the window runs it, on a link that sends the
// dump request waiting, if any, after each read unless it is busy, and
// writes another whenever the reading says so; before a read, the user may
// write a frame and a user memory may be recalled, which asks for a reading
// again.
// The reading loads only a dump that answered a request written after the
// user's latest frame, when it equals the dump counted before it; never one
// read before any request went out; it asks again after each counted dump
// it does not load, keeps at most one request waiting, and never waits for
// an answer that no request will bring. A dump of the state loaded, while no
// reading runs, is no news. A Connect that fails is tried again.
//
// Input: a sequence of reads, each a 2-byte little-endian length, a byte of
// milliseconds since the read before (times 16: up to 4 s), then that many
// bytes (cut short at the end of the input). A length of zero is a poll that
// read nothing. The length's top four bits are flags: 0x8000 the user wrote
// a frame before the read, 0x2000 a user memory was recalled before it,
// 0x1000 the link is busy and sends no request after it, and 0x4000 the read
// is the one before again (so that two alike dumps come easily): the rest of
// the length is then unused and no bytes follow.

#include "commandframe.h"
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

// The dump reading as the window drives it, over a link that sends the
// request waiting, if any, after a read. Besides the reading, it keeps
// what the checks need: whether the request that went out last was written
// after the user's latest frame and no dump has answered it yet, and the
// dump that answered such a request last.
class ReadingOnLink
{
public:
    // A reading is asked for: the dumps counted so far are forgotten, and a
    // request still waiting to go out is asked late enough.
    void start(DumpReading::Cause cause, qint64 nowMs)
    {
        counted.clear();
        answerIsFresh = false;
        if (reading.start(cause, nowMs))
            write();
    }

    // The user wrote a frame: the dumps asked for before it cannot show it.
    void edit()
    {
        reading.edited();
        if (!reading.isPending())
            return;
        counted.clear();
        answerIsFresh = false;
        if (waiting)
            stale = true;
    }

    // A whole dump was read.
    void take(const QByteArray &dump, qint64 nowMs)
    {
        const bool wasReading = reading.isPending();
        // One dump answers each request.
        const bool answersFresh = wasReading && answerIsFresh;
        answerIsFresh = false;
        answerDue = false;
        const DumpReading::Outcome outcome = reading.take(dump, nowMs);
        if (!wasReading && reading.isPending())
            counted.clear();   // the mixer moved on: a reading began
        if (!wasReading && dump == loaded)
            check(outcome == DumpReading::Ignore);
        switch (outcome) {
        case DumpReading::Load:
            check(answersFresh && dump == counted && anyRequestOut);
            loaded = dump;
            counted.clear();
            return;
        case DumpReading::AskAgain:
            write();
            break;
        case DumpReading::GiveUp:
            // The session ends with what its link still had to send, and
            // the Connect is tried again.
            check(wasReading);
            waiting = false;
            stale = false;
            loaded.clear();
            start(DumpReading::Connect, nowMs);
            return;
        case DumpReading::Ignore:
            // A counted dump that does not load is asked for again.
            check(!answersFresh);
            break;
        }
        if (answersFresh)
            counted = dump;
    }

    // After a read the link sends the request waiting, unless it is still
    // busy; one written before the user's latest frame is written again.
    void afterRead(bool linkSends)
    {
        if (linkSends && waiting) {
            waiting = false;
            anyRequestOut = true;
            answerDue = true;
            answerIsFresh = !stale;
            const bool again = reading.requestSent();
            check(again == stale);
            stale = false;
            if (again)
                write();
        }
        // A reading never waits for an answer that no request will bring.
        check(!reading.isPending() || waiting || answerDue);
    }

private:
    // A request is written to the link: at most one waits to go out.
    void write()
    {
        check(!waiting);
        waiting = true;
        stale = false;
    }

    DumpReading reading;
    bool waiting = false;        // a request written waits to go out
    bool stale = false;          // the user wrote a frame after it
    bool anyRequestOut = false;
    bool answerDue = false;      // a request went out and no dump came since
    bool answerIsFresh = false;  // ... and it was written after the user's latest frame
    QByteArray counted;          // the dump that answered such a request last
    QByteArray loaded;
};

// The device's side of a frame on a fixed dump: the dump keeps its size, is
// left as it is by what is no frame, changes in no more bytes than the frame
// carries values, and the same frame again changes nothing more.
void checkFrameOnDump(const QByteArray &frame)
{
    static const QByteArray dump = [] {
        QByteArray d(DeviceDumpSize, Qt::Uninitialized);
        for (int i = 0; i < d.size(); ++i)
            d[i] = char(i * 37 + 11);
        return d;
    }();
    const QByteArray after = applyFrameToDump(dump, frame);
    check(after.size() == DeviceDumpSize);
    const QByteArray header = QByteArray::fromRawData(reinterpret_cast<const char *>(FrameHeader),
                                                      FrameHeaderSize);
    if (!frame.startsWith(header)) {
        check(after == dump);
        return;
    }
    int changed = 0;
    for (int i = 0; i < after.size(); ++i)
        changed += after[i] != dump[i];
    // Header, length, channel, code and checksum carry no value.
    check(changed <= qMax(0, frame.size() - FrameHeaderSize - 4));
    check(applyFrameToDump(after, frame) == after);
}

// The flags in the high byte of a read's length.
constexpr quint8 EditFlag = 0x80;
constexpr quint8 RepeatFlag = 0x40;
constexpr quint8 RecallFlag = 0x20;
constexpr quint8 BusyFlag = 0x10;
constexpr quint8 LengthBits = 0x0F;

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
    ReadingOnLink dumps;
    dumps.start(DumpReading::Connect, 0);
    qint64 now = 0;
    size_t pos = 0;
    QByteArray read;
    while (pos + 3 <= size) {
        const quint8 flags = data[pos + 1];
        now += qint64(data[pos + 2]) * 16;
        if (!(flags & RepeatFlag)) {
            const size_t len = qMin(data[pos] | size_t(flags & LengthBits) << 8, size - pos - 3);
            read = QByteArray(reinterpret_cast<const char *>(data) + pos + 3, int(len));
            pos += len;
        }
        pos += 3;
        if (flags & EditFlag)
            dumps.edit();
        if (flags & RecallFlag)
            dumps.start(DumpReading::MemoryRecalled, now);

        // The read as a frame, and its bytes as the channel, code and value
        // of a parameter frame whose length and checksum are right, with
        // its header whole and with one bit of it wrong.
        checkFrameOnDump(read);
        if (read.size() >= 2 && read.size() <= 254) {
            QByteArray frame = makeParamFrame(quint8(read[0]), quint8(read[1]), read.mid(2));
            checkFrameOnDump(frame);
            const int bit = quint8(read[0]) % (FrameHeaderSize * 8);
            frame[bit / 8] = char(frame[bit / 8] ^ (1 << bit % 8));
            checkFrameOnDump(frame);
        }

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
                dumps.take(e.data, now);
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
        dumps.afterRead(!(flags & BusyFlag));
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
