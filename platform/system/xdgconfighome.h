#pragma once

#include "userfiles.h"

#include <QString>

namespace Platform {

// The folder the XDG rules name for this user's configuration: XDG_CONFIG_HOME
// when it is absolute (a relative one must be ignored), else ~/.config; empty
// when the system names neither. Decided on the text alone, so the rule reads
// the same on every system.
QString xdgConfigHomeFor(const UserConfigFolders &folders);

} // namespace Platform
