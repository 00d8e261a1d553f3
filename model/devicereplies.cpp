#include "devicereplies.h"

#include "commandframe.h"
#include "mixermodel.h"
#include "presetimage.h"

#include <QDebug>

namespace {

using namespace ReplyCode;

constexpr int SelectorAt = 2;   // 65 82 selector ...
constexpr int ArgAt = 3;

quint8 byteAt(const QByteArray &a, int i) { return quint8(a.at(i)); }

// Effect return record for an effect byte (09/0C effect 1, 0A/0D effect 2), or -1.
int effectIndex(quint8 code)
{
    if (code == FirstEffectChannel || code == Effect1WithFootSwitch)
        return 0;
    if (code == FirstEffectChannel + 1 || code == Effect2WithFootSwitch)
        return 1;
    return -1;
}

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
    for (int i = 0; i < FxModeReportSize; ++i)
        r[EffectChannelData::spare38 + i] = quint8(d[i]);
}

ReplyEvent makeEvent(ReplyEvent::Kind kind, int channel = -1)
{
    ReplyEvent e;
    e.kind = kind;
    e.channel = channel;
    return e;
}

} // namespace

void DeviceReplies::reset()
{
    reader.dropTail();
}

QVector<ReplyEvent> DeviceReplies::parse(const QByteArray &read)
{
    QVector<ReplyReader::Reply> replies;
    reader.read(read, &replies);
    QVector<ReplyEvent> events;
    // Whether a level report comes after reply i within this read: a dump
    // followed by one does not count as arriving on its own.
    int lastLevel = -1;
    for (int i = 0; i < replies.size(); ++i) {
        if (replies[i].bytes.startsWith(QByteArray::fromRawData(LevelTag, 2)))
            lastLevel = i;
    }
    for (int i = 0; i < replies.size(); ++i)
        handle(replies[i], i < lastLevel, events);
    return events;
}

void DeviceReplies::handle(const ReplyReader::Reply &reply, bool levelLater,
                           QVector<ReplyEvent> &events)
{
    const QByteArray &r = reply.bytes;
    if (r.startsWith(QByteArray::fromRawData(LevelTag, 2))) {
        ReplyEvent e = makeEvent(ReplyEvent::LevelReport);
        e.left = byteAt(r, 2);
        e.right = byteAt(r, 3);
        events.append(e);
        return;
    }
    qDebug().noquote() << "数据处理1：" << r.toHex();
    const quint8 selector = byteAt(r, SelectorAt);
    switch (selector) {
    case SystemCommand::Hello:
        if (byteAt(r, ArgAt) == SystemCommand::HelloArg)
            events.append(makeEvent(ReplyEvent::Hello));
        else if (byteAt(r, ArgAt) == SystemCommand::ByeArg)
            events.append(makeEvent(ReplyEvent::Bye));
        return;
    case SystemCommand::DumpRequest: {
        ReplyEvent e = makeEvent(ReplyEvent::DumpComplete);
        e.data = r.mid(ArgAt + 1);
        e.form = reply.offset < 0 ? ReplyEvent::Collected
            : reply.offset == 0 && !levelLater ? ReplyEvent::Direct : ReplyEvent::Search;
        events.append(e);
        return;
    }
    case SystemCommand::RecallMemory:
        events.append(makeEvent(ReplyEvent::MemoryRecalled));
        return;
    case SystemCommand::StoreMemory:
        events.append(makeEvent(ReplyEvent::MemoryStored));
        return;
    case SystemCommand::CopyChannel:
        events.append(makeEvent(ReplyEvent::CopyDone));
        return;
    case SystemCommand::EqReset:
        if (byteAt(r, ArgAt) < ChannelCount)
            events.append(makeEvent(ReplyEvent::EqReset, byteAt(r, ArgAt)));
        return;
    case SystemCommand::BulkUpload:
        events.append(makeEvent(ReplyEvent::PresetAccepted));
        return;
    case Reread:
        events.append(makeEvent(ReplyEvent::StateReread));
        return;
    default:
        handleEffect(r, events);   // or a parameter acknowledged, which changes nothing
        return;
    }
}

void DeviceReplies::handleEffect(const QByteArray &r, QVector<ReplyEvent> &events)
{
    const quint8 selector = byteAt(r, SelectorAt);
    const int record = effectIndex(selector);
    if (record < 0)
        return;
    const bool footSwitchForm = selector == Effect1WithFootSwitch || selector == Effect2WithFootSwitch;
    EffectChannelData &fx = effectChannels[record];
    const int channel = FirstEffectChannel + record;
    const char *data = r.constData() + ArgAt + 1;
    // The reader cut each report to its length; 09/0A 2A without its full
    // report is an acknowledgement.
    const int payload = r.size() - (ArgAt + 1);
    switch (byteAt(r, ArgAt)) {
    case FxModeReport:
        if (payload != FxModeReportSize)
            return;
        applyModeReport(fx, data);
        break;
    case EffectRecallCode:
        if (footSwitchForm)
            applyLayoutB(fx, data);
        else if (payload == 1 + LayoutASize)
            applyLayoutA(fx, data + 1);   // after its 2B
        else
            return;   // a recall acknowledged
        break;
    case EffectStoreCode:
        events.append(makeEvent(ReplyEvent::EffectStored, channel));
        return;
    case ReverbProgramCode:
        storeParams(fx, EffectParamBlock::revLevel, data, ReverbParamCount);
        if (selector == Effect2WithFootSwitch) {
            for (int i = 0; i < ReverbParamCount; ++i)
                qDebug() << quint8(data[i]);
            qDebug().noquote() << r.mid(ArgAt + 1).toHex();
        }
        break;
    case ModProgramCode:
        storeParams(fx, EffectParamBlock::modLevel, data, ModParamCount);
        break;
    default:
        return;   // a parameter acknowledged
    }
    events.append(makeEvent(ReplyEvent::EffectChanged, channel));
}
