#ifndef DUMPREADING_H
#define DUMPREADING_H

// Reading the device's state: a state dump is taken only once two dumps read
// one after the other agree byte for byte. A dump whose bytes a line lost is
// completed by whatever the device sent next (level reports, the answers to
// other frames): its length is right, its values are not, and nothing in its
// bytes tells. The next dump, asked for at once, does.

#include <QByteArray>

class DumpReading
{
public:
    enum Outcome {
        Ignore,     // no dump is wanted: a repeated or stray one
        AskAgain,   // ask the device for its dump once more
        Load,       // this dump is the device's state
        GiveUp      // the dumps kept disagreeing: the line is too bad
    };
    // The reading gives up at this many dumps that disagree with the one before.
    static constexpr int MaxDisagreements = 3;

    // A dump is wanted: the session began, a memory was recalled, the device
    // asked for its state to be read again. Earlier dumps are forgotten.
    void start();
    // No dump is wanted any more: the session ended.
    void stop();
    bool isPending() const { return pending; }

    // What to do with a whole dump that arrived.
    Outcome take(const QByteArray &dump);

private:
    bool pending = false;
    QByteArray previous;
    int disagreements = 0;
};

#endif // DUMPREADING_H
