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
// a session that runs keeps what it loaded last until two dumps agree. Two
// answers to one request sent again may agree in the middle of the motion:
// a dump that comes after a load and differs from it shows that the mixer
// has moved on since, and is read on, quietly, to its last state.

#include <QByteArray>
#include <QtGlobal>

class DumpReading
{
public:
    enum Outcome {
        Ignore,     // no dump is wanted: one of the state loaded, or of no session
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
    // the state may have changed since them.
    void start(Cause cause, qint64 nowMs);
    // The session ended: no dump is wanted any more, and the state loaded
    // in it is no state of the next.
    void stop();
    bool isPending() const { return pending; }
    // What asked for the reading running or last done.
    Cause cause() const { return why; }

    // What to do with a whole dump that arrived at nowMs.
    Outcome take(const QByteArray &dump, qint64 nowMs);

private:
    bool pending = false;
    Cause why = DeviceChanged;
    qint64 startedMs = 0;
    QByteArray previous;
    QByteArray loaded;   // the dump loaded last in this session
};

#endif // DUMPREADING_H
