#pragma once

#include <QString>

namespace Platform {

// Gives the process its own user's environment before any library reads it.
// Root started with a user's environment kept (sudo -E, su -m) would otherwise
// have the libraries it loads (D-Bus's autolaunch, font and shader caches)
// leave files of root's in that user's home, which the user can then neither
// change nor remove. Call it first in main, before the application object.
void useOwnEnvironment();

#ifndef Q_OS_WIN
// The rule it applies, which the clock's own files follow too: a folder counts
// as this user's when it is named by an absolute path and it, or where it is
// missing the nearest folder above it that exists, belongs to the effective user.
bool isOwnFolder(const QString &path);

// $HOME when it is this user's own folder, else the account's home folder.
QString ownHomeFolder();
#endif

} // namespace Platform
