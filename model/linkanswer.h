#ifndef LINKANSWER_H
#define LINKANSWER_H

// The 2-byte link check: the host writes the probe, and the peer is the mixer
// when it answers with the expected bytes. Serial and TCP use the same pair.

#include <QByteArray>

inline QByteArray linkProbe() { return QByteArrayLiteral("\x5A\xA5"); }
inline QByteArray linkAnswer() { return QByteArrayLiteral("\xA5\x5A"); }

// Reads what a peer sends after the probe. Only an answer that follows the
// probe counts. Around it the peer may send whole device replies of any kind
// (a mixer in use keeps reporting its levels, asks to be read again, ...)
// and more answers (a late answer to an earlier probe). The replies are cut
// by the lengths of the reply table, so a reply's data is never taken for
// the answer. Any other byte says the peer is something else: a port of
// noise or text may spell the answer, or a reply's start, anywhere. An
// effect report holding a byte that is none of its own is no reply either.
class LinkAnswerReader
{
public:
    enum Verdict { Waiting, Answered, NotTheMixer };

    // `before`: what the peer sent before the probe, which the host dropped
    // unjudged. A reply that it ended in the middle of is finished by the
    // first bytes after the probe.
    explicit LinkAnswerReader(const QByteArray &before = QByteArray());

    // Takes the next bytes after the probe and says what they make of the
    // peer so far. Answered may still turn into NotTheMixer with later bytes.
    Verdict take(const QByteArray &bytes);

    // Bytes held: the start of a reply or of the answer, shorter than the
    // longest reply.
    int pendingSize() const { return held.size(); }

private:
    QByteArray held;
    Verdict verdict = Waiting;
};

#endif // LINKANSWER_H
