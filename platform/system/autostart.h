#pragma once

#include "userfiles.h"

#include <QByteArray>
#include <QString>

// Starting the clock when the user logs in, the way each system offers it for a
// user's own programs: an XDG autostart desktop entry on Linux and other Unix
// systems, a value under the per-user Run key on Windows.
namespace Platform {

// Whether this user's session starts `executable` at login: the entry is there,
// is this user's own, and is exactly the one setStartsAtLogin writes for it. An
// entry for another program, or one altered by hand, does not count.
bool startsAtLogin(const QString &executable);

// Creates the entry that starts `executable` (an absolute path: this very program,
// so it finds the same settings file) at login, or removes it. Returns an empty
// text when done, else a one-line message for the user. Removing an entry that is
// not there is done. An entry that is not a regular file (a link, a FIFO, a
// folder) is someone else's doing: it is neither followed nor replaced.
QString setStartsAtLogin(bool on, const QString &executable);

// The rules as functions of what they need, so every system's can be checked anywhere.

// Where the XDG autostart entry belongs: autostart/zorbel.desktop in this user's
// configuration folder; empty when the system names none.
QString autostartEntryPathFor(const UserConfigFolders &folders);

// Why no XDG autostart entry is written for `executable`, as a one-line message
// for the user; empty when one can be. The programs that start a session read an
// entry's Exec line each their own way: some hand it to a shell, some expand or
// drop what they take for field codes or escapes, some refuse it. So the path
// may hold only what they all pass on as it is: letters (any alphabet's),
// digits, spaces and "/._-+,".
QString autostartRefusalFor(const QString &executable);

// The XDG autostart entry (UTF-8) that starts `executable`; empty when
// autostartRefusalFor refuses it.
QByteArray autostartEntryFor(const QString &executable);

// Why no Run value is written for `executable`, as a one-line message; empty when
// one can be. A Windows path cannot hold the double quote that would end the
// quoted path early, and the command may be 260 characters long at most.
QString runRefusalFor(const QString &executable);

// The command in the Windows Run value that starts `executable`: the path in
// double quotes, with backslashes, so a path with spaces stays one program. The
// value is a plain string, so a "%" in the path is not taken for a variable.
QString runCommandFor(const QString &executable);

} // namespace Platform
