#ifndef DEVICEREPLIES_H
#define DEVICEREPLIES_H

// Turns what the mixer sends back into an ordered list of events: the answers
// to the system commands, the 968-byte state dump (collected over as many
// reads as it takes), effect reports and level reports. It keeps the
// collecting state between reads and writes the effect reports into the
// effect-return records itself; every other consequence (dump and preset
// parsing, copies, EQ resets, pages, timers, messages) is the caller's.
//
// A read is split as the device composes it: while a dump is being collected
// its bytes are payload only and never searched; a dump header anywhere in a
// read starts collecting, and whatever follows a completed dump is handled as
// a read of its own. Everything else follows the reply rules: the direct form
// (a read that starts with 65 82 and holds no level tag: its first reply), the
// pattern search (the first pattern of the table found anywhere, acted on with
// the bytes after its last occurrence) and, when no pattern is found, the
// level reports.

#include <QByteArray>
#include <QObject>
#include <QVector>

#include "presetimage.h"

struct ReplyEvent
{
    enum Kind {
        Hello,
        Bye,
        DumpComplete,     // data: the 968 dump bytes; form: how the dump arrived
        MemoryRecalled,   // form Direct: request the dump; Search: watchdog only
        StateReread,      // the device wants its state read again
        MemoryStored,
        CopyDone,
        EqReset,          // channel 0-15
        PresetAccepted,
        EffectStored,     // effect settings stored in a user effect memory
        EffectChanged,    // effect record `channel` (9 or 10) updated by a report
        LevelReport       // left, right: 0-255
    };
    // Direct: the read started with the dump header and the whole dump was in it;
    // Search: the whole dump followed a header found later in the read (or a
    // level tag followed the dump); Collected: the dump took more than one read.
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

    // Splits one device read into its events, in the order they are to be acted on.
    QVector<ReplyEvent> parse(const QByteArray &read);

    // Drops a dump being collected (a new session, or the link ended).
    void reset();

    bool collecting() const { return m_collecting; }
    int collectedSize() const { return m_dump.size(); }

private:
    void handleSegment(const QByteArray &segment, QVector<ReplyEvent> &events);
    void handleDirect(const QByteArray &segment, QVector<ReplyEvent> &events);
    bool handleSearch(const QByteArray &segment, QVector<ReplyEvent> &events);

    bool m_collecting = false;
    ReplyEvent::Form m_dumpForm = ReplyEvent::Collected;
    QByteArray m_dump;
};

#endif // DEVICEREPLIES_H
