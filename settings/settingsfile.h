#pragma once

#include "settings/settingslocation.h"

#include <QString>

// The settings file beside the executable, where the settings live whenever the
// user may write there (see ChooseSettingsLocation). On Windows the ".exe" (any last
// four characters) gives way to ".INI"; elsewhere executables have no extension,
// so ".INI" is appended to the full path.
QString SettingsFilePath();

// The settings file for this run, and its seed (see settingslocation.h): asks the
// system once, so call it once, at start-up.
SettingsLocation ChooseSettingsLocation();

// The section of the settings file that belongs to the user running the clock:
// the login name as it reads in Windows-1250 (characters without a Windows-1250
// form become "?"). Asked of the system on every call; it is cheap, and nothing
// about the user is cached.
QString UserSection();
