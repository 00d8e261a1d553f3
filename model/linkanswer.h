#ifndef LINKANSWER_H
#define LINKANSWER_H

// The 2-byte link check: the host writes the probe, and the peer is the mixer
// when it answers with the expected bytes. Serial and TCP use the same pair.

#include <QByteArray>

inline QByteArray linkProbe() { return QByteArrayLiteral("\x5A\xA5"); }
inline QByteArray linkAnswer() { return QByteArrayLiteral("\xA5\x5A"); }

// Reads what a peer sends after the probe. Only an answer that follows the
// probe counts: before it the peer may send nothing but whole level reports
// (a mixer that was left running keeps reporting), and after it nothing but
// level reports and more answers (a late answer to an earlier probe). Any
// other byte says the peer is something else: a port of noise or text may
// spell the answer anywhere.
class LinkAnswerReader
{
public:
    enum Verdict { Waiting, Answered, NotTheMixer };

    // `before`: what the peer sent before the probe, which the host dropped.
    // A level report that it ended in the middle of is finished by the first
    // bytes after the probe.
    explicit LinkAnswerReader(const QByteArray &before = QByteArray());

    // Takes the next bytes after the probe and says what they make of the
    // peer so far. Answered may still turn into NotTheMixer with later bytes.
    Verdict take(const QByteArray &bytes);

    // Bytes held: the start of a level report or of the answer.
    int pendingSize() const { return held.size(); }

private:
    QByteArray held;
    Verdict verdict = Waiting;
};

#endif // LINKANSWER_H
