// The clock's icon in the tray, there while the clock lets the mouse through:
// the clock's menu on the right button, the settings on the left, and the
// wheel with Ctrl sizes the clock as it does over the clock.
#include "xzorbel.h"

#include "clockicon.h"
#include "exceptiondisplay.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace {

// What the icon's tooltip says: the clock, and how to size it, which is found
// nowhere else on the screen.
QString trayToolTip()
{
    return QStringLiteral("Zorbel\nVelikost: Ctrl+kolečko myši nebo Page Up / Page Down (se Shiftem po deseti)");
}

// Whether there is a tray to show the icon in, or may be one later. The X11
// tray (the owner of _NET_SYSTEM_TRAY_S<screen>) often starts after the clock
// at login; Qt follows its owner for an icon that is shown, and docks the icon
// when one comes, so there the icon is made whether or not a tray runs now.
bool trayMayShow()
{
    return QSystemTrayIcon::isSystemTrayAvailable()
        || QGuiApplication::platformName().compare(QLatin1String("xcb"), Qt::CaseInsensitive) == 0;
}

} // namespace

void TForm1::showTrayIcon(bool on)
{
    if (on && !trayIcon && trayMayShow()) {
        trayIcon = new QSystemTrayIcon(ClockIcon(), this);
        trayIcon->setToolTip(trayToolTip());
        trayIcon->setContextMenu(PopupMenu1);
        trayIcon->installEventFilter(this);
        connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                Guarded([this] { Nastaven1Click(); });
        });
    }
    if (trayIcon)
        trayIcon->setVisible(on);
}
