#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>

class QScreen;
class QWidget;
class QWindow;

namespace Platform {

// Whether the clock runs natively on Wayland as a layer surface of the desktop
// (chosen at start-up, see chooseDisplayConnection), rather than as a window of
// X11 or of a Wayland shell.
bool onLayerShell();

// Whether the clock runs natively on Wayland at all, as a layer surface or as
// an ordinary window.
bool onNativeWayland();

// The clock window as a layer surface on the overlay layer of one output,
// anchored to its top-left corner with margins for where the clock stands, on
// every workspace and above every window. Qt gives the window's wl_surface no
// role (Qt::BypassWindowManagerHint, with the switch chooseDisplayConnection
// sets) and destroys it on every hide; each new one is made a layer surface
// here before Qt first draws into it. Qt draws and handles its input as usual.
// The keyboard is the clock's on demand, and only while the pointer is over it:
// a compositor gives a surface that takes it on demand the keyboard on a click,
// and keeps it there after the user clicks another window. Its menu is made a
// popup of the layer surface (see takePopup), and while the menu is open the
// clock takes the keyboard outright, for the menu's keys.
class LayerShellClock : public QObject
{
public:
    // Call it before the clock is first shown.
    explicit LayerShellClock(QWidget *clock);
    ~LayerShellClock() override;

    // The top layer, which a full-screen window covers, instead of the overlay,
    // which stays above it.
    void setCoveredByFullScreen(bool on);

    // Makes `menu` a popup of the layer surface whenever it is shown: a toplevel
    // of its own, as Qt would make it, the compositor would place and tile.
    void takePopup(QWidget *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Surface;
    struct Popup;

    void watchNativeWindow(QWindow *native);
    void clockWindowShown(bool shown);
    void menuWindowShown(bool shown);
    void makeLayerSurface();
    void dropLayerSurface();
    void followGeometry();
    void setKeyboardWanted(bool wanted);
    uint32_t keyboardInteractivity() const;
    void applyKeyboard();
    void applyLayer();
    void followDialogs();
    void remakeSoon();
    void closed();
    void makePopup(QWidget *menu);
    void dropPopup();

    QWidget *clock;
    QPointer<QWindow> watchedClockWindow;
    Surface *surface = nullptr; // the layer surface of the clock's wl_surface now, if any
    Popup *popup = nullptr;     // the menu's popup, while it is open
    QPointer<QWidget> menu;
    QPointer<QWindow> watchedMenuWindow;
    bool coveredByFullScreen = false;
    bool dialogShown = false;  // one of the clock's dialogs or message boxes is shown
    bool keyboardWanted = false;
    bool remakeScheduled = false;
};

} // namespace Platform
