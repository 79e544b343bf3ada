#include "layershell.h"

#include "displaychoice.h"

#include "xdg-shell-client.h"
// The protocol names an argument "namespace", which C++ keeps for itself.
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

QPlatformNativeInterface *nativeInterface()
{
    return QGuiApplication::platformNativeInterface();
}

wl_surface *surfaceOf(QWindow *window)
{
    if (!window || !window->handle())
        return nullptr;
    return static_cast<wl_surface *>(nativeInterface()->nativeResourceForWindow("surface", window));
}

template<typename T>
T *resource(const char *name)
{
    return static_cast<T *>(nativeInterface()->nativeResourceForIntegration(name));
}

// The compositor's globals the clock binds for itself, on Qt's own connection
// but on an event queue of the clock's: Qt dispatches only its own, and the
// clock dispatches this one whenever the event loop is about to wait (Qt's
// reading thread wakes the loop for every event it reads, whatever its queue).
class Globals
{
public:
    // Null where Qt is not on Wayland.
    static Globals *instance()
    {
        static Globals *globals = [] {
            auto *display = resource<wl_display>("wl_display");
            return display ? new Globals(display) : nullptr;
        }();
        return globals;
    }

    wl_display *display;
    wl_event_queue *queue;
    zwlr_layer_shell_v1 *layerShell = nullptr;
    xdg_wm_base *wmBase = nullptr;

    // Waits for the compositor to have answered every request sent so far.
    bool roundtrip() { return wl_display_roundtrip_queue(display, queue) >= 0; }

private:
    explicit Globals(wl_display *display) : display(display), queue(wl_display_create_queue(display))
    {
        auto *wrapper = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapper), queue);
        registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(registry, &registryListener, this);
        roundtrip();
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                         [this] {
                             wl_display_dispatch_queue_pending(this->display, queue);
                             wl_display_flush(this->display);
                         });
    }

    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                       uint32_t version)
    {
        auto *self = static_cast<Globals *>(data);
        if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0
            && int(version) >= Platform::LayerShellVersionNeeded) {
            self->layerShell = static_cast<zwlr_layer_shell_v1 *>(wl_registry_bind(
                registry, name, &zwlr_layer_shell_v1_interface, uint32_t(Platform::LayerShellVersionNeeded)));
        } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
            self->wmBase = static_cast<xdg_wm_base *>(
                wl_registry_bind(registry, name, &xdg_wm_base_interface, std::min(version, 2u)));
            xdg_wm_base_add_listener(self->wmBase, &wmBaseListener, self);
        }
    }
    static void globalRemove(void *, wl_registry *, uint32_t) {}
    static void ping(void *, xdg_wm_base *wmBase, uint32_t serial) { xdg_wm_base_pong(wmBase, serial); }

    static constexpr wl_registry_listener registryListener = {global, globalRemove};
    static constexpr xdg_wm_base_listener wmBaseListener = {ping};

    wl_registry *registry;
};

