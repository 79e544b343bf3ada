#include "loginname.h"

#include <windows.h>

namespace Platform {

QString loginName()
{
    wchar_t buffer[257]; // the longest user name plus its closing zero
    DWORD size = DWORD(sizeof buffer / sizeof buffer[0]);
    if (!GetUserNameW(buffer, &size) || size == 0)
        return {};
    return QString::fromWCharArray(buffer, int(size) - 1);
}

} // namespace Platform
