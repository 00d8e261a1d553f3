#include "linkanswer.h"

#include "replytable.h"

#include <algorithm>

namespace {

// Whether the bytes at p may be a level report: its tag, or its first byte.
bool mayBeLevelReport(const char *p, int available)
{
    return p[0] == LevelTag[0] && matchReply(p, available).state != ReplyMatch::NoReply;
}

} // namespace

LinkAnswerReader::LinkAnswerReader(const QByteArray &before)
{
    // The last bytes of what came before may begin a level report (at most
    // its tag and one level).
    for (int k = std::min(int(before.size()), ReplyHeadSize - 1); k > 0; --k) {
        const QByteArray tail = before.right(k);
        if (mayBeLevelReport(tail.constData(), k)) {
            held = tail;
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
        if (mayBeLevelReport(p, available)) {
            const ReplyMatch match = matchReply(p, available);
            if (match.state != ReplyMatch::Found || available < replyLength(*match.row))
                break;   // the rest of the report comes with the next read
            pos += replyLength(*match.row);
            continue;
        }
        verdict = NotTheMixer;
        held.clear();
        return verdict;
    }
    held.remove(0, pos);
    return verdict;
}
