/*
 * Keeps the login start as one string value in the user's registry, written or removed on request
 * and compared with a freshly built command when queried.
 */
#include "autostart.h"

#include <QSettings>
#include <QVariant>

namespace Platform {

namespace {

const QString runKey = QStringLiteral(R"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run)");
const QString valueName = QStringLiteral("Zorbel");

} // namespace

bool startsAtLogin(const QString &executable)
{
    const QVariant command = QSettings(runKey, QSettings::NativeFormat).value(valueName);
    // A missing value reads as an invalid QVariant, so it fails the type test.
    return command.typeId() == QMetaType::QString && command.toString() == runCommandFor(executable);
}

QString setStartsAtLogin(bool on, const QString &executable)
{
    if (on) {
        if (const QString refusal = runRefusalFor(executable); !refusal.isEmpty())
            return refusal;
    }
    QSettings key(runKey, QSettings::NativeFormat);
    if (on)
        key.setValue(valueName, runCommandFor(executable));
    else
        key.remove(valueName);
    // Flushed before status() is read, so a failed write reaches the user.
    key.sync();
    if (key.status() != QSettings::NoError)
        return QStringLiteral("Unable to write to %1\\%2").arg(runKey, valueName);
    return {};
}

} // namespace Platform
