#pragma once

#include "platform/userfiles.h"

#include <QString>

#include <utility>

// Which settings file the program uses. The file beside the executable serves as
// long as this user may write it. A copy installed where normal users may not
// write gives each of them a file of their own in their configuration folder,
// which starts as a copy of the file beside the executable: what an administrator
// put there still applies, and is never changed by a user.
//
// The choice is made once, at start-up, and the clock and the settings dialog get
// the same one.

struct SettingsLocation
{
    // One file on its own (implicit: any single path is a location).
    SettingsLocation(QString file, QString seed = {}) : file(std::move(file)), seed(std::move(seed)) {}

    QString file; // what is read and written
    QString seed; // read in its place while it does not exist; empty for none
};

enum class UserFolderStyle {
    Xdg,     // $XDG_CONFIG_HOME/zorbel, or ~/.config/zorbel
    Windows, // %LOCALAPPDATA%\Zorbel
};

// This user's own settings file, or an empty text when the system names no place
// for it. XDG_CONFIG_HOME counts only when it is absolute, as the XDG rules say.
QString perUserSettingsPathFor(const Platform::UserConfigFolders &folders, UserFolderStyle style);

// besideExecutable is the file beside the executable; besideWritable, whether
// this user may write it (or create it). With no per-user place at all the file
// beside the executable stays, and its writes say that they fail.
SettingsLocation settingsLocationFor(const QString &besideExecutable, bool besideWritable,
                                     const Platform::UserConfigFolders &folders, UserFolderStyle style);
