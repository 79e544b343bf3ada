#include "platform/platform.h"

#include <windows.h>

namespace Platform {

// Qt::Tool windows already have no taskbar button on Windows.
void keepOffTaskbar(QWidget *) {}

// Window regions are always available.
bool supportsWindowShape() { return true; }

QString loginName()
{
    wchar_t name[256];
    DWORD size = 256;
    return GetUserNameW(name, &size) ? QString::fromWCharArray(name) : QString();
}

} // namespace Platform
