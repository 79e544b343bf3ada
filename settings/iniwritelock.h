#pragma once

#include <QLockFile>
#include <QString>

#include <chrono>

// Serialises writers of one settings file across processes, so each write reads
// the file, changes its one value and saves it with no other write in between.
// A lock left behind by a killed process is taken over: on the same machine its
// dead process ID gives it away at once; otherwise it counts as abandoned after
// staleAfter, far longer than any write holds it.
class IniWriteLock
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{3000};
    static constexpr std::chrono::milliseconds staleAfter{10000};

    explicit IniWriteLock(const QString &lockPath);

    // Waits up to timeout; false if another live writer keeps the lock that long
    // or the lock file cannot be created at all.
    bool acquire(std::chrono::milliseconds timeout = defaultTimeout);

private:
    QLockFile lock;
};
