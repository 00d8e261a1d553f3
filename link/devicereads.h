#ifndef DEVICEREADS_H
#define DEVICEREADS_H

#include <QByteArray>

class QIODevice;

// Device bytes the link takes in one read at the most, and the most a serial
// port holds for it: a sender faster than the link reads is held back by the
// transport (TCP's flow control), not by memory.
constexpr qint64 MaxReadBytes = 256 * 1024;

// What the device sent, up to MaxReadBytes. Like readAll, it reads until the
// device has nothing more, which also meets the end of a connection the device
// closed; but readAll would read on for as long as a fast sender keeps the
// socket supplied.
QByteArray readDeviceBytes(QIODevice *device);

#endif // DEVICEREADS_H
