#include "linkanswer.h"

#include "replytable.h"

#include <algorithm>

namespace {

// What stands at the start of `available` bytes at p.
enum class Cut {
    NoReply,    // no reply begins there
    Partial,    // a reply, or what may begin one: more bytes will tell
    Whole       // a whole reply, `length` bytes long
};

// Cuts the reply at p by the table. A reply whose data holds a byte that is
// none of its own (an effect report's) is no reply.
Cut cutReply(const char *p, int available, int *length)
{
    const ReplyMatch match = matchReply(p, available);
    if (match.state == ReplyMatch::NoReply)
        return Cut::NoReply;
    if (match.state == ReplyMatch::Undecided)
        return Cut::Partial;
    *length = replyLength(*match.row);
    if (holdsForeignByte(p, std::min(available, *length), *match.row))
        return Cut::NoReply;
    return available < *length ? Cut::Partial : Cut::Whole;
}

} // namespace

LinkAnswerReader::LinkAnswerReader(const QByteArray &before)
{
    // Cut from its start, skipping what begins no reply: only the last
    // reply, when it is not whole, is kept to be finished after the probe.
    const char *data = before.constData();
    const int size = before.size();
    int pos = 0;
    while (pos < size) {
        int length = 0;
        switch (cutReply(data + pos, size - pos, &length)) {
        case Cut::NoReply:
            pos = nextReplyStart(data, pos + 1, size);
            break;
        case Cut::Partial:
            held = before.mid(pos);
            return;
        case Cut::Whole:
            pos += length;
            break;
        }
    }
}

LinkAnswerReader::Verdict LinkAnswerReader::take(const QByteArray &bytes)
{
    if (verdict == NotTheMixer)
        return verdict;
    held += bytes;
    const QByteArray answer = linkAnswer();
    int pos = 0;
    while (pos < held.size()) {
        const char *p = held.constData() + pos;
        const int available = held.size() - pos;
        if (p[0] == answer.at(0) && (available < answer.size() || p[1] == answer.at(1))) {
            if (available < answer.size())
                break;   // the rest of the answer comes with the next read
            verdict = Answered;
            pos += answer.size();
            continue;
        }
        int length = 0;
        const Cut cut = cutReply(p, available, &length);
        if (cut == Cut::Partial)
            break;   // the rest of the reply comes with the next read
        if (cut == Cut::NoReply) {
            verdict = NotTheMixer;
            held.clear();
            return verdict;
        }
        pos += length;
    }
    held.remove(0, pos);
    return verdict;
}
