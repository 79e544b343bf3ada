#pragma once

#include "clockbehaviour.h"

#include <QObject>

#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWheelEvent;
class QWidget;
class SeeThroughFace;
namespace Platform {
class FullScreenWatch;
class LayerShellClock;
}

// The clock window's behaviour options at work: the lock on its position, the
// mouse let through (with the clock's icon in the tray meanwhile, which carries
// its menu), and the watch that hides the clock while a full-screen window
// covers its monitor.
class BehaviourOptions : public QObject
{
public:
    // What the tray icon asks of the clock.
    struct ClockHooks
    {
        std::function<void()> openSettings;                // the icon clicked
        std::function<bool(const QWheelEvent &)> wheel;    // turned over the icon: true when taken
    };

    // `face` lets the mouse through; `menu` is the clock's, which the tray icon
    // carries; `layerShell`, where the clock is a layer surface, or null.
    BehaviourOptions(QWidget *clock, SeeThroughFace *face, QMenu *menu, Platform::LayerShellClock *layerShell,
                     ClockHooks hooks);

    ClockBehaviour current() const;
    void apply(const ClockBehaviour &behaviour);

    bool positionLocked() const { return locked; }
    // The clock stays hidden while this is so, whoever shows it.
    bool hidesClock() const { return hiddenForFullScreen; }

    // The clock's one-second tick.
    void tick();
    // The clock's native window is on the screen.
    void clockExposed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMouseThrough(bool on);
    void showTrayIcon(bool on);
    void setHideOverFullScreen(bool on);
    void followFullScreen();

    QWidget *clock;
    SeeThroughFace *face;
    QMenu *menu;
    Platform::LayerShellClock *layerShell;
    ClockHooks hooks;
    bool locked = false;
    QSystemTrayIcon *trayIcon = nullptr; // while the mouse goes through
    Platform::FullScreenWatch *fullScreenWatch = nullptr; // there while the option is on
    bool hiddenForFullScreen = false; // hidden while a full-screen window covers its monitor
    bool inputRefusedForShow = false; // shown again, it takes input once on the screen
};