QScreen *screenOf(const QRect &geometry)
{
    QScreen *screen = QGuiApplication::screenAt(geometry.center());
    if (!screen)
        screen = QGuiApplication::screenAt(geometry.topLeft());
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

namespace Platform {

bool onNativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool onLayerShell()
{
    return displayRoute() == DisplayRoute::LayerSurface && onNativeWayland();
}

bool setNoInput(QWidget *window)
{
    wl_surface *surface = surfaceOf(window->windowHandle());
    auto *compositor = resource<wl_compositor>("compositor");
    if (!surface || !compositor)
        return false;
    // Qt's mask state goes to "none" first, so that the next mask it is given
    // reaches the surface again: the widget's and its native window's, which
    // holds the digits' (setQtWindowMask).
    window->clearMask();
    window->windowHandle()->setMask(QRegion());
    wl_region *nothing = wl_compositor_create_region(compositor);
    wl_surface_set_input_region(surface, nothing);
    wl_region_destroy(nothing);
    wl_surface_commit(surface);
    return true;
}

struct LayerShellClock::Surface
{
    LayerShellClock *owner;
    wl_surface *wl;
    zwlr_layer_surface_v1 *layer;
    QPointer<QScreen> screen;
    QRect placed; // the margins and size the compositor was last given
    uint32_t layerNow;
    uint32_t keyboardNow = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
    bool configured = false;

    static void configure(void *data, zwlr_layer_surface_v1 *layer, uint32_t serial, uint32_t, uint32_t)
    {
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        static_cast<Surface *>(data)->configured = true;
    }
    static void closed(void *data, zwlr_layer_surface_v1 *)
    {
        LayerShellClock *owner = static_cast<Surface *>(data)->owner;
        QTimer::singleShot(0, owner, [owner] { owner->closed(); });
    }
    static constexpr zwlr_layer_surface_v1_listener listener = {configure, closed};
};

struct LayerShellClock::Popup
{
    QPointer<QWidget> menu;
    xdg_surface *xdg;
    xdg_popup *popup;
    QPoint offset; // where the compositor put it, from the clock's corner
    bool configured = false;

    static void surfaceConfigure(void *data, xdg_surface *xdg, uint32_t serial)
    {
        xdg_surface_ack_configure(xdg, serial);
        static_cast<Popup *>(data)->configured = true;
    }
    static void popupConfigure(void *data, xdg_popup *, int32_t x, int32_t y, int32_t, int32_t)
    {
        static_cast<Popup *>(data)->offset = QPoint(x, y);
    }
    static void popupDone(void *data, xdg_popup *)
    {
        // Not from within the dispatch: hiding destroys the surface.
        QPointer<QWidget> menu = static_cast<Popup *>(data)->menu;
        QTimer::singleShot(0, menu, [menu] { if (menu) menu->hide(); });
    }
    static void repositioned(void *, xdg_popup *, uint32_t) {}
    static constexpr xdg_surface_listener surfaceListener = {surfaceConfigure};
    static constexpr xdg_popup_listener popupListener = {popupConfigure, popupDone, repositioned};
};

LayerShellClock::LayerShellClock(QWidget *clock) : QObject(clock), clock(clock)
{
    clock->setWindowFlag(Qt::BypassWindowManagerHint);
    // The clock's, its menu's and their native windows' events, and the clock's
    // own dialogs and message boxes, which come and go anywhere in the program.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::screenAdded, this, [this] {
        if (!surface && this->clock->isVisible())
            remakeSoon();
    });
}

LayerShellClock::~LayerShellClock()
{
    dropPopup();
    dropLayerSurface();
}

void LayerShellClock::takePopup(QWidget *popupMenu)
{
    menu = popupMenu;
    menu->setWindowFlag(Qt::BypassWindowManagerHint);
}

void LayerShellClock::setCoveredByFullScreen(bool on)
{
    coveredByFullScreen = on;
    applyLayer();
}

bool LayerShellClock::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == clock) {
        if (type == QEvent::Show)
            watchNativeWindow(clock->windowHandle());
        else if (type == QEvent::Move || type == QEvent::Resize)
            followGeometry();
        else if (type == QEvent::Enter)
            setKeyboardWanted(true);
        else if (type == QEvent::Leave)
            setKeyboardWanted(false);
        else if (type == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, &LayerShellClock::followGeometry); // a drag onto another output
    } else if (menu && watched == menu && type == QEvent::Show) {
        watchNativeWindow(menu->windowHandle());
    } else if (watched == watchedClockWindow) {
        // Qt draws a new surface on its first expose, and not before.
        if (type == QEvent::Expose && !surface && clock->windowHandle()->isExposed())
            makeLayerSurface();
    } else if (watched == watchedMenuWindow) {
        if (type == QEvent::Expose && !popup && menu->windowHandle()->isExposed())
            makePopup(menu);
    } else if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()
               && static_cast<QWidget *>(watched)->isWindow()) {
        QTimer::singleShot(0, this, &LayerShellClock::followDialogs);
    }
    return QObject::eventFilter(watched, event);
}

void LayerShellClock::watchNativeWindow(QWindow *native)
{
    if (!native)
        return;
    const bool isClock = native == clock->windowHandle();
    (isClock ? watchedClockWindow : watchedMenuWindow) = native;
    // The roles go when the window is hidden, before Qt destroys its wl_surface,
    // which the compositor takes for an error (wlroots 0.18 ends the client):
    // visibleChanged comes before that, the Hide event after.
    connect(native, &QWindow::visibleChanged, this,
            isClock ? &LayerShellClock::clockWindowShown : &LayerShellClock::menuWindowShown,
            Qt::UniqueConnection);
}

