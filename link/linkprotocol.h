#ifndef LINKPROTOCOL_H
#define LINKPROTOCOL_H

#include <QByteArray>

// The 2-byte link check: the host writes the probe, and the peer is the mixer
// when its answer begins with the expected bytes. Serial and TCP use the same pair.
inline QByteArray linkProbe() { return QByteArrayLiteral("\x5A\xA5"); }
inline QByteArray linkAnswer() { return QByteArrayLiteral("\xA5\x5A"); }

// The codes that CommunicationThread::CommunicationCheckout reports.
enum LinkStatus {
    LinkNetworkOpen = 1,     // the TCP link passed the link check
    LinkSerialOpen = 2,      // a serial link passed the link check
    LinkAcknowledged = 10,   // the frame in flight was acknowledged
    LinkTimeout = -1,        // retry limit reached, queues emptied
    LinkUnavailable = -2     // no transport passed the link check
};

#endif // LINKPROTOCOL_H
