#include "awaitedanswers.h"

#include "replytable.h"

int *AwaitedAnswers::countOf(ReplyMeaning meaning)
{
    switch (meaning) {
    case ReplyMeaning::MemoryStored: return &memoriesStored;
    case ReplyMeaning::MemoryRecalled: return &memoriesRecalled;
    case ReplyMeaning::CopyDone: return &copies;
    case ReplyMeaning::EffectStored: return &effectsStored;
    default: return nullptr;
    }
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
    memoriesStored = memoriesRecalled = copies = effectsStored = 0;
}
