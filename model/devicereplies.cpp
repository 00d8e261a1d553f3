#include "devicereplies.h"

#include "mixermodel.h"
#include "replyreader.h"

#include <QDebug>

namespace {

using M = ReplyMeaning;

// Copies n report bytes into the effect parameter block from byte first on.
const char *storeParams(EffectChannelData &r, int first, const char *d, int n)
{
    for (int i = 0; i < n; ++i)
        r.params[first + i] = quint8(d[i]);
    return d + n;
}

// Engines in report order: wah, distortion, pitch.
const char *storeFirstEngines(EffectChannelData &r, const char *d)
{
    d = storeParams(r, EffectParamBlock::wahOn, d, 5);
    d = storeParams(r, EffectParamBlock::distOn, d, 9);
    return storeParams(r, EffectParamBlock::pitchOn, d, 6);
}

// Full report (43 bytes): the layout of the frame builder and the effect page.
void applyLayoutA(EffectChannelData &r, const char *d)
{
    d = storeFirstEngines(r, d);
    d = storeParams(r, EffectParamBlock::revOn, d, 1 + ReverbParamCount);
    d = storeParams(r, EffectParamBlock::modOn, d, 1 + ModParamCount);
    r[EffectChannelData::reverbProgram] = quint8(d[0]);
    r[EffectChannelData::modProgram] = quint8(d[1]);
}

// State report with the foot switch (44 bytes): each of the last two engines
// carries its program byte between its on byte and its parameters.
void applyLayoutB(EffectChannelData &r, const char *d)
{
    footSwitch = quint8(*d++);
    d = storeFirstEngines(r, d);
    d = storeParams(r, EffectParamBlock::revOn, d, 1);
    r[EffectChannelData::reverbProgram] = quint8(*d++);
    d = storeParams(r, EffectParamBlock::revLevel, d, ReverbParamCount);
    d = storeParams(r, EffectParamBlock::modOn, d, 1);
    r[EffectChannelData::modProgram] = quint8(*d++);
    storeParams(r, EffectParamBlock::modLevel, d, ModParamCount);
}

// Report 27: four bytes into fields 38-41, which no page reads.
void applyModeReport(EffectChannelData &r, const char *d)
{
    for (int i = 0; i < 4; ++i)
        r[EffectChannelData::spare38 + i] = quint8(d[i]);
}

// Writes an effect report into its return's record.
void applyEffectReport(M meaning, const char *reply, const ReplyRow &row)
{
    const quint8 selector = quint8(reply[ReplySelectorAt]);
    EffectChannelData &fx = effectChannels[effectReturnOfReply(selector)];
    const char *data = reply + replyDataOffset(row);
    switch (meaning) {
    case M::EffectModeReport:
        applyModeReport(fx, data);
        break;
    case M::FullEffectReport:
        applyLayoutA(fx, data);
        break;
    case M::EffectStateReport:
        applyLayoutB(fx, data);
        break;
    case M::ReverbProgramReport:
        storeParams(fx, EffectParamBlock::revLevel, data, ReverbParamCount);
        if (selector == FootSwitchEffect2) {
            for (int i = 0; i < ReverbParamCount; ++i)
                qDebug() << quint8(data[i]);
            qDebug().noquote() << QByteArray(data, ReverbParamCount).toHex();
        }
        break;
    case M::ModProgramReport:
        storeParams(fx, EffectParamBlock::modLevel, data, ModParamCount);
        break;
    default:
        break;
    }
}

ReplyEvent makeEvent(ReplyEvent::Kind kind, int channel = -1)
{
    ReplyEvent e;
    e.kind = kind;
    e.channel = channel;
    return e;
}

// Whether a level report stands anywhere after `from` in the replies.
bool levelReportAfter(const QByteArray &replies, int from)
{
    bool found = false;
    ReplyReader::forEachReply(QByteArray::fromRawData(replies.constData() + from, replies.size() - from),
                              [&found](const char *, const ReplyRow &row) {
        found = replyMeaning(row) == M::LevelReport;
        return !found;
    });
    return found;
}

} // namespace

void dispatchReplies(const QByteArray &replies, const std::function<bool(const ReplyEvent &)> &handle)
{
    ReplyReader::forEachReply(replies, [&](const char *reply, const ReplyRow &row) {
        const int length = replyLength(row);
        const M meaning = replyMeaning(row);
        const quint8 selector = quint8(reply[ReplySelectorAt]);
        if (meaning != M::LevelReport)
            qDebug().noquote() << "数据处理1：" << QByteArray(reply, length).toHex();
        switch (meaning) {
        case M::LevelReport: {
            ReplyEvent e = makeEvent(ReplyEvent::LevelReport);
            const char *levels = reply + replyDataOffset(row);
            e.left = quint8(levels[0]);
            e.right = quint8(levels[1]);
            return handle(e);
        }
        case M::Hello: return handle(makeEvent(ReplyEvent::Hello));
        case M::Bye: return handle(makeEvent(ReplyEvent::Bye));
        case M::StateDump: {
            ReplyEvent e = makeEvent(ReplyEvent::DumpComplete);
            const int dataAt = replyDataOffset(row);
            e.data = QByteArray(reply + dataAt, length - dataAt);
            const int end = int(reply - replies.constData()) + length;
            e.form = reply == replies.constData() && !levelReportAfter(replies, end)
                ? ReplyEvent::Direct : ReplyEvent::Search;
            return handle(e);
        }
        case M::MemoryRecalled: return handle(makeEvent(ReplyEvent::MemoryRecalled));
        case M::StateReread: return handle(makeEvent(ReplyEvent::StateReread));
        case M::MemoryStored: return handle(makeEvent(ReplyEvent::MemoryStored));
        case M::CopyDone: return handle(makeEvent(ReplyEvent::CopyDone));
        case M::EqReset: return handle(makeEvent(ReplyEvent::EqReset, quint8(reply[ReplyCodeAt])));
        case M::PresetAccepted: return handle(makeEvent(ReplyEvent::PresetAccepted));
        case M::EffectStored:
            return handle(makeEvent(ReplyEvent::EffectStored,
                                    FirstEffectChannel + effectReturnOfReply(selector)));
        case M::Acknowledgement:
            return true;
        default:
            applyEffectReport(meaning, reply, row);
            return handle(makeEvent(ReplyEvent::EffectChanged,
                                    FirstEffectChannel + effectReturnOfReply(selector)));
        }
    });
}
