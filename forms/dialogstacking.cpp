#include "dialogstacking.h"

#include "globals.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QScreen *clockScreen()
{
    const QWidget *clock = ClockWindow();
    if (!clock)
        return QGuiApplication::primaryScreen();
    if (QScreen *screen = QGuiApplication::screenAt(clock->geometry().center()))
        return screen;
    return clock->screen();
}

void keepAboveClock(QWidget *dialog)
{
    // A clock that was never shown has no native window, and nothing to cover.
    const QWidget *clock = ClockWindow();
    if (clock && clock->windowHandle() && dialog->windowHandle())
        dialog->windowHandle()->setTransientParent(clock->windowHandle());
}

QSize framedSize(const QWidget *window)
{
    // Designed: 322 x 236 outside, 314 x 209 inside.
    constexpr QSize designedFrame(322 - 314, 236 - 209);
    const QRect frame = window->frameGeometry();
    return frame != window->geometry() ? frame.size() : window->size() + designedFrame;
}
