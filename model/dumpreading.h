#ifndef DUMPREADING_H
#define DUMPREADING_H

// Reading the device's state: a state dump is taken only once two dumps read
// one after the other agree byte for byte. A dump whose bytes a line lost is
// completed by whatever the device sent next (level reports, the answers to
// other frames): its length is right, its values are not, and nothing in its
// bytes tells. The next dump, asked for at once, does.
//
// Dumps also disagree when a control moves on the mixer between them: a
// mixer in use is read for as long as it takes. Only a Connect has a limit;
// a session that runs keeps what it loaded last until two dumps agree. A
// dump that comes after a load and differs from it shows that the mixer has
// moved on since, and is read on, quietly, to its last state.
//
// A dump counts only when it was read after the reading's latest request
// went out to the device, and each request counts one dump: the others are
// late answers to requests sent before (a slow line, the link sending a
// request again, a session that ended), of a state older than the one asked
// for. A frame of the user's changes the state too: a dump asked for before
// it went out cannot show it, so the dumps read so far are forgotten and
// the load comes from requests written after it. The link sends frames in
// the order it gets them, so a request written after the frame goes out
// after it.
//
// Whenever an outcome says so (start, requestSent, take), the caller writes
// one dump request to the link. At most one request waits to go out at a
// time, so the link never merges two of them into one.

#include <QByteArray>
#include <QtGlobal>

class DumpReading
{
public:
    enum Outcome {
        Ignore,     // no dump is wanted, or this one answers no request of the reading
        AskAgain,   // ask the device for its dump once more
        Load,       // this dump is the device's state
        GiveUp      // no state could be trusted in time: the Connect failed
    };
    // What asked for the state, weakest first. A reading asked for again
    // while one runs keeps the strongest cause, and what it shows when done
    // follows it.
    enum Cause {
        DeviceChanged,    // the device asked for its state to be read again, or showed it changed
        MemoryRecalled,   // a user memory was recalled
        Connect           // a new session: the device answered the hello
    };
    // A Connect whose dumps have not agreed this long after the hello fails.
    static constexpr qint64 ConnectLimitMs = 15000;

    // A dump is wanted, from now on: dumps read before are forgotten, since
    // the state may have changed since them. True when a request is to be
    // written; a request still waiting to go out is asked late enough.
    bool start(Cause cause, qint64 nowMs);
    // A dump request went out to the device. True when another is to be
    // written: the user changed the state after this one was written.
    bool requestSent();
    // A frame that may change the device's state was written to the link.
    void edited();
    // The session ended, or is ending: no dump is wanted any more, and the
    // state loaded in it is no state of the next.
    void stop();
    bool isPending() const { return pending; }
    // What asked for the reading running or last done.
    Cause cause() const { return why; }

    // What to do with a whole dump that arrived at nowMs.
    Outcome take(const QByteArray &dump, qint64 nowMs);

private:
    // A request is to be written: it waits to go out from now on.
    bool ask();

    bool pending = false;
    Cause why = DeviceChanged;
    qint64 startedMs = 0;
    bool asked = false;            // the latest request went out: the next dump answers it
    bool requestWaiting = false;   // a request written has not gone out yet
    bool waitingIsStale = false;   // the user changed the state after it was written
    QByteArray previous;           // the dump counted last in this reading
    QByteArray loaded;             // the dump loaded last in this session
};

#endif // DUMPREADING_H
