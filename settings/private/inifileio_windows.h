#pragma once

#include <QLockFile>
#include <QString>

#include <chrono>

// Windows has no lock that a process may take on a file that another replaces,
// so writers there serialise on a lock file: these say where it is, and tests
// hold it to play a slow writer.

// The file a write really changes: a symbolic link's final target, so the write
// lands there and the link stays a link. Absolute in any case.
QString resolvedIniPath(const QString &path);

// Beside the file, or, when its folder is not writable, in the temporary folder
// under a name made from the file's path. Takes the resolved path, so every name
// for one file shares a lock.
QString iniLockPath(const QString &resolvedPath);

// A lock left behind by a killed process is taken over: on the same machine its
// dead process ID gives it away at once, and an empty one (its writer killed
// before it wrote its ID) after emptyGrace; otherwise it counts as abandoned
// after staleAfter, far longer than any write holds it.
class IniWriteLock
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{3000};
    static constexpr std::chrono::milliseconds staleAfter{10000};
    static constexpr std::chrono::milliseconds emptyGrace{500};

    explicit IniWriteLock(const QString &lockPath);

    // Waits up to timeout; false if another live writer keeps the lock that long
    // or the lock file cannot be created at all.
    bool acquire(std::chrono::milliseconds timeout = defaultTimeout);

private:
    bool isAbandonedWhileEmpty() const;

    QString lockPath;
    QLockFile lock;
};
