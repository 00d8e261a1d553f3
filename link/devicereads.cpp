#include "devicereads.h"

#include <QIODevice>

QByteArray readDeviceBytes(QIODevice *device)
{
    // In chunks: a read allocates all it asks for, however little comes.
    constexpr qint64 ChunkBytes = 16 * 1024;
    QByteArray bytes;
    while (bytes.size() < MaxReadBytes) {
        const QByteArray more = device->read(qMin(ChunkBytes, MaxReadBytes - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    return bytes;
}
