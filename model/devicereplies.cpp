/*
 * Walks the replies of one read and turns them, by the meaning each one's row gives, into events
 * for the caller's handler; plain acknowledgements yield none. The handler's answer goes back to
 * the reader and decides whether the walk goes on. Effect reports first pass through
 * applyEffectReport, which writes the shared effectChannels records, so the handler already sees
 * the new values.
 */
#include "devicereplies.h"

#include "effectreports.h"
#include "mixermodel.h"
#include "replyreader.h"

#include <QDebug>

namespace {

using M = ReplyMeaning;

// Writes an effect report into its return's record.
void applyEffectReport(const char *reply, const ReplyRow &row)
{
    const quint8 selector = quint8(reply[ReplySelectorAt]);
    const char *data = reply + replyDataOffset(row);
    // The selector byte picks the effect return whose record is written; the row's report picks
    // the layout its data bytes follow.
    storeEffectReport(replyReport(row), effectChannels[effectReturnOfReply(selector)], data);
    if (replyMeaning(row) == M::ReverbProgramReport && selector == FootSwitchEffect2) {
        const int size = replyLength(row) - replyDataOffset(row);
        for (int i = 0; i < size; ++i)
            qDebug() << quint8(data[i]);
        qDebug().noquote() << QByteArray(data, size).toHex();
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
    // Returning !found ends the walk at the first level report. With no reply after `from` the
    // lambda never runs and the answer stays false.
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
            // Without the quint8 cast a level byte of 0x80 would read as -128 instead of 128 where
            // char is signed.
            e.left = quint8(levels[0]);
            e.right = quint8(levels[1]);
            return handle(e);
        }
        case M::Hello: return handle(makeEvent(ReplyEvent::Hello));
        case M::Bye: return handle(makeEvent(ReplyEvent::Bye));
        case M::StateDump: {
            ReplyEvent e = makeEvent(ReplyEvent::DumpComplete);
            const int dataAt = replyDataOffset(row);
            // This constructor copies the bytes, so the event's data does not depend on the
            // lifetime of `replies`.
            e.data = QByteArray(reply + dataAt, length - dataAt);
            // `reply` points into the buffer of `replies`, so the difference is its offset, and
            // adding the length gives the first byte after the dump.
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
        // Any meaning without a case above is taken for an effect report, so a new meaning of
        // another sort needs its own case.
        default:
            applyEffectReport(reply, row);
            return handle(makeEvent(ReplyEvent::EffectChanged,
                                    FirstEffectChannel + effectReturnOfReply(selector)));
        }
    });
}
