#pragma once

#include <QString>

// What the system says about the user's own files: whether a file may be written,
// and where the user's configuration belongs (and the system's, which a user's
// may start from).
namespace Platform {

// Whether the user the program runs as (the effective user: root may write almost
// anything, nobody almost nothing) may write the file: it exists and may be
// written, or it does not exist and its folder lets it be created. Only asks;
// changes nothing.
bool mayWriteFile(const QString &path);

// The places the system names for the user's configuration, as they are set; which
// of them counts is the caller's rule.
struct UserConfigFolders
{
    QString xdgConfigHome; // $XDG_CONFIG_HOME (Linux and other Unix systems)
    QString home;          // $HOME, or the account's home folder when it is not set
    QString localAppData;  // %LOCALAPPDATA% (Windows)
    QString xdgConfigDirs; // $XDG_CONFIG_DIRS, the system's folders, ":"-separated
};
UserConfigFolders userConfigFolders();

} // namespace Platform
