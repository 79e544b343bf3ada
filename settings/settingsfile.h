#pragma once

#include <QString>

// Where the settings live: beside the executable. On Windows the ".exe" (any last
// four characters) gives way to ".INI"; elsewhere executables have no extension,
// so ".INI" is appended to the full path.
QString SettingsFilePath();

// The section of the settings file that belongs to the user running the clock:
// the login name as it reads in Windows-1250 (characters without a Windows-1250
// form become "?"). Asked of the system on every call; it is cheap, and nothing
// about the user is cached.
QString UserSection();
