#ifndef QUIETDEBUG_H
#define QUIETDEBUG_H

// A message handler for the benchmarks without a window: the link's debug
// lines go, anything worse is printed.

#include <QTextStream>
#include <QtGlobal>

inline void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        QTextStream(stderr) << message << "\n";
}

#endif // QUIETDEBUG_H
