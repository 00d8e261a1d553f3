#ifndef REPLYREADER_H
#define REPLYREADER_H

// What the mixer sends, cut into whole replies. The link runs the one reader
// of device bytes: it acknowledges frames by the replies' heads and passes
// the whole replies on to the reply dispatcher, which only ever sees whole
// replies.
//
// Replies are cut by the lengths of the reply table, so a payload is never
// searched. Bytes that begin no reply are skipped up to the next 65 82 or
// 39 B5. A reply cut short by the end of a read waits for the next read, but
// only for its time (replytable.h), counted from the read that brought its
// first byte: a line that lost bytes must not have the replies after them
// taken as the rest. When the time is up the reader drops the reply's 65 82
// or 39 B5 and reads the bytes it held after it again, as replies.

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
    // holds the levels to show. `heads` receives the head of every 65 82
    // reply (its first four bytes, or all of a shorter one) once, as soon as
    // it is there, whether or not the rest is.
    QByteArray read(const QByteArray &bytes, qint64 nowMs, QVector<QByteArray> *heads = nullptr);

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
    void cut(Batch &batch, QVector<QByteArray> *heads);
    void giveUp();
    qint64 deadline() const;
    void dropFront(int count);

    struct Arrival
    {
        int end;        // the read's bytes end here in `held`
        qint64 atMs;
    };

    QByteArray held;              // a reply begun, not yet whole
    QVector<Arrival> arrivals;    // when the bytes of `held` were read, oldest first
    bool headTaken = false;       // the head of the reply in `held` went out
};

#endif // REPLYREADER_H
