#ifndef HANDFRAMES_H
#define HANDFRAMES_H

// Command frames and reply patterns built by hand, byte by byte, for tests and
// benchmarks of the link that must not depend on the model's frame builders.

#include <QByteArray>

inline QByteArray handFrameHeader() { return QByteArrayLiteral("\xC5\x67\x35\x31\x31\x30"); }

// Header, LEN, channel, code, one value byte, checksum.
inline QByteArray handParamFrame(quint8 channel, quint8 code, quint8 value)
{
    QByteArray frame = handFrameHeader();
    frame.append(char(4)).append(char(channel)).append(char(code)).append(char(value));
    frame.append(char(quint8(channel + code + value)));
    return frame;
}

// EQ band frame: header, 9, channel, 0x09, band, 0, Q, gain, frequency high, low, checksum.
inline QByteArray handEqFrame(quint8 channel, quint8 band, quint8 q, quint8 gain, quint16 freq)
{
    const quint8 hi = quint8(freq >> 8), lo = quint8(freq & 0xFF);
    QByteArray frame = handFrameHeader();
    frame.append(char(9)).append(char(channel)).append(char(0x09)).append(char(band)).append(char(0));
    frame.append(char(q)).append(char(gain)).append(char(hi)).append(char(lo));
    frame.append(char(quint8(channel + 0x09 + band + q + gain + hi + lo)));
    return frame;
}

// System command: header, 2, command character, argument.
inline QByteArray handSystemFrame(char command, quint8 argument)
{
    QByteArray frame = handFrameHeader();
    frame.append(char(2)).append(command).append(char(argument));
    return frame;
}

// Reply pattern of a parameter or EQ frame: 65 82 channel code.
inline QByteArray handParamPattern(const QByteArray &frame)
{
    return QByteArrayLiteral("\x65\x82") + frame.mid(7, 2);
}

#endif // HANDFRAMES_H
