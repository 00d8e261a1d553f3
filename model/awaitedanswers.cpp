/*
 * Looks a sent pattern up in the reply table to learn which kind of answer it awaits and counts
 * it; each arriving answer of that kind takes one off until the count is zero.
 */
#include "awaitedanswers.h"

#include <algorithm>

int *AwaitedAnswers::countOf(ReplyMeaning meaning)
{
    // The position in ActionEnds is also the index into counts.
    const auto *kind = std::find(std::begin(ActionEnds), std::end(ActionEnds), meaning);
    return kind == std::end(ActionEnds) ? nullptr : &counts[std::size_t(kind - std::begin(ActionEnds))];
}

void AwaitedAnswers::sent(const QByteArray &pattern)
{
    if (pattern.isEmpty())
        return;
    const ReplyMatch match = matchReply(pattern.constData(), pattern.size(), false);
    if (match.state != ReplyMatch::Found)
        return;
    if (int *count = countOf(replyMeaning(*match.row)))
        ++*count;
}

bool AwaitedAnswers::take(ReplyMeaning meaning)
{
    int *count = countOf(meaning);
    if (!count || *count == 0)
        return false;
    --*count;
    return true;
}

void AwaitedAnswers::clear()
{
    counts.fill(0);
}
