#pragma once

// What Qt's Wayland platform hands out of its connection: only its platform
// native interface (a private header) does, on Qt 6.4.

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

struct wl_surface;

namespace Platform::Wayland {

inline QPlatformNativeInterface *nativeInterface()
{
    return QGuiApplication::platformNativeInterface();
}

// The window's wl_surface; null before Qt made it (Qt makes one on every show).
inline wl_surface *surfaceOf(QWindow *window)
{
    if (!window || !window->handle())
        return nullptr;
    return static_cast<wl_surface *>(nativeInterface()->nativeResourceForWindow("surface", window));
}

// One of the compositor's globals Qt bound, by Qt's name for it.
template<typename T>
T *resource(const char *name)
{
    return static_cast<T *>(nativeInterface()->nativeResourceForIntegration(name));
}

} // namespace Platform::Wayland
