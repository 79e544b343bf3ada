/*
 * Takes the first absolute candidate: a relative XDG_CONFIG_HOME with home /home/a gives
 * /home/a/.config.
 */
#include "xdgconfighome.h"

namespace Platform {

QString xdgConfigHomeFor(const UserConfigFolders &folders)
{
    if (folders.xdgConfigHome.startsWith(u'/'))
        return folders.xdgConfigHome;
    if (folders.home.startsWith(u'/'))
        return folders.home + QStringLiteral("/.config");
    return {};
}

} // namespace Platform
