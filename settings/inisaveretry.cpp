/*
 * Repeats a failed save on Windows until one succeeds or replaceRetryTime has passed; elsewhere it
 * saves once.
 */
#include "inisaveretry.h"

#include "inifileio.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

bool saveIniFileRetrying(const QString &resolvedPath, const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    const QDeadlineTimer deadline(replaceRetryTime);
    while (!saveIniFile(resolvedPath, bytes)) {
        if (deadline.hasExpired())
            return false;
        // Waits 1 to 3 ms, since bounded(3) gives 0 to 2.
        QThread::msleep(1 + QRandomGenerator::global()->bounded(3));
    }
    return true;
#else
    return saveIniFile(resolvedPath, bytes);
#endif
}
