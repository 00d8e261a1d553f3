#ifndef DEVICEREPLIES_H
#define DEVICEREPLIES_H

// Turns what the mixer sends back into an ordered list of events: the answers
// to the system commands, the 968-byte state dump, effect reports and level
// reports. Every whole reply of a read is acted on, in the order it came;
// a reply cut short by the end of a read waits for the next one (see
// ReplyReader). The effect reports are written into the effect-return records
// here; every other consequence (dump and preset parsing, copies, EQ resets,
// pages, timers, messages) is the caller's.

#include <QByteArray>
#include <QObject>
#include <QVector>

#include "replyreader.h"

struct ReplyEvent
{
    enum Kind {
        Hello,
        Bye,
        DumpComplete,     // data: the 968 dump bytes; form: how the dump arrived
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
    // How a dump arrived. Direct: a read began with it and held it whole,
    // with no level report after it; Search: it came whole within a read
    // otherwise; Collected: it took more than one read.
    enum Form { Direct, Search, Collected };

    Kind kind;
    Form form = Direct;
    int channel = -1;
    int left = 0;
    int right = 0;
    QByteArray data;
};

class DeviceReplies : public QObject
{
public:
    explicit DeviceReplies(QObject *parent = nullptr) : QObject(parent) {}

    // Cuts one device read into replies and returns their events, in order.
    QVector<ReplyEvent> parse(const QByteArray &read);

    // Drops a reply waiting for the rest of its bytes: a new session, a link
    // that ended, or a tail the link gave up on.
    void reset();

    // Bytes held for the next read (a reply not yet complete).
    int pendingSize() const { return reader.tailSize(); }

private:
    void handle(const ReplyReader::Reply &reply, bool levelLater, QVector<ReplyEvent> &events);
    void handleEffect(const QByteArray &reply, QVector<ReplyEvent> &events);

    ReplyReader reader;
};

#endif // DEVICEREPLIES_H
