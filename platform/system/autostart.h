#pragma once

#include "userfiles.h"

#include <QByteArray>
#include <QString>

// Starting the clock when the user logs in, the way each system offers it for a
// user's own programs: an XDG autostart desktop entry on Linux and other Unix
// systems, a value under the per-user Run key on Windows.
namespace Platform {

// Whether this user's session starts the clock at login: the entry exists.
bool startsAtLogin();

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

// The XDG autostart entry (UTF-8) that starts `executable`, which is quoted as the
// Desktop Entry rules say. Empty when no entry can start it: those rules allow no
// "=" in the program's path.
QByteArray autostartEntryFor(const QString &executable);

// The command in the Windows Run value that starts `executable`: the path in
// double quotes, with backslashes, so a path with spaces stays one program.
QString runCommandFor(const QString &executable);

} // namespace Platform
