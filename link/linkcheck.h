#ifndef LINKCHECK_H
#define LINKCHECK_H

#include <QByteArray>

#include <functional>

class QIODevice;

constexpr int LinkCheckTries = 5;
constexpr int LinkCheckWaitMs = 200;

// Proves that the peer on `device` is the mixer (linkanswer.h): up to
// LinkCheckTries times, writes the probe and waits up to LinkCheckWaitMs for
// the answer, over as many reads as it comes in, and then a moment longer,
// to see that nothing but whole device replies follows it. Only what the
// peer sends after the probe answers it: what it sent before is dropped
// first. `read`, when given, receives each try's bytes, for the trace.
bool passLinkCheck(QIODevice *device, const std::function<void(const QByteArray &)> &read = {});

#endif // LINKCHECK_H
