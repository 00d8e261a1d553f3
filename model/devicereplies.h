#ifndef DEVICEREPLIES_H
#define DEVICEREPLIES_H

// Turns whole device replies (what the link's reply reader passes on) into
// events for the reply dispatcher: the answers to the system commands, the
// 968-byte state dump, effect reports and level reports. Effect reports are
// written into the effect-return records here, each just before its event;
// every other consequence (dump and preset parsing, copies, EQ resets,
// pages, timers, messages) is the caller's.

#include <QByteArray>

#include <functional>

struct ReplyEvent
{
    enum Kind {
        Hello,
        Bye,
        DumpComplete,     // data: the 968 dump bytes; form: where the dump stood
        MemoryRecalled,   // a user memory was recalled: its state is to be read
        StateReread,      // the device wants its state read again
        MemoryStored,
        CopyDone,
        EqReset,          // channel 0-15
        PresetAccepted,
        EffectStored,     // effect settings stored in a user effect memory
        EffectChanged,    // effect record `channel` (9 or 10) updated by a report
        LevelReport       // left, right: 0-255
    };
    // Where a dump stood among the replies of one read. Direct: first, and no
    // level report after it; Search: anywhere else.
    enum Form { Direct, Search };

    Kind kind;
    Form form = Direct;
    int channel = -1;
    int left = 0;
    int right = 0;
    QByteArray data;
};

// Acts on the whole replies of one read, in order, and hands each event to
// `handle`; stops as soon as `handle` returns false (the session ended, so
// nothing after it is acted on, not even an effect report).
void dispatchReplies(const QByteArray &replies, const std::function<bool(const ReplyEvent &)> &handle);

#endif // DEVICEREPLIES_H
