#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Getting the settings file's bytes in and out safely, on a file that other users
// may share and may try to abuse. A settings file is small; anything over a
// mebibyte is something else that happens to bear the name, and is neither
// parsed nor overwritten.
//
// On Unix, what lies at the settings path is opened only when it is a regular
// file, without ever blocking (a FIFO or a device there is refused, not read),
// and a symbolic link is followed only when it belongs to this user or to the
// owner of the folder it lies in: in a folder other users may write, a link
// they placed would make this user read or write a file of the attacker's
// choosing. That holds for every link on the way, the file's or a folder's,
// however it was reached: a chain of links is as trusted as its least trusted
// link. Writers of one file exclude each other with the kernel's lock on the
// file itself, which dies with its holder, and each write leaves the old file
// or the new one, never a mix, whoever the writer is; the file keeps its owner,
// group and mode (a writer who may not give a new file those changes the old
// one in place).

inline constexpr qint64 maxIniFileSize = 1024 * 1024;

struct IniFileContents
{
    enum class State {
        Missing,    // no file: reads give defaults, a write creates it
        Read,       // bytes holds the whole file
        Unreadable, // a directory, unreadable, too big, a stranger's link...: defaults, no writes
    };
    State state = State::Missing;
    QByteArray bytes;
};

IniFileContents readIniFile(const QString &path);

// Whom a settings file that a write creates is for: everyone who shares the
// copy (the file beside the executable, created as the system's defaults say),
// or this user alone (a per-user file, readable by its owner only, in a folder
// of this user's that the write may create).
enum class IniFileOwner { Shared, ThisUser };

// A change to the file: its new bytes, or nothing when the file needs no change.
using IniChange = std::function<std::optional<QByteArray>(const QByteArray &current)>;

// Applies change to the file as it is under the writers' lock (to the seed's
// bytes while the file is missing) and saves the result whole. False when it
// cannot be done; the file is then as it was.
bool updateIniFile(const QString &path, const QString &seed, IniFileOwner owner, const IniChange &change);

// Whether this user may write the file: it exists and may be written (though
// something that is no settings file, a folder say, then refuses each write with
// the usual message), or it is missing and its folder lets them create it. A
// link is asked about where it leads, and another user's link may not be
// written at all. Only asks; changes nothing.
bool mayWriteIniFile(const QString &path);

// Whether the file lies in a folder of this user's own that they may write, as
// beside a copy of the program they built or unpacked themselves: that file is
// theirs to use even when it is read-only (it is read, and each save says it
// cannot be written), while another user's copy sends them to a file of their
// own. The folder is judged where the path leads, by the same walk as the writes.
bool liesInOwnFolder(const QString &path);
