#pragma once

// What the Windows files share.

#include <QGuiApplication>
#include <QString>

namespace Platform::Windows {

// Only Qt's own Windows platform has native windows; on another one (offscreen,
// for the tests) Qt's portable means stand in.
inline bool nativeWindows()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

} // namespace Platform::Windows
