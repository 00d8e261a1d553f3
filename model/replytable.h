#ifndef REPLYTABLE_H
#define REPLYTABLE_H

// Everything the mixer sends back, as one table: which bytes begin a reply,
// how long the reply is and what it means. The reply reader cuts the stream
// with it and the reply dispatcher acts on it; neither knows a reply by any
// other means.
//
// A reply begins with 65 82 and the command character of the frame it
// answers, or the channel and code of a parameter frame, or one of the
// device's own reports; a level report begins with 39 B5.

#include <QByteArray>
#include <QtGlobal>

constexpr char ReplyPrefix[2] = {char(0x65), char(0x82)};
constexpr char LevelTag[2] = {char(0x39), char(0xB5)};

// Bytes of a reply's head: enough to tell which frame it acknowledges.
constexpr int ReplyHeadSize = 4;
// Where a reply holds the byte after 65 82 (a command character or a
// channel) and the byte after that (an argument or a code).
constexpr int ReplySelectorAt = 2;
constexpr int ReplyCodeAt = 3;

// The channel bytes of the effect returns' state reports, which carry the
// foot switch too (the returns' own channels are 09 and 0A).
constexpr quint8 FootSwitchEffect1 = 0x0C;
constexpr quint8 FootSwitchEffect2 = 0x0D;

// How long a reply may take from its first byte to its last. A short reply
// crosses any line in a few milliseconds; the state dump needs 84 ms at
// 115200 baud and may come in bursts over a slow bridge. Both wait far longer
// than that, so that only a reply cut short runs out of time.
constexpr int ReplyWaitMs = 500;
constexpr int DumpWaitMs = 2000;

enum class EffectReport : quint8;

enum class ReplyMeaning : quint8 {
    Hello,
    Bye,
    StateDump,           // the dump request answered: 968 bytes follow
    MemoryRecalled,
    StateReread,         // the device wants its state read again
    MemoryStored,
    CopyDone,
    EqReset,             // the byte after the command is the channel
    PresetAccepted,
    EffectStored,        // effect settings stored in a user effect memory
    EffectModeReport,    // 09/0A 27 and four bytes
    FullEffectReport,    // 09/0A 2A 2B and 43 bytes
    EffectStateReport,   // 0C/0D 2A and 44 bytes, the foot switch first
    ReverbProgramReport, // F6 and the 11 reverb/delay parameters
    ModProgramReport,    // F7 and the 8 modulation parameters
    Acknowledgement,     // a frame answered, nothing more
    LevelReport          // 39 B5, left, right
};

struct ReplyRow;

// What stands at the start of some bytes of the device stream.
struct ReplyMatch
{
    enum State { NoReply, Undecided, Found };
    State state;
    const ReplyRow *row;   // when Found
};

// Matches the bytes at p (`available` of them, at least one) against the table.
// Undecided: they may begin a reply, and more bytes will tell which. When no
// more bytes follow (`more` false), a row that would need them is passed
// over: 65 82 09 2A at the end of whole replies acknowledges a recall.
ReplyMatch matchReply(const char *p, int available, bool more = true);

// The length of a reply found by matchReply, and where its data begins.
int replyLength(const ReplyRow &row);
int replyDataOffset(const ReplyRow &row);
ReplyMeaning replyMeaning(const ReplyRow &row);
// The layout of its data when it is an effect report, EffectReport::None otherwise.
EffectReport replyReport(const ReplyRow &row);

// Whether one of the `seen` bytes of a reply found at `reply` is none of the
// reply's own: an effect report whose rest the line lost, completed by the
// bytes of what came next (effectreports.h).
bool holdsForeignByte(const char *reply, int seen, const ReplyRow &row);

// How long a reply begun with these bytes may take to be whole: the time of
// the longest reply they may begin.
int replyWaitMs(const char *p, int available);

// How the state dump begins: 65 82 31 FF, the answer to the dump request.
const QByteArray &stateDumpHead();

// Whether data[0, size) is the start of a state dump's head, short of the whole.
bool beginsStateDumpHead(const char *data, int size);

// How many of the last bytes of data[from, size) begin a state dump's head
// (fewer than the whole head); 0 when they do not.
int dumpHeadBegunAtEnd(const char *data, int from, int size);

// Whether `c` may be the first byte of a reply: 65 or 39.
bool mayBeginReply(char c);

// Where the next reply may begin in data[from, size): 65 82 or 39 B5, or a
// last byte that may be the first of one. `size` when there is none.
int nextReplyStart(const char *data, int from, int size);

// Whether the reply to system command `command` repeats the frame's argument
// after the command character (the dump request's FF, the EQ reset's
// channel): the reply pattern of that frame then holds the argument too.
bool replyEchoesArgument(int command);

// The effect return (0 or 1) that an effect report's channel byte names: 09
// or 0C for the first, 0A or 0D for the second (0C/0D: reported with the
// foot switch). -1 for any other byte.
int effectReturnOfReply(quint8 channelByte);

#endif // REPLYTABLE_H
