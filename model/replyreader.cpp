#include "replyreader.h"

#include <algorithm>

namespace {

// Cuts data[0, size) into whole replies for `handle`; returns where the
// first reply that is not whole yet begins (size when there is none).
// `headTaken` says whether the head of the reply at data[0] already went out,
// and on return, whether that of the reply at the returned place did.
// `more`: more bytes of the stream may follow data[size - 1].
template<typename Handle>
int cutReplies(const char *data, int size, bool more, bool &headTaken, QVector<QByteArray> *heads,
               const Handle &handle)
{
    int pos = 0;
    while (pos < size) {
        const char *p = data + pos;
        const int available = size - pos;
        const ReplyMatch match = matchReply(p, available, more);
        if (match.state == ReplyMatch::NoReply) {
            pos = nextReplyStart(data, pos + 1, size);
            headTaken = false;
            continue;
        }
        const int length = match.state == ReplyMatch::Found ? replyLength(*match.row) : 0;
        if (heads && !headTaken && p[0] == ReplyPrefix[0]) {
            const int headSize = length ? std::min(length, ReplyHeadSize) : ReplyHeadSize;
            if (available >= headSize) {
                heads->append(QByteArray(p, headSize));
                headTaken = true;
            }
        }
        if (!length || available < length)
            break;
        if (!handle(p, *match.row))
            return size;
        pos += length;
        headTaken = false;
    }
    return pos;
}

} // namespace

// Collects whole replies for the dispatcher, a run of level reports as its last.
class ReplyReader::Batch
{
public:
    explicit Batch(QByteArray &out) : out(out) {}
    ~Batch() { flushLevel(); }

    void add(const char *reply, const ReplyRow &row)
    {
        const int length = replyLength(row);
        if (replyMeaning(row) == ReplyMeaning::LevelReport) {
            // Copied: the bytes it came from may move before the run ends.
            levelSize = std::min(length, int(sizeof level));
            std::copy(reply, reply + levelSize, level);
            return;
        }
        flushLevel();
        out.append(reply, length);
    }

private:
    void flushLevel()
    {
        out.append(level, levelSize);
        levelSize = 0;
    }

    QByteArray &out;
    char level[4];
    int levelSize = 0;
};

QByteArray ReplyReader::read(const QByteArray &bytes, qint64 nowMs, QVector<QByteArray> *heads)
{
    QByteArray out;
    Batch batch(out);
    if (!bytes.isEmpty()) {
        held += bytes;
        arrivals.append({held.size(), nowMs});
        cut(batch, heads);
    }
    // Bytes read now still complete a reply whose time ran out since the
    // last read; one not whole even so was cut short.
    while (!held.isEmpty() && nowMs > deadline()) {
        giveUp();
        cut(batch, heads);
    }
    return out;
}

void ReplyReader::cut(Batch &batch, QVector<QByteArray> *heads)
{
    const int used = cutReplies(held.constData(), held.size(), true, headTaken, heads,
                                [&batch](const char *reply, const ReplyRow &row) {
                                    batch.add(reply, row);
                                    return true;
                                });
    dropFront(used);
}

void ReplyReader::giveUp()
{
    dropFront(std::min(held.size(), int(sizeof ReplyPrefix)));
    headTaken = false;
}

// Counted from the read that brought the first byte held.
qint64 ReplyReader::deadline() const
{
    return arrivals.first().atMs + replyWaitMs(matchReply(held.constData(), held.size()));
}

void ReplyReader::dropFront(int count)
{
    if (count <= 0)
        return;
    // Only what is kept is copied, never the whole of a large read.
    held = count >= held.size() ? QByteArray() : held.mid(count);
    auto kept = arrivals.begin();
    for (Arrival &a : arrivals) {
        a.end -= count;
        if (a.end > 0)
            *kept++ = a;
    }
    arrivals.erase(kept, arrivals.end());
}

void ReplyReader::clear()
{
    held.clear();
    arrivals.clear();
    headTaken = false;
}

void ReplyReader::forEachReply(const QByteArray &replies, const ReplyHandler &handle)
{
    bool headTaken = false;
    cutReplies(replies.constData(), replies.size(), false, headTaken, nullptr, handle);
}
