/*
 * Sends the probe and lets a fresh LinkAnswerReader judge each try's bytes. The first Answered
 * verdict is provisional: reading goes on for the settle time, and a later NotTheMixer ends the
 * try as failed.
 */
#include "linkcheck.h"

#include <QElapsedTimer>
#include <QIODevice>

#include "devicereads.h"
#include "linkanswer.h"

namespace {

// After the answer, how long the peer must send nothing but whole replies:
// a port of noise goes on sending.
constexpr int AnswerSettleMs = 20;

} // namespace

bool passLinkCheck(QIODevice *device, const std::function<void(const QByteArray &)> &read)
{
    using Verdict = LinkAnswerReader::Verdict;
    for (int attempt = 0; attempt < LinkCheckTries; ++attempt) {
        device->waitForReadyRead(0);
        LinkAnswerReader answer(readDeviceBytes(device));
        device->write(linkProbe());
        QByteArray tried;
        QElapsedTimer waited;
        waited.start();
        qint64 until = LinkCheckWaitMs;
        Verdict verdict = LinkAnswerReader::Waiting;
        for (qint64 left = until; verdict != LinkAnswerReader::NotTheMixer && left > 0;
             left = until - waited.elapsed()) {
            device->waitForReadyRead(int(left));
            const QByteArray bytes = readDeviceBytes(device);
            tried += bytes;
            const bool answeredBefore = verdict == LinkAnswerReader::Answered;
            verdict = answer.take(bytes);
            // Only the first Answered moves the deadline, and it may move either way: an answer at
            // 50 ms ends the wait at 70 ms, one at 195 ms at 215 ms.
            if (verdict == LinkAnswerReader::Answered && !answeredBefore)
                until = waited.elapsed() + AnswerSettleMs;
        }
        if (read)
            read(tried);
        if (verdict == LinkAnswerReader::Answered)
            return true;
    }
    return false;
}
