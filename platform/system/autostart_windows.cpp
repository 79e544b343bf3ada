/*
 * Keeps the login entry as one value under the current user's Run key; reading and writing share
 * the same key and name, so they agree.
 */
#include "autostart.h"

#include <QSettings>

namespace Platform {

namespace {

const QString runKey = QStringLiteral(R"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run)");
const QString valueName = QStringLiteral("Zorbel");

} // namespace

bool startsAtLogin()
{
    return QSettings(runKey, QSettings::NativeFormat).contains(valueName);
}

QString setStartsAtLogin(bool on, const QString &executable)
{
    QSettings key(runKey, QSettings::NativeFormat);
    if (on)
        key.setValue(valueName, runCommandFor(executable));
    else
        key.remove(valueName);
    // QSettings may hold a change back, so a refused write shows in status() only after this.
    key.sync();
    if (key.status() != QSettings::NoError)
        return QStringLiteral("Unable to write to %1\\%2").arg(runKey, valueName);
    return {};
}

} // namespace Platform
