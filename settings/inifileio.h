#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <chrono>

// Getting the settings file's bytes in and out safely. A settings file is small;
// anything over a mebibyte is something else that happens to bear the name, and
// is neither parsed nor overwritten.

inline constexpr qint64 maxIniFileSize = 1024 * 1024;

struct IniFileContents
{
    enum class State {
        Missing,    // no file: reads give defaults, a write creates it
        Read,       // bytes holds the whole file
        Unreadable, // a directory, unreadable, too big...: defaults, no writes
    };
    State state = State::Missing;
    QByteArray bytes;
};

IniFileContents readIniFile(const QString &path);

// The file a write really changes: a symbolic link's final target, so the write
// lands there and the link stays a link. Absolute in any case.
QString resolvedIniPath(const QString &path);

// Where the lock that serialises writers lives: beside the file, or, when its
// folder is not writable, in the temporary folder under a name made from the
// file's path. Takes the resolved path, so every name for one file shares a lock.
QString iniLockPath(const QString &resolvedPath);

// Serialises writers of one settings file across processes, so each write reads
// the file, changes its one value and saves it with no other write in between.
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

// Replaces the file's contents atomically (temporary file and rename); where the
// folder does not allow that but the file is writable, writes the file in place.
bool saveIniFile(const QString &resolvedPath, const QByteArray &bytes);
