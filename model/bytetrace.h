#ifndef BYTETRACE_H
#define BYTETRACE_H

#include <QByteArray>

// Device bytes as the debug lines show them: lower-case hex, and of a read
// longer than any reply only its start and its size, so that a stalled
// socket handing over megabytes at once costs no trace of hundreds of MB.
inline QByteArray traceHex(const QByteArray &bytes)
{
    constexpr int ShownBytes = 2048;
    if (bytes.size() <= ShownBytes)
        return bytes.toHex();
    return bytes.left(ShownBytes).toHex() + "... (" + QByteArray::number(bytes.size()) + " bytes)";
}

#endif // BYTETRACE_H
