/*
 * Asks the system, not the environment, for the user's name; empty on failure.
 */
#include "loginname.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace Platform {

QString loginName()
{
#ifdef Q_OS_WIN
    wchar_t buffer[257]; // the longest user name plus its closing zero
    DWORD size = DWORD(sizeof buffer / sizeof buffer[0]);
    if (!GetUserNameW(buffer, &size) || size == 0)
        return {};
    // The size now counts the closing zero: 5 for "anna", 4 kept.
    return QString::fromWCharArray(buffer, int(size) - 1);
#else
    // The C library owns this entry; never free it.
    const passwd *entry = getpwuid(geteuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
#endif
}

} // namespace Platform
