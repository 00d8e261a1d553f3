#include "devicereplies.h"

#include "mixermodel.h"

#include <QDebug>

namespace {

const QByteArray ReplyHead("\x65\x82", 2);
const QByteArray DumpHeader("\x65\x82\x31\xFF", 4);
const QByteArray LevelTag("\x39\xB5", 2);
constexpr int LevelReportSize = 4;          // tag, left, right

// Reply codes (the bytes after 65 82).
constexpr quint8 HelloBye = 0x30;
constexpr quint8 HelloArg = 0x7F;
constexpr quint8 ByeArg = 0x00;
constexpr quint8 Recalled = 0x34;
constexpr quint8 Stored = 0x33;
constexpr quint8 CopyDone = 0x41;
constexpr quint8 EqReset = 0x43;
constexpr quint8 Reread = 0x7F;
constexpr quint8 PresetAccepted = 0xFF;

// Effect report codes, after the effect byte 09/0A (effect 1/2) or 0C/0D
// (the same returns, reported with the foot switch).
constexpr quint8 FxModeReport = 0x27;
constexpr quint8 FxState = 0x2A;
constexpr quint8 FxStored = 0x2B;
constexpr quint8 ReverbProgram = 0xF6;
constexpr quint8 ModProgram = 0xF7;

constexpr int FxModeReportSize = 4;
constexpr int LayoutASize = 43;
constexpr int LayoutBSize = 44;
constexpr int ReverbParamCount = 11;
constexpr int ModParamCount = 8;

quint8 byteAt(const QByteArray &a, int i) { return quint8(a.at(i)); }

// Effect return record for an effect byte (09/0C effect 1, 0A/0D effect 2), or -1.
int effectIndex(quint8 code)
{
    switch (code) {
    case 0x09: case 0x0C: return 0;
    case 0x0A: case 0x0D: return 1;
    default: return -1;
    }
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

ReplyEvent makeEvent(ReplyEvent::Kind kind, int channel = -1)
{
    ReplyEvent e;
    e.kind = kind;
    e.channel = channel;
    return e;
}

ReplyEvent levelEvent(const QByteArray &a, int tagAt)
{
    ReplyEvent e = makeEvent(ReplyEvent::LevelReport);
    e.left = byteAt(a, tagAt + 2);
    e.right = byteAt(a, tagAt + 3);
    return e;
}

// Effect reports. `data` holds the bytes after the report code; false when
// the report is incomplete or not one of the form's rows.
bool handleEffect(int record, quint8 code, const QByteArray &data, bool direct,
                  bool layoutACodes, QVector<ReplyEvent> &events)
{
    EffectChannelData &r = effectChannels[record];
    const int channel = FirstEffectChannel + record;
    switch (code) {
    case FxModeReport:
        if (!direct || !layoutACodes || data.size() < FxModeReportSize)
            return false;
        break;
    case FxState:
        if (layoutACodes) {
            if (!direct || data.size() < 1 + LayoutASize || byteAt(data, 0) != FxStored)
                return false;
            applyLayoutA(r, data.constData() + 1);
        } else {
            if (data.size() < LayoutBSize)
                return false;
            applyLayoutB(r, data.constData());
        }
        break;
    case FxStored:
        events.append(makeEvent(ReplyEvent::EffectStored, channel));
        return true;
    case ReverbProgram:
        if (data.size() < ReverbParamCount)
            return false;
        storeParams(r, EffectParamBlock::revLevel, data.constData(), ReverbParamCount);
        break;
    case ModProgram:
        if (data.size() < ModParamCount)
            return false;
        storeParams(r, EffectParamBlock::modLevel, data.constData(), ModParamCount);
        break;
    default:
        return false;
    }
    events.append(makeEvent(ReplyEvent::EffectChanged, channel));
    return true;
}

// The search patterns in the order they are tested. The dump header is not
// among them: it is split off before any search.
enum class Search {
    HelloBye, Recalled, Reread, EqReset, Stored, CopyDone, PresetAccepted,
    Effect
};
struct SearchPattern
{
    QByteArray bytes;
    Search kind;
};

const QVector<SearchPattern> &searchPatterns()
{
    static const QVector<SearchPattern> table = {
        {QByteArray("\x65\x82\x30", 3), Search::HelloBye},
        {QByteArray("\x65\x82\x34", 3), Search::Recalled},
        {QByteArray("\x65\x82\x7F", 3), Search::Reread},
        {QByteArray("\x65\x82\x43", 3), Search::EqReset},
        {QByteArray("\x65\x82\x33", 3), Search::Stored},
        {QByteArray("\x65\x82\x41", 3), Search::CopyDone},
        {QByteArray("\x65\x82\xFF\x32", 4), Search::PresetAccepted},
        {QByteArray("\x65\x82\x0C\x2B", 4), Search::Effect},
        {QByteArray("\x65\x82\x0D\x2B", 4), Search::Effect},
        {QByteArray("\x65\x82\x0C\x2A", 4), Search::Effect},
        {QByteArray("\x65\x82\x0D\x2A", 4), Search::Effect},
        {QByteArray("\x65\x82\x0C\xF6", 4), Search::Effect},
        {QByteArray("\x65\x82\x0C\xF7", 4), Search::Effect},
        {QByteArray("\x65\x82\x0D\xF6", 4), Search::Effect},
        {QByteArray("\x65\x82\x0D\xF7", 4), Search::Effect},
    };
    return table;
}

} // namespace

void DeviceReplies::reset()
{
    m_collecting = false;
    m_dump.clear();
}

QVector<ReplyEvent> DeviceReplies::parse(const QByteArray &read)
{
    QVector<ReplyEvent> events;
    const int lastTag = read.lastIndexOf(LevelTag);
    int pos = 0;
    while (pos < read.size()) {
        if (m_collecting) {
            const int take = qMin(DeviceDumpSize - m_dump.size(), read.size() - pos);
            m_dump.append(read.constData() + pos, take);
            pos += take;
            if (m_dump.size() == DeviceDumpSize) {
                ReplyEvent e = makeEvent(ReplyEvent::DumpComplete);
                e.form = m_dumpForm;
                e.data = m_dump;
                events.append(e);
                reset();
            }
            continue;
        }

        const QByteArray rest = QByteArray::fromRawData(read.constData() + pos, read.size() - pos);
        const int header = rest.indexOf(DumpHeader);
        if (header < 0) {
            handleSegment(rest, events);
            break;
        }
        if (header > 0)
            handleSegment(rest.left(header), events);

        // A new dump header starts a new dump, whatever was collected before.
        reset();
        m_collecting = true;
        const int payload = pos + header + DumpHeader.size();
        m_dumpForm = ReplyEvent::Collected;
        if (read.size() - payload >= DeviceDumpSize) {
            const bool levelAfter = lastTag >= payload + DeviceDumpSize;
            m_dumpForm = header == 0 && !levelAfter ? ReplyEvent::Direct : ReplyEvent::Search;
        }
        pos = payload;
    }
    return events;
}

// One segment holds no dump header. Level reports at the start of a segment
// are shown after the rest of the segment has been handled, so a run of
// reports is shown last to first; this is a loop over the segment, not a
// recursion, however many reports one read brings.
void DeviceReplies::handleSegment(const QByteArray &segment, QVector<ReplyEvent> &events)
{
    QVector<ReplyEvent> shownLater;
    int from = 0;   // where the part of the segment still to handle starts
    while (from < segment.size()) {
        const QByteArray part = QByteArray::fromRawData(segment.constData() + from,
                                                        segment.size() - from);
        const int tag = part.indexOf(LevelTag);
        if (tag < 0 && part.startsWith(ReplyHead)) {
            handleDirect(part, events);
            break;
        }
        // A part of a segment holds no pattern that the whole did not.
        if (from == 0 && handleSearch(part, events))
            break;
        if (tag < 0)
            break;
        if (tag == 0) {
            if (part.size() >= LevelReportSize)
                shownLater.append(levelEvent(part, 0));
            from += LevelReportSize;
            continue;
        }
        // What stands before the first tag holds neither a tag nor a pattern.
        const QByteArray before = part.left(tag);
        if (before.startsWith(ReplyHead))
            handleDirect(before, events);
        if (part.size() - tag >= LevelReportSize)
            events.append(levelEvent(part, tag));
        break;   // bytes after the report are dropped
    }
    for (int i = shownLater.size() - 1; i >= 0; --i)
        events.append(shownLater.at(i));
}

// The first reply of a segment that starts with 65 82 and holds no level tag.
void DeviceReplies::handleDirect(const QByteArray &segment, QVector<ReplyEvent> &events)
{
    qDebug().noquote() << "数据处理1：" << segment.toHex();
    if (segment.size() < 3)
        return;
    const quint8 code = byteAt(segment, 2);
    const bool hasArg = segment.size() >= 4;
    switch (code) {
    case HelloBye:
        if (hasArg && byteAt(segment, 3) == HelloArg) {
            reset();
            events.append(makeEvent(ReplyEvent::Hello));
        } else if (hasArg && byteAt(segment, 3) == ByeArg) {
            reset();
            events.append(makeEvent(ReplyEvent::Bye));
        }
        return;
    case Recalled: {
        ReplyEvent e = makeEvent(ReplyEvent::MemoryRecalled);
        e.form = ReplyEvent::Direct;
        events.append(e);
        return;
    }
    case Stored:
        events.append(makeEvent(ReplyEvent::MemoryStored));
        return;
    case CopyDone:
        events.append(makeEvent(ReplyEvent::CopyDone));
        return;
    case EqReset:
        if (hasArg && byteAt(segment, 3) < ChannelCount)
            events.append(makeEvent(ReplyEvent::EqReset, byteAt(segment, 3)));
        return;
    case PresetAccepted:
        events.append(makeEvent(ReplyEvent::PresetAccepted));
        return;
    case Reread:
        events.append(makeEvent(ReplyEvent::StateReread));
        return;
    default:
        break;
    }
    const int record = effectIndex(code);
    if (record < 0 || !hasArg)
        return;
    const bool layoutACodes = code == 0x09 || code == 0x0A;
    handleEffect(record, byteAt(segment, 3), segment.mid(4), true, layoutACodes, events);
}

// Pattern search: the first pattern of the table found anywhere in the
// segment is acted on with the bytes after its last occurrence. True when one
// was found, complete or not.
bool DeviceReplies::handleSearch(const QByteArray &segment, QVector<ReplyEvent> &events)
{
    for (const SearchPattern &p : searchPatterns()) {
        const int at = segment.lastIndexOf(p.bytes);
        if (at < 0)
            continue;
        const QByteArray after = segment.mid(at + p.bytes.size());
        switch (p.kind) {
        case Search::HelloBye:
            if (!after.isEmpty() && byteAt(after, 0) == HelloArg) {
                reset();
                events.append(makeEvent(ReplyEvent::Hello));
            } else if (!after.isEmpty() && byteAt(after, 0) == ByeArg) {
                reset();
                events.append(makeEvent(ReplyEvent::Bye));
            }
            break;
        case Search::Recalled: {
            ReplyEvent e = makeEvent(ReplyEvent::MemoryRecalled);
            e.form = ReplyEvent::Search;
            events.append(e);
            break;
        }
        case Search::Reread:
            events.append(makeEvent(ReplyEvent::StateReread));
            break;
        case Search::EqReset:
            if (!after.isEmpty() && byteAt(after, 0) < ChannelCount)
                events.append(makeEvent(ReplyEvent::EqReset, byteAt(after, 0)));
            break;
        case Search::Stored:
            events.append(makeEvent(ReplyEvent::MemoryStored));
            break;
        case Search::CopyDone:
            events.append(makeEvent(ReplyEvent::CopyDone));
            break;
        case Search::PresetAccepted:
            events.append(makeEvent(ReplyEvent::PresetAccepted));
            break;
        case Search::Effect: {
            const quint8 code = byteAt(p.bytes, 3);
            const int record = effectIndex(byteAt(p.bytes, 2));
            if (handleEffect(record, code, after, false, false, events)
                    && record == 1 && code == ReverbProgram) {
                for (int i = 0; i < ReverbParamCount; ++i)
                    qDebug() << byteAt(after, i);
                qDebug().noquote() << after.toHex();
            }
            break;
        }
        }
        return true;
    }
    return false;
}
