#ifndef AWAITEDANSWERS_H
#define AWAITEDANSWERS_H

// The answers that end something the user did with a message: a memory
// stored or recalled, a channel copied, effect settings stored. Each frame
// of such an action that the link sent awaits one answer of its kind, the
// first that comes. A late answer makes the link send the frame again, and
// the device answers every copy it gets: the answers beyond the ones
// awaited end nothing. Answers are told apart only by their kind, since
// they name no frame.

#include <QByteArray>

#include <array>
#include <iterator>

#include "replytable.h"

class AwaitedAnswers
{
public:
    // Notes a frame that went out to the device with this reply pattern:
    // when its answer ends an action, one more such answer is awaited.
    void sent(const QByteArray &pattern);
    // Whether an answer of this meaning ends an action that awaits it; the
    // action then awaits nothing more.
    bool take(ReplyMeaning meaning);
    // Nothing is awaited any more: the session ended.
    void clear();

private:
    // The answers that end an action of the user's.
    static constexpr ReplyMeaning ActionEnds[] = {
        ReplyMeaning::MemoryStored,
        ReplyMeaning::MemoryRecalled,
        ReplyMeaning::CopyDone,
        ReplyMeaning::EffectStored,
    };

    int *countOf(ReplyMeaning meaning);

    // Answers awaited, one count for each of ActionEnds.
    std::array<int, std::size(ActionEnds)> counts{};
};

#endif // AWAITEDANSWERS_H
