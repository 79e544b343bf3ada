#include "behaviouroptions.h"

#include "clockicon.h"
#include "exceptiondisplay.h"
#include "focusonmap.h"
#include "fullscreenwatch.h"
#include "layershell.h"
#include "seethroughface.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWheelEvent>
#include <QWidget>

#include <utility>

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

BehaviourOptions::BehaviourOptions(QWidget *clock, SeeThroughFace *face, QMenu *menu,
                                   Platform::LayerShellClock *layerShell, ClockHooks hooks)
    : QObject(clock), clock(clock), face(face), menu(menu), layerShell(layerShell), hooks(std::move(hooks))
{
}

ClockBehaviour BehaviourOptions::current() const
{
    return {face->isMouseThrough(), locked, fullScreenWatch != nullptr};
}

void BehaviourOptions::apply(const ClockBehaviour &behaviour)
{
    locked = behaviour.lockPosition;
    setMouseThrough(behaviour.mouseThrough);
    setHideOverFullScreen(behaviour.hideOverFullScreen);
}

// Where the system tells of no change of the active window (Windows), the
// tick asks whether a full-screen window came or went.
void BehaviourOptions::tick()
{
    if (fullScreenWatch)
        fullScreenWatch->poll();
}

void BehaviourOptions::clockExposed()
{
    if (inputRefusedForShow) {
        inputRefusedForShow = false;
        Platform::takeInputAgain(clock);
    }
}

// The tray hands the icon the wheel turned over it.
bool BehaviourOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == trayIcon && event->type() == QEvent::Wheel)
        return hooks.wheel(*static_cast<QWheelEvent *>(event));
    return QObject::eventFilter(watched, event);
}

// A clock that takes no clicks carries its menu in the tray, where the desktop
// has one; "zorbel --settings" is the way back everywhere.
void BehaviourOptions::setMouseThrough(bool on)
{
    face->setMouseThrough(on);
    showTrayIcon(on);
}

// The menu on the right button, the settings on the left, and the wheel with
// Ctrl sizes the clock as it does over the clock.
void BehaviourOptions::showTrayIcon(bool on)
{
    if (on && !trayIcon && trayMayShow()) {
        trayIcon = new QSystemTrayIcon(ClockIcon(), clock);
        trayIcon->setToolTip(trayToolTip());
        trayIcon->setContextMenu(menu);
        trayIcon->installEventFilter(this);
        connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                guarded(hooks.openSettings);
        });
    }
    if (trayIcon)
        trayIcon->setVisible(on);
}

// The watch follows the active window only while the option is on: without it
// the clock hears of no other window at all.
void BehaviourOptions::setHideOverFullScreen(bool on)
{
    // A layer surface steps under full-screen windows by its layer.
    if (layerShell)
        layerShell->setCoveredByFullScreen(on);
    if (on && !fullScreenWatch) {
        fullScreenWatch = new Platform::FullScreenWatch(clock);
        connect(fullScreenWatch, &Platform::FullScreenWatch::changed, this, &BehaviourOptions::followFullScreen);
    } else if (!on) {
        delete std::exchange(fullScreenWatch, nullptr);
    }
    followFullScreen();
}

// Hidden while the active window fills the clock's monitor in full screen (a
// film, a game, a presentation); back when it leaves full screen, closes or
// loses the focus. Shown again, the clock does not take the focus.
void BehaviourOptions::followFullScreen()
{
    const bool covered = fullScreenWatch && fullScreenWatch->fullScreenArea().contains(clock->geometry().center());
    if (covered == hiddenForFullScreen)
        return;
    hiddenForFullScreen = covered;
    if (!covered)
        inputRefusedForShow = Platform::refuseFocusOnMap(clock);
    // The widget's own: the clock's setVisible keeps it hidden while covered.
    clock->QWidget::setVisible(!covered);
}
