#include "linkanswer.h"

#include "replytable.h"

#include <algorithm>

namespace {

constexpr int LevelReportSize = 4;

} // namespace

LinkAnswerReader::LinkAnswerReader(const QByteArray &before)
{
    // The last 39 or 39 B5 x of what came before may begin a level report.
    for (int k = std::min(int(before.size()), LevelReportSize - 1); k > 0; --k) {
        const QByteArray tail = before.right(k);
        if (tail.at(0) == LevelTag[0] && (k == 1 || tail.at(1) == LevelTag[1])) {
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
        if (p[0] == LevelTag[0] && (available < 2 || p[1] == LevelTag[1])) {
            if (available < LevelReportSize)
                break;   // the rest of the report comes with the next read
            pos += LevelReportSize;
            continue;
        }
        verdict = NotTheMixer;
        held.clear();
        return verdict;
    }
    held.remove(0, pos);
    return verdict;
}
