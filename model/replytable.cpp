#include "replytable.h"

#include "commandframe.h"
#include "effectreports.h"
#include "mixermodel.h"
#include "presetimage.h"

#include <algorithm>
#include <cstring>

namespace {

// The byte after 65 82.
enum class Selector : quint8 {
    Level,             // no selector: 39 B5 L R
    Command,           // the row's command character
    EffectReturn,      // 09 or 0A
    EffectFootSwitch,  // 0C or 0D: the same returns, reported with the foot switch
    AnyEffect,         // any of the four
    AnyChannel         // 00-0F: a parameter frame's channel
};

// The byte after the selector.
constexpr int NoByte = -1;        // the reply ends after the selector
constexpr int AnyByte = -2;
constexpr int ChannelByte = -3;   // 00-0F

constexpr int EchoSize = 3;      // 65 82 and the command character
constexpr int AckSize = 4;       // 65 82 and two bytes
constexpr int LevelDataAt = 2;   // 39 B5, then the left and the right level
constexpr int LevelDataSize = 2;

} // namespace

struct ReplyRow
{
    Selector selector;
    int command;          // Selector::Command only
    int code;             // a byte value, NoByte, AnyByte or ChannelByte
    int followedBy;       // a byte that must follow the code, or NoByte
    // The code byte repeats the argument of the frame answered, so that
    // frame's reply pattern holds it too.
    bool echoesArgument;
    int dataSize;         // bytes after the head, when the reply is no effect report
    EffectReport report;
    ReplyMeaning meaning;
};

namespace {

using M = ReplyMeaning;
using S = Selector;
using R = EffectReport;
namespace SC = SystemCommand;

// The first row that matches wins.
const ReplyRow rows[] = {
    {S::Level, 0, NoByte, NoByte, false, LevelDataSize, R::None, M::LevelReport},
    {S::Command, SC::Hello, SC::HelloArg, NoByte, false, 0, R::None, M::Hello},
    {S::Command, SC::Hello, SC::ByeArg, NoByte, false, 0, R::None, M::Bye},
    {S::Command, SC::DumpRequest, SC::DumpArg, NoByte, true, DeviceDumpSize, R::None, M::StateDump},
    {S::Command, SC::RecallMemory, NoByte, NoByte, false, 0, R::None, M::MemoryRecalled},
    {S::Command, SC::StoreMemory, NoByte, NoByte, false, 0, R::None, M::MemoryStored},
    {S::Command, SC::SyncDone, NoByte, NoByte, false, 0, R::None, M::Acknowledgement},
    {S::Command, SC::CopyChannel, NoByte, NoByte, false, 0, R::None, M::CopyDone},
    {S::Command, SC::EqReset, ChannelByte, NoByte, true, 0, R::None, M::EqReset},
    {S::Command, SC::BulkUpload, NoByte, NoByte, false, 0, R::None, M::PresetAccepted},
    {S::Command, 0x7F, NoByte, NoByte, false, 0, R::None, M::StateReread},
    {S::EffectReturn, 0, 0x27, NoByte, false, 0, R::Mode, M::EffectModeReport},
    // 09/0A 2A acknowledges a recalled effect memory; followed by 2B it is the full report.
    {S::EffectReturn, 0, EffectRecallCode, EffectStoreCode, false, 0, R::Full, M::FullEffectReport},
    {S::EffectReturn, 0, EffectRecallCode, NoByte, false, 0, R::None, M::Acknowledgement},
    {S::EffectFootSwitch, 0, EffectRecallCode, NoByte, false, 0, R::State, M::EffectStateReport},
    {S::AnyEffect, 0, EffectStoreCode, NoByte, false, 0, R::None, M::EffectStored},
    {S::AnyEffect, 0, ReverbProgramCode, NoByte, false, 0, R::ReverbParams, M::ReverbProgramReport},
    {S::AnyEffect, 0, ModProgramCode, NoByte, false, 0, R::ModParams, M::ModProgramReport},
    {S::AnyChannel, 0, AnyByte, NoByte, false, 0, R::None, M::Acknowledgement},
};

constexpr int FollowerAt = ReplyCodeAt + 1;

bool selectorMatches(const ReplyRow &row, quint8 byte)
{
    switch (row.selector) {
    case S::Level: return false;
    case S::Command: return byte == row.command;
    case S::EffectReturn: return isEffectReturnChannel(byte);
    case S::EffectFootSwitch: return byte == FootSwitchEffect1 || byte == FootSwitchEffect2;
    case S::AnyEffect: return effectReturnOfReply(byte) >= 0;
    case S::AnyChannel: return byte < ChannelCount;
    }
    return false;
}

bool codeMatches(const ReplyRow &row, quint8 byte)
{
    switch (row.code) {
    case AnyByte: return true;
    case ChannelByte: return byte < ChannelCount;
    default: return byte == row.code;
    }
}

} // namespace

