#ifndef AWAITEDANSWERS_H
#define AWAITEDANSWERS_H

// The answers that end something the user did with a message: a memory
// stored or recalled, a channel copied, effect settings stored. A late answer
// makes the link send the frame again, and the device answers every copy it
// gets; only the first answer to each frame the link sent is the action's
// end.

#include <QByteArray>

enum class ReplyMeaning : quint8;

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
    int *countOf(ReplyMeaning meaning);

    int memoriesStored = 0;
    int memoriesRecalled = 0;
    int copies = 0;
    int effectsStored = 0;
};

#endif // AWAITEDANSWERS_H
