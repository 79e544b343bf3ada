/*
 * Filters the whole application's native events, dropping one widget's Expose events while its
 * background is marked complete.
 */
#include "filledexposures_x11.h"
#include "shared_x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace Platform::X11 {

FilledExposures::FilledExposures(QWidget *window) : window(window)
{
    qApp->installNativeEventFilter(this);
}

FilledExposures::~FilledExposures()
{
    // The application object may already be gone at exit.
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

bool FilledExposures::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    // The message may be read as an Expose event only after this check.
    if (!complete || xcbEventCode(type, message) != XCB_EXPOSE)
        return false;
    // Null until the widget has a native window.
    const QWindow *native = window->windowHandle();
    return native && native->isExposed() &&
           static_cast<const xcb_expose_event_t *>(message)->window == xcb_window_t(window->internalWinId());
}

} // namespace Platform::X11