void LayerShellClock::clockWindowShown(bool shown)
{
    if (!shown)
        dropLayerSurface();
}

void LayerShellClock::menuWindowShown(bool shown)
{
    if (!shown)
        dropPopup();
}

void LayerShellClock::makeLayerSurface()
{
    Globals *globals = Globals::instance();
    wl_surface *wl = surfaceOf(clock->windowHandle());
    if (!globals || !globals->layerShell || !wl)
        return;
    QScreen *screen = screenOf(clock->geometry());
    auto *output = screen ? static_cast<wl_output *>(nativeInterface()->nativeResourceForScreen("output", screen))
                          : nullptr;
    surface = new Surface {this, wl, nullptr, screen, {}, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY};
    surface->layerNow = dialogShown ? ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM
        : coveredByFullScreen     ? ZWLR_LAYER_SHELL_V1_LAYER_TOP
                                  : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
    surface->layer = zwlr_layer_shell_v1_get_layer_surface(globals->layerShell, wl, output, surface->layerNow,
                                                           "zorbel");
    zwlr_layer_surface_v1_add_listener(surface->layer, &Surface::listener, surface);
    zwlr_layer_surface_v1_set_anchor(surface->layer,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    // Placed from the output's corner, whatever panels keep for themselves.
    zwlr_layer_surface_v1_set_exclusive_zone(surface->layer, -1);
    surface->keyboardNow = keyboardInteractivity();
    zwlr_layer_surface_v1_set_keyboard_interactivity(surface->layer, surface->keyboardNow);
    followGeometry();
    wl_surface_commit(wl);
    // Qt may draw only once the compositor has configured the surface.
    for (int tries = 0; tries < 10 && !surface->configured; ++tries)
        if (!globals->roundtrip())
            break;
}

void LayerShellClock::dropLayerSurface()
{
    if (!surface)
        return;
    zwlr_layer_surface_v1_destroy(surface->layer);
    delete std::exchange(surface, nullptr);
}

// The margins from the output's corner are where the clock stands; a clock
// placed on another output is made anew there, once no drag holds it.
void LayerShellClock::followGeometry()
{
    if (!surface)
        return;
    const QRect geometry = clock->geometry();
    QScreen *screen = screenOf(geometry);
    if (screen != surface->screen) {
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            remakeSoon();
        return;
    }
    const QRect placed(geometry.topLeft() - screen->geometry().topLeft(), geometry.size());
    if (placed == surface->placed)
        return;
    if (placed.size() != surface->placed.size())
        zwlr_layer_surface_v1_set_size(surface->layer, uint32_t(placed.width()), uint32_t(placed.height()));
    if (placed.topLeft() != surface->placed.topLeft())
        zwlr_layer_surface_v1_set_margin(surface->layer, placed.y(), 0, 0, placed.x());
    // A new size comes with Qt's next frame, which is drawn at once; a move
    // alone has no frame to come with.
    if (placed.topLeft() != surface->placed.topLeft())
        wl_surface_commit(surface->wl);
    surface->placed = placed;
}

void LayerShellClock::setKeyboardWanted(bool wanted)
{
    keyboardWanted = wanted;
    applyKeyboard();
}

// The open menu has the keyboard, through the layer surface, whose keys Qt
// gives the open menu: the popup's grab alone does not bring it there (sway
// 1.10 gives a layer surface the keyboard only on a click, and the click that
// opened the menu may have come before the clock asked for it), and while a grab
// holds the keyboard no other surface takes it. Once the menu is closed the
// keyboard is the clock's on demand while the pointer is over it.
uint32_t LayerShellClock::keyboardInteractivity() const
{
    if (popup)
        return ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE;
    return keyboardWanted ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                          : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
}

void LayerShellClock::applyKeyboard()
{
    if (!surface || keyboardInteractivity() == surface->keyboardNow)
        return;
    surface->keyboardNow = keyboardInteractivity();
    zwlr_layer_surface_v1_set_keyboard_interactivity(surface->layer, surface->keyboardNow);
    wl_surface_commit(surface->wl);
}

// Above every window on the overlay; on the top layer when full-screen windows
// are to cover it; and on the bottom layer, under the windows, while one of its
// own dialogs is shown, which must not lie under the clock.
void LayerShellClock::applyLayer()
{
    if (!surface)
        return;
    const uint32_t wanted = dialogShown ? ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM
        : coveredByFullScreen            ? ZWLR_LAYER_SHELL_V1_LAYER_TOP
                                         : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
    if (wanted == surface->layerNow)
        return;
    zwlr_layer_surface_v1_set_layer(surface->layer, wanted);
    wl_surface_commit(surface->wl);
    surface->layerNow = wanted;
}

void LayerShellClock::followDialogs()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    dialogShown = std::any_of(windows.begin(), windows.end(), [this](const QWidget *w) {
        return w != clock && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
    });
    applyLayer();
}

