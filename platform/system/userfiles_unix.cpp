#include "userfiles.h"

#include "ownenvironment.h"

namespace Platform {

UserConfigFolders userConfigFolders()
{
    // Root started with a user's environment kept (sudo -E, su -m) must not
    // write there: the files it left would be root's, and the user's own clock
    // could no longer save. The rule is the one the start-up applies to the whole
    // environment (ownenvironment.h).
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!isOwnFolder(configHome))
        configHome.clear();
    return {configHome, ownHomeFolder(), {}, qEnvironmentVariable("XDG_CONFIG_DIRS")};
}

} // namespace Platform
