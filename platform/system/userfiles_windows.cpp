/*
 * Fills only localAppData, from the environment or, when that is unset or empty, Qt's generic data
 * folder.
 */
#include "userfiles.h"

#include <QStandardPaths>

namespace Platform {

UserConfigFolders userConfigFolders()
{
    QString localAppData = qEnvironmentVariable("LOCALAPPDATA");
    if (localAppData.isEmpty())
        localAppData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {{}, {}, localAppData, {}};
}

} // namespace Platform
