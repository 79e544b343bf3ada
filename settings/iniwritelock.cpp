#include "settings/iniwritelock.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

IniWriteLock::IniWriteLock(const QString &lockPath) : lock(lockPath)
{
    lock.setStaleLockTime(int(staleAfter.count()));
}

bool IniWriteLock::acquire(std::chrono::milliseconds timeout)
{
    // QLockFile's own waiting doubles its pause from 100 ms, which makes busy
    // writers queue for seconds; writes hold the lock for milliseconds, so poll
    // briefly, with a little jitter so two waiters do not stay in step.
    const QDeadlineTimer deadline(timeout);
    forever {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(2 + QRandomGenerator::global()->bounded(8));
    }
}