bool mayBeginReply(char c)
{
    return c == ReplyPrefix[0] || c == LevelTag[0];
}

ReplyMatch matchReply(const char *p, int available, bool more)
{
    if (available < 2)
        return {mayBeginReply(p[0]) ? ReplyMatch::Undecided : ReplyMatch::NoReply, nullptr};
    if (p[0] == LevelTag[0] && p[1] == LevelTag[1])
        return {ReplyMatch::Found, &rows[0]};
    if (p[0] != ReplyPrefix[0] || p[1] != ReplyPrefix[1])
        return {ReplyMatch::NoReply, nullptr};
    if (available <= ReplySelectorAt)
        return {ReplyMatch::Undecided, nullptr};
    // A row that needs bytes not read yet decides before every row after it.
    for (const ReplyRow &row : rows) {
        if (!selectorMatches(row, quint8(p[ReplySelectorAt])))
            continue;
        if (row.code != NoByte) {
            if (available <= ReplyCodeAt) {
                if (more)
                    return {ReplyMatch::Undecided, nullptr};
                continue;
            }
            if (!codeMatches(row, quint8(p[ReplyCodeAt])))
                continue;
        }
        if (row.followedBy != NoByte) {
            if (available <= FollowerAt) {
                if (more)
                    return {ReplyMatch::Undecided, nullptr};
                continue;
            }
            if (quint8(p[FollowerAt]) != row.followedBy)
                continue;
        }
        return {ReplyMatch::Found, &row};
    }
    return {ReplyMatch::NoReply, nullptr};
}

int replyDataOffset(const ReplyRow &row)
{
    if (row.selector == S::Level)
        return LevelDataAt;
    if (row.code == NoByte)
        return EchoSize;
    return row.followedBy == NoByte ? AckSize : AckSize + 1;
}

int replyLength(const ReplyRow &row)
{
    const int dataSize = row.report == R::None ? row.dataSize : effectReportSize(row.report);
    return replyDataOffset(row) + dataSize;
}

ReplyMeaning replyMeaning(const ReplyRow &row)
{
    return row.meaning;
}

EffectReport replyReport(const ReplyRow &row)
{
    return row.report;
}

bool holdsForeignByte(const char *reply, int seen, const ReplyRow &row)
{
    if (row.report == R::None)
        return false;
    const int dataAt = replyDataOffset(row);
    for (int i = dataAt; i < seen; ++i) {
        if (!effectReportByteFits(row.report, i - dataAt, quint8(reply[i])))
            return true;
    }
    return false;
}

int replyWaitMs(const char *p, int available)
{
    const ReplyMatch match = matchReply(p, available);
    if (match.state == ReplyMatch::Found)
        return match.row->meaning == M::StateDump ? DumpWaitMs : ReplyWaitMs;
    // Too few bytes to tell: they may begin a dump.
    return beginsStateDumpHead(p, available) ? DumpWaitMs : ReplyWaitMs;
}

const QByteArray &stateDumpHead()
{
    static const QByteArray head = [] {
        for (const ReplyRow &row : rows) {
            if (row.meaning == M::StateDump)
                return QByteArray(ReplyPrefix, sizeof ReplyPrefix) + char(row.command) + char(row.code);
        }
        return QByteArray();
    }();
    return head;
}

bool beginsStateDumpHead(const char *data, int size)
{
    const QByteArray &head = stateDumpHead();
    return size > 0 && size < head.size() && memcmp(data, head.constData(), size_t(size)) == 0;
}

int dumpHeadBegunAtEnd(const char *data, int from, int size)
{
    const QByteArray &head = stateDumpHead();
    for (int k = std::min(size - from, int(head.size()) - 1); k > 0; --k) {
        if (memcmp(data + size - k, head.constData(), size_t(k)) == 0)
            return k;
    }
    return 0;
}

int nextReplyStart(const char *data, int from, int size)
{
    for (int i = from; i < size; ++i) {
        if (!mayBeginReply(data[i]))
            continue;
        if (i + 1 == size || matchReply(data + i, 2).state != ReplyMatch::NoReply)
            return i;
    }
    return size;
}

int effectReturnOfReply(quint8 channelByte)
{
    if (isEffectReturnChannel(channelByte))
        return channelByte - FirstEffectChannel;
    if (channelByte == FootSwitchEffect1 || channelByte == FootSwitchEffect2)
        return channelByte - FootSwitchEffect1;
    return -1;
}

bool replyEchoesArgument(int command)
{
    for (const ReplyRow &row : rows) {
        if (row.selector == S::Command && row.command == command && row.echoesArgument)
            return true;
    }
    return false;
}
