#include "replyreader.h"

#include "commandframe.h"
#include "mixermodel.h"
#include "presetimage.h"

namespace {

constexpr int Undecided = 0;    // more bytes are needed to tell the length
constexpr int NoReply = -1;     // no known reply starts here

constexpr int CodeAt = 3;       // 65 82 channel code
constexpr int EchoSize = 3;     // 65 82 and the command character
constexpr int AckSize = 4;      // 65 82 and two bytes

quint8 at(const char *p, int i) { return quint8(p[i]); }

// Effect returns' reports and acknowledgements, after 65 82 ch code.
int effectReplyLength(const char *p, int available)
{
    using namespace ReplyCode;
    const quint8 channel = at(p, 2);
    const bool footSwitchForm = channel == Effect1WithFootSwitch || channel == Effect2WithFootSwitch;
    switch (at(p, CodeAt)) {
    case FxModeReport:
        return footSwitchForm ? AckSize : AckSize + FxModeReportSize;
    case EffectRecallCode:
        if (footSwitchForm)
            return AckSize + LayoutBSize;
        // 09/0A 2A alone acknowledges a recall; with 2B the full report follows.
        if (available <= AckSize)
            return Undecided;
        return at(p, AckSize) == EffectStoreCode ? AckSize + 1 + LayoutASize : AckSize;
    case ReverbProgramCode:
        return AckSize + ReverbParamCount;
    case ModProgramCode:
        return AckSize + ModParamCount;
    default:   // a stored effect memory, or any parameter acknowledged
        return AckSize;
    }
}

bool isEffectChannel(quint8 channel)
{
    return channel == FirstEffectChannel || channel == FirstEffectChannel + 1
        || channel == ReplyCode::Effect1WithFootSwitch || channel == ReplyCode::Effect2WithFootSwitch;
}

// The length of the reply at p, from the first `available` bytes of it.
int replyLength(const char *p, int available)
{
    if (available < 2)
        return p[0] == ReplyPrefix[0] || p[0] == LevelTag[0] ? Undecided : NoReply;
    if (p[0] == LevelTag[0] && p[1] == LevelTag[1])
        return LevelReportSize;
    if (p[0] != ReplyPrefix[0] || p[1] != ReplyPrefix[1])
        return NoReply;
    if (available < EchoSize)
        return Undecided;
    const quint8 selector = at(p, 2);
    switch (selector) {
    case SystemCommand::Hello:          // 30 7F hello, 30 00 bye
    case SystemCommand::EqReset:        // 43 and the channel
        return AckSize;
    case SystemCommand::StoreMemory:
    case SystemCommand::RecallMemory:
    case SystemCommand::SyncDone:
    case SystemCommand::CopyChannel:
    case SystemCommand::BulkUpload:
    case ReplyCode::Reread:
        return EchoSize;
    case SystemCommand::DumpRequest:    // 31 FF and the dump
        if (available < AckSize)
            return Undecided;
        return at(p, CodeAt) == SystemCommand::DumpArg ? AckSize + DeviceDumpSize : NoReply;
    default:
        break;
    }
    if (selector >= ChannelCount)
        return NoReply;
    if (available < AckSize)
        return Undecided;
    return isEffectChannel(selector) ? effectReplyLength(p, available) : AckSize;
}

// Where the next reply may start at or after `from`: 65 82 or 39 B5, or a
// last byte that may begin one once the next read is there.
int nextStart(const QByteArray &data, int from)
{
    const char *p = data.constData();
    const int size = data.size();
    for (int i = from; i < size; ++i) {
        if (p[i] != ReplyPrefix[0] && p[i] != LevelTag[0])
            continue;
        if (i + 1 == size || replyLength(p + i, 2) != NoReply)
            return i;
    }
    return size;
}

} // namespace

void ReplyReader::read(const QByteArray &bytes, QVector<Reply> *replies, QVector<QByteArray> *heads)
{
    const int carried = tail.size();   // bytes of the stream before this read
    tail += bytes;
    const char *data = tail.constData();
    int pos = 0;
    while (pos < tail.size()) {
        const char *p = data + pos;
        const int available = tail.size() - pos;
        const int length = replyLength(p, available);
        if (length == NoReply) {
            pos = nextStart(tail, pos + 1);
            tailHeadTaken = false;
            continue;
        }
        if (heads && !tailHeadTaken && p[0] == ReplyPrefix[0]) {
            const int headSize = length == Undecided ? ReplyHeadSize : qMin(length, ReplyHeadSize);
            if (available >= headSize) {
                heads->append(QByteArray(p, headSize));
                tailHeadTaken = true;
            }
        }
        if (length == Undecided || available < length)
            break;   // the rest comes with the next read
        if (replies)
            replies->append({QByteArray(p, length), pos - carried});
        pos += length;
        tailHeadTaken = false;
    }
    tail.remove(0, pos);
}

void ReplyReader::dropTail()
{
    tail.clear();
    tailHeadTaken = false;
}