// Qt makes a new surface on every show, which is made a layer surface afresh.
void LayerShellClock::remakeSoon()
{
    if (std::exchange(remakeScheduled, true))
        return;
    QTimer::singleShot(0, this, [this] {
        remakeScheduled = false;
        if (!clock->isVisible())
            return;
        clock->hide();
        clock->show();
    });
}

// The compositor took the surface away (its output went, or the user closed
// it): the clock comes back where an output is left.
void LayerShellClock::closed()
{
    dropLayerSurface();
    if (QGuiApplication::screens().isEmpty()) {
        std::fputs("zorbel: the compositor closed the clock's surface and has no output left; "
                   "it comes back with the next one\n", stderr);
        return;
    }
    remakeSoon();
}

void LayerShellClock::makePopup(QWidget *popupMenu)
{
    Globals *globals = Globals::instance();
    wl_surface *wl = surfaceOf(popupMenu->windowHandle());
    auto *seat = resource<wl_seat>("wl_seat");
    if (!globals || !globals->wmBase || !wl || !surface) {
        // A roleless surface shows nothing: better no menu than one that hangs.
        QTimer::singleShot(0, popupMenu, [popupMenu] { popupMenu->hide(); });
        return;
    }
    popup = new Popup {popupMenu, xdg_wm_base_get_xdg_surface(globals->wmBase, wl), nullptr, {}};
    // Before the grab, which keeps the keyboard where it is.
    applyKeyboard();
    xdg_surface_add_listener(popup->xdg, &Popup::surfaceListener, popup);
    xdg_positioner *positioner = xdg_wm_base_create_positioner(globals->wmBase);
    const QSize size = popupMenu->size();
    xdg_positioner_set_size(positioner, std::max(1, size.width()), std::max(1, size.height()));
    // Where Qt put it, as a point of the clock; the compositor keeps it on the output.
    const QPoint at = popupMenu->pos() - clock->pos();
    xdg_positioner_set_anchor_rect(positioner, std::clamp(at.x(), 0, std::max(0, clock->width() - 1)),
                                   std::clamp(at.y(), 0, std::max(0, clock->height() - 1)), 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(
        positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y
                        | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);
    popup->popup = xdg_surface_get_popup(popup->xdg, nullptr, positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(popup->popup, &Popup::popupListener, popup);
    zwlr_layer_surface_v1_get_popup(surface->layer, popup->popup);
    // The grab gives the menu the keyboard and closes it on a click elsewhere.
    if (seat)
        xdg_popup_grab(popup->popup, seat, uint32_t(quintptr(nativeInterface()->nativeResourceForIntegration("serial"))));
    wl_surface_commit(wl);
    for (int tries = 0; tries < 10 && !popup->configured; ++tries)
        if (!globals->roundtrip())
            break;
    // Qt maps the pointer by where it thinks the menu is: where the compositor put it.
    popupMenu->move(clock->pos() + popup->offset);
}

void LayerShellClock::dropPopup()
{
    if (!popup)
        return;
    xdg_popup_destroy(popup->popup);
    xdg_surface_destroy(popup->xdg);
    delete std::exchange(popup, nullptr);
    applyKeyboard();
}

} // namespace Platform
