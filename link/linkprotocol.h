#ifndef LINKPROTOCOL_H
#define LINKPROTOCOL_H

#include "linkanswer.h"

// The codes that CommunicationThread::CommunicationCheckout reports.
enum LinkStatus {
    LinkNetworkOpen = 1,     // the TCP link passed the link check
    LinkSerialOpen = 2,      // a serial link passed the link check
    LinkAcknowledged = 10,   // the frame in flight was acknowledged
    LinkTimeout = -1,        // retry limit reached, queues emptied
    LinkUnavailable = -2     // no transport passed the link check
};

#endif // LINKPROTOCOL_H
