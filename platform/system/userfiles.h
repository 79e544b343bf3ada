#pragma once

#include <QString>

// What the system says about where the user's configuration belongs (and the
// system's, which a user's may start from).
namespace Platform {

// The places the system names for the user's configuration, as they are set; which
// of them counts is the caller's rule.
struct UserConfigFolders
{
    // Unix: each only when it belongs to the user the program runs as; HOME
    // falls back to the account's home folder.
    QString xdgConfigHome; // $XDG_CONFIG_HOME (Linux and other Unix systems)
    QString home;          // $HOME, or the account's home folder
    QString localAppData;  // %LOCALAPPDATA% (Windows)
    QString xdgConfigDirs; // $XDG_CONFIG_DIRS, the system's folders, ":"-separated
};
UserConfigFolders userConfigFolders();

} // namespace Platform
