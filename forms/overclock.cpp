#include "overclock.h"

#include "globals.h"
#include "xzorbel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

QScreen *ClockScreen()
{
    if (!Form1)
        return QGuiApplication::primaryScreen();
    if (QScreen *screen = QGuiApplication::screenAt(Form1->geometry().center()))
        return screen;
    return Form1->screen();
}

void KeepAboveClock(QWidget *dialog)
{
    // A clock that was never shown has no native window, and nothing to cover.
    if (Form1 && Form1->windowHandle() && dialog->windowHandle())
        dialog->windowHandle()->setTransientParent(Form1->windowHandle());
}

QSize FrameSize(const QWidget *window)
{
    // Designed: 322 x 236 outside, 314 x 209 inside.
    constexpr QSize designedFrame(322 - 314, 236 - 209);
    const QRect frame = window->frameGeometry();
    return frame != window->geometry() ? frame.size() : window->size() + designedFrame;
}
