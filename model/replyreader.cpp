#include "replyreader.h"

#include "effectreports.h"
#include "presetimage.h"

#include <algorithm>
#include <cstring>

namespace {

// Where a dump's head begins among the bytes of a reply after its first
// (the reply is `length` long, `available` bytes of it and after it are
// read); 0 when none does.
int dumpHeadInside(const char *reply, int available, int length)
{
    const QByteArray &head = stateDumpHead();
    const int searched = std::min(available, length + int(head.size()) - 1) - 1;
    const int at = QByteArray::fromRawData(reply + 1, std::max(searched, 0)).indexOf(head);
    return at >= 0 ? at + 1 : 0;
}

void noteGivenUp(QVector<QByteArray> *givenUp, const char *reply, int size)
{
    if (givenUp)
        givenUp->append(QByteArray(reply, std::min(size, ReplyHeadSize)));
}

} // namespace

// Collects whole replies for the dispatcher, a run of level reports as its last.
class ReplyReader::Batch
{
public:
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

    // The replies collected, the last level report included.
    QByteArray take()
    {
        flushLevel();
        QByteArray replies;
        replies.swap(out);
        return replies;
    }

private:
    void flushLevel()
    {
        out.append(level, levelSize);
        levelSize = 0;
    }

    QByteArray out;
    char level[4];
    int levelSize = 0;
};

QByteArray ReplyReader::read(const QByteArray &bytes, qint64 nowMs, QVector<QByteArray> *givenUp)
{
    Batch batch;
    if (!bytes.isEmpty()) {
        held += bytes;
        arrivals.append({held.size(), nowMs});
        cut(batch, givenUp);
    }
    // Bytes read now still complete a reply whose time ran out since the
    // last read; one not whole even so was cut short.
    while (!held.isEmpty() && nowMs > deadline())
        giveUpHeld(batch, givenUp);
    return batch.take();
}

QByteArray ReplyReader::replyUnderWay() const
{
    return held.left(ReplyHeadSize);
}

void ReplyReader::cut(Batch &batch, QVector<QByteArray> *givenUp)
{
    int pos = 0;
    while (pos < held.size()) {
        if (!headRest.isEmpty()) {
            // Whether the bytes after a dump's head given up go on with it.
            const int compared = std::min(held.size() - pos, headRest.size());
            if (memcmp(held.constData() + pos, headRest.constData(), size_t(compared)) != 0) {
                headRest.clear();
            } else if (compared < headRest.size()) {
                break;
            } else {
                pos += headRest.size();
                skipLeft = DeviceDumpSize;
                headRest.clear();
                continue;
            }
        }
        if (skipLeft > 0) {
            const int next = skipDumpRest(pos);
            if (next == pos && skipLeft > 0)
                break;   // what is left may begin a new dump
            pos = next;
            continue;
        }
        const char *p = held.constData() + pos;
        const int available = held.size() - pos;
        const ReplyMatch match = matchReply(p, available);
        if (match.state == ReplyMatch::NoReply) {
            pos = nextReplyStart(held.constData(), pos + 1, held.size());
            continue;
        }
        if (match.state == ReplyMatch::Undecided)
            break;
        const int length = replyLength(*match.row);
        if (holdsForeignByte(p, std::min(available, length), *match.row)) {
            noteGivenUp(givenUp, p, available);
            pos += int(sizeof ReplyPrefix);
            continue;
        }
        if (const int dumpAt = dumpHeadInside(p, available, length)) {
            noteGivenUp(givenUp, p, available);
            pos += dumpAt;
            continue;
        }
        if (available < length)
            break;
        const int end = pos + length;
        if (replyReport(*match.row) != EffectReport::None && mayBeginReply(held.at(end - 1))) {
            // An effect report one byte short takes the first byte of the
            // reply after it (65 or 39, values a report holds). So a report
            // that ends in one waits for the byte after it, or its time: when
            // the two spell the start of a reply, the report is given up and
            // that reply begins at its last byte. Any other last byte is the
            // report's own, and the report counts at once.
            if (end == held.size())
                break;
            if (matchReply(held.constData() + end - 1, 2).state != ReplyMatch::NoReply) {
                noteGivenUp(givenUp, p, available);
                pos = end - 1;
                continue;
            }
        }
        // A whole reply whose last bytes may begin a dump's head waits for
        // the bytes after it to tell.
        const int begun = dumpHeadBegunAtEnd(held.constData(), pos + 1, held.size());
        if (begun > 0 && held.size() - begun < end)
            break;
        batch.add(p, *match.row);
        pos += length;
    }
    dropFront(pos);
}

