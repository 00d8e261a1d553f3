#ifndef REPLYREADER_H
#define REPLYREADER_H

// What the mixer sends, cut into whole replies. The link runs the one reader
// of device bytes: it acknowledges frames by the whole replies and passes
// them on to the reply dispatcher, which only ever sees whole replies.
//
// Replies are cut by the lengths of the reply table, so a payload is never
// searched. Bytes that begin no reply are skipped up to the next 65 82 or
// 39 B5. A reply cut short by the end of a read waits for the next read, but
// only for its time (replytable.h), counted from the read that brought its
// first byte: a line that lost bytes must not have the replies after them
// taken as the rest. A whole reply that waits for the bytes after it to tell
// what it is waits for as long, counted from the read that completed it.
//
// A reply is given up, and none of it reaches the dispatcher, when
// - an effect report holds a byte that is none of its own (effectreports.h):
//   the line lost the report's rest, and the reply that cut it short begins
//   just before that byte; the bytes after the report's 65 82 are read again;
// - an effect report is whole, but its last byte and the byte after it
//   spell the start of a reply (65 82 or 39 B5): one that lacked its last
//   byte took the first byte of the next reply (65 or 39, values a report
//   holds), and that reply begins at its last byte, where reading goes on.
//   A whole report that ends in 65 or 39 waits for the byte after it, and
//   counts without it once its time is up; one that ends in any other byte
//   cannot be short and counts at once;
// - a dump's head (65 82 31 FF) stands inside it: the line lost its rest, and
//   the dump that the device sent next is read. No field of a dump holds the
//   130 and 255 it needs, and no report of the device spells it, so it always
//   begins a dump. A whole reply whose last bytes may begin one waits for the
//   bytes after it (or its time) to tell;
// - its time is up: the bytes after its 65 82 or 39 B5 are read again, except
//   for a state dump. A dump's payload is ordinary values, and they spell
//   replies: the dump's bytes are dropped, and so are as many bytes as it
//   still lacked, which may be its late rest, unless a new dump begins first.
//   When only the start of a dump's head came (65, 65 82, 65 82 31), bytes
//   that go on with the head where it stopped are the dump's late rest too:
//   no reply begins with 82, 31 or FF.

#include <QByteArray>
#include <QVector>

#include <functional>

#include "replytable.h"

class ReplyReader
{
public:
    // Takes the bytes read at nowMs (on a monotonic clock; none: a poll that
    // read nothing) and returns the whole replies they complete, in order,
    // one after another; of a run of level reports only the last one, which
    // holds the levels to show. `givenUp` receives the first bytes (up to a
    // head, ReplyHeadSize) of every reply given up.
    QByteArray read(const QByteArray &bytes, qint64 nowMs, QVector<QByteArray> *givenUp = nullptr);

    // The first bytes (up to a head) of the reply begun and not yet whole:
    // what a reply on its way is known to begin with. Empty when none is.
    QByteArray replyUnderWay() const;

    // Forgets a reply begun: a new session starts with an empty reader.
    void clear();

    // Bytes held for the next read: a reply begun but not whole.
    int pendingSize() const { return held.size(); }

    // Calls `handle` with each whole reply of `replies` (what read returns)
    // in order, until it returns false. Bytes that begin no reply are
    // skipped; an incomplete reply at the end is ignored.
    using ReplyHandler = std::function<bool(const char *reply, const ReplyRow &row)>;
    static void forEachReply(const QByteArray &replies, const ReplyHandler &handle);

private:
    class Batch;
    void cut(Batch &batch, QVector<QByteArray> *givenUp);
    int skipDumpRest(int pos);
    void giveUpHeld(Batch &batch, QVector<QByteArray> *givenUp);
    qint64 deadline() const;
    void dropFront(int count);

    struct Arrival
    {
        int end;        // the read's bytes end here in `held`
        qint64 atMs;
    };

    QByteArray held;              // a reply begun, not yet whole
    QVector<Arrival> arrivals;    // when the bytes of `held` were read, oldest first
    int skipLeft = 0;             // bytes of a given-up dump's rest still to drop
    QByteArray headRest;          // the rest of a dump's head given up after its start
};

#endif // REPLYREADER_H
