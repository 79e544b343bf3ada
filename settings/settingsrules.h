#pragma once

#include <QString>

// The rules behind SettingsFilePath() and UserSection(), apart from the calls
// that fetch the executable's path and the login name, so both platforms' rules
// can be checked anywhere.

enum class ExecutableStyle {
    Windows, // "clock.exe": the last four characters give way to ".INI"
    Unix,    // "clock": ".INI" is appended
};

QString settingsFilePathFor(const QString &executablePath, ExecutableStyle style);

// The section name for a login name: the name as Windows-1250 text. With no name
// at all the fixed section "Zorbel" is used, so the settings still persist (shared
// by every user who has no name).
QString userSectionFor(const QString &loginName);