// Drops the rest of a dump given up from `pos` on: as many bytes as the dump
// lacked, or fewer when a new dump begins among them. Returns where reading
// goes on; `pos` itself while the last bytes may be the start of a new dump.
int ReplyReader::skipDumpRest(int pos)
{
    const int next = held.indexOf(stateDumpHead(), pos);
    if (next >= 0 && next <= pos + skipLeft) {
        skipLeft = 0;
        return next;
    }
    int kept = dumpHeadBegunAtEnd(held.constData(), pos, held.size());
    if (held.size() - kept > pos + skipLeft)
        kept = 0;   // it begins after the rest
    const int to = std::min(pos + skipLeft, held.size() - kept);
    skipLeft -= to - pos;
    return to;
}

// The time of the reply held is up: nothing more will come for it.
void ReplyReader::giveUpHeld(Batch &batch, QVector<QByteArray> *givenUp)
{
    if (!headRest.isEmpty()) {
        // Part of the rest of a given-up dump's head came, and no more yet:
        // what goes on with it later is that dump's late rest still.
        headRest = headRest.mid(held.size());
        dropFront(held.size());
        return;
    }
    const QByteArray &head = stateDumpHead();
    if (beginsStateDumpHead(held.constData(), held.size())) {
        // Only the start of a dump's head came (after a dump given up, the
        // only bytes held): what continues it later is a dump's late rest.
        noteGivenUp(givenUp, held.constData(), held.size());
        headRest = head.mid(held.size());
        skipLeft = std::max(0, skipLeft - held.size());
        dropFront(held.size());
        return;
    }
    const ReplyMatch match = matchReply(held.constData(), held.size(), false);
    if (match.state == ReplyMatch::Found) {
        const int length = replyLength(*match.row);
        if (length <= held.size()) {
            // Whole without the byte it waited for: 09 2A, a recall's acknowledgement.
            batch.add(held.constData(), *match.row);
            dropFront(length);
            cut(batch, givenUp);
            return;
        }
        if (replyMeaning(*match.row) == ReplyMeaning::StateDump) {
            noteGivenUp(givenUp, held.constData(), held.size());
            skipLeft = length - held.size();
            // Its last bytes may be the start of the next dump's head.
            if (const int begun = dumpHeadBegunAtEnd(held.constData(), 1, held.size()))
                headRest = head.mid(begun);
            dropFront(held.size());
            return;
        }
    }
    noteGivenUp(givenUp, held.constData(), held.size());
    dropFront(std::min(held.size(), int(sizeof ReplyPrefix)));
    cut(batch, givenUp);
}

// Counted from the read that brought the first byte held; for a whole reply
// that waits for the bytes after it, from the read that completed it: a
// stall inside a reply leaves the time to see what follows it.
qint64 ReplyReader::deadline() const
{
    const ReplyMatch match = matchReply(held.constData(), held.size(), false);
    const int length = match.state == ReplyMatch::Found ? replyLength(*match.row) : 0;
    if (length > 0 && held.size() >= length) {
        const auto completed = std::find_if(arrivals.begin(), arrivals.end(),
                                            [length](const Arrival &a) { return a.end >= length; });
        return completed->atMs + ReplyWaitMs;
    }
    return arrivals.first().atMs + replyWaitMs(held.constData(), held.size());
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
    skipLeft = 0;
    headRest.clear();
}

void ReplyReader::forEachReply(const QByteArray &replies, const ReplyHandler &handle)
{
    const char *data = replies.constData();
    const int size = replies.size();
    int pos = 0;
    while (pos < size) {
        const ReplyMatch match = matchReply(data + pos, size - pos, false);
        if (match.state == ReplyMatch::NoReply) {
            pos = nextReplyStart(data, pos + 1, size);
            continue;
        }
        if (match.state != ReplyMatch::Found || size - pos < replyLength(*match.row))
            return;
        if (!handle(data + pos, *match.row))
            return;
        pos += replyLength(*match.row);
    }
}
