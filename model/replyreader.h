#ifndef REPLYREADER_H
#define REPLYREADER_H

// What the mixer sends, cut into whole replies. The link (for its
// acknowledgements) and the reply dispatcher each run one reader over the
// same byte stream.
//
// Every reply starts with 65 82 and, for a level report, with 39 B5; its
// first bytes tell its length, so a read is cut into replies without ever
// searching a reply's payload. Bytes that start no known reply are skipped
// up to the next 65 82 or 39 B5. A reply cut short by the end of a read (the
// tail) is completed by the next read; the reader's owner drops a tail that
// has stood too long.

#include <QByteArray>
#include <QVector>

// The first bytes of every reply, and of a level report (then left, right).
constexpr char ReplyPrefix[2] = {char(0x65), char(0x82)};
constexpr char LevelTag[2] = {char(0x39), char(0xB5)};
constexpr int LevelReportSize = 4;

// What follows 65 82 is the command character or the channel and code of the
// frame answered (commandframe.h), or one of the device's own reports:
namespace ReplyCode {
constexpr quint8 Reread = 0x7F;          // the device wants its state read again
// Effect reports: the effect return's channel byte 09/0A, or 0C/0D for the
// same returns reported together with the foot switch, then the code.
constexpr quint8 Effect1WithFootSwitch = 0x0C;
constexpr quint8 Effect2WithFootSwitch = 0x0D;
constexpr quint8 FxModeReport = 0x27;    // 09/0A only
// After 09/0A: EffectRecallCode alone acknowledges a recall; followed by
// EffectStoreCode it is the full report. After 0C/0D it is the state report.
constexpr int FxModeReportSize = 4;
constexpr int LayoutASize = 43;
constexpr int LayoutBSize = 44;
constexpr int ReverbParamCount = 11;     // after ReverbProgramCode
constexpr int ModParamCount = 8;         // after ModProgramCode
} // namespace ReplyCode

// Bytes of a reply's head: enough to tell which frame it acknowledges.
constexpr int ReplyHeadSize = 4;

class ReplyReader
{
public:
    struct Reply
    {
        QByteArray bytes;
        // Where the reply began in the bytes of this read; negative when it
        // began in an earlier read.
        int offset;
    };

    // Takes the next bytes of the stream. `replies` receives the replies
    // they complete, in order. `heads` receives, once per reply, the head of
    // every 65 82 reply (its first four bytes, or all of a shorter one) as
    // soon as the head is there, whether or not the rest of it is.
    void read(const QByteArray &bytes, QVector<Reply> *replies, QVector<QByteArray> *heads = nullptr);

    // The bytes held for the next read: a reply begun but not complete, or a
    // last byte that may begin one.
    int tailSize() const { return tail.size(); }
    void dropTail();

private:
    QByteArray tail;
    bool tailHeadTaken = false;   // the head of the reply in the tail went out
};

#endif // REPLYREADER_H
