#pragma once

#include "userfiles.h"

#include <QString>

#include <utility>

// Where this clock keeps its settings and under which section.
//
// The settings file lies beside the executable, and serves as long as this user
// may write it. A copy installed where normal users may not write gives each of
// them a file of their own in their configuration folder, which starts as a copy
// of the file beside the executable: what an administrator put there still
// applies, and is never changed by a user. The choice is made once, at start-up,
// and the clock and the settings dialog get the same one.
//
// Each rule is a function of what the system reports, so every platform's rule
// can be checked anywhere; the functions without "For" ask the system.

struct SettingsLocation
{
    // One file on its own (implicit: any single path is a location).
    SettingsLocation(QString file, QString seed = {}) : file(std::move(file)), seed(std::move(seed)) {}

    QString file; // what is read and written
    QString seed; // read in its place while it does not exist; empty for none
};

enum class ExecutableStyle {
    Windows, // "clock.exe": the last four characters give way to ".INI"
    Unix,    // "clock": ".INI" is appended
};

enum class UserFolderStyle {
    Xdg,     // $XDG_CONFIG_HOME/zorbel, or ~/.config/zorbel
    Windows, // %LOCALAPPDATA%\Zorbel
};

QString settingsFilePathFor(const QString &executablePath, ExecutableStyle style);

// This user's own settings file, or an empty text when the system names no place
// for it. XDG_CONFIG_HOME counts only when it is absolute, as the XDG rules say.
QString perUserSettingsPathFor(const Platform::UserConfigFolders &folders, UserFolderStyle style);

// besideExecutable is the file beside the executable; besideWritable, whether
// this user may write it (or create it). With no per-user place at all the file
// beside the executable stays, and its writes say that they fail.
SettingsLocation settingsLocationFor(const QString &besideExecutable, bool besideWritable,
                                     const Platform::UserConfigFolders &folders, UserFolderStyle style);

// The section name for a login name: the name as Windows-1250 text (characters
// without a Windows-1250 form become "?"). With no name at all the fixed section
// "Zorbel" is used, so the settings still persist (shared by every user who has
// no name).
QString userSectionFor(const QString &loginName);

// The file beside the running executable.
QString SettingsFilePath();

// The settings file for this run and its seed: asks the system once, so call it
// once, at start-up.
SettingsLocation ChooseSettingsLocation();

// The section of the user running the clock. Asked of the system on every call;
// it is cheap, and nothing about the user is cached.
QString UserSection();
