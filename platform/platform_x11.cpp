#include "platform.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTransform>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

xcb_connection_t *x11Connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atoms for names, asked all at once: one round trip to the X server, not
// one per name.
template<std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t *c, const std::array<const char *, N> &names)
{
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : XCB_ATOM_NONE;
        free(reply);
    }
    return atoms;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    return internAtoms<1>(c, {name})[0];
}

// An unmapped window carries its initial states in its own _NET_WM_STATE property,
// which Qt extends (not replaces) when it maps the window.
void addStatesToProperty(xcb_connection_t *c, xcb_window_t w, xcb_atom_t netWmState,
                         const QList<xcb_atom_t> &wanted)
{
    auto cookie = xcb_get_property(c, 0, w, netWmState, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    QList<xcb_atom_t> states;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        states = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    for (xcb_atom_t atom : wanted)
        if (!states.contains(atom))
            states.append(atom);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.constData());
}

// A mapped window belongs to the window manager, which takes changes only as
// client messages to the root window.
void sendToWindowManager(xcb_connection_t *c, xcb_window_t w, xcb_atom_t type,
                         std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

// The code of an X event a native event filter is given (its high bit, "sent by
// a client", cleared); 0 for any other message.
uint8_t xcbEventCode(const QByteArray &type, void *message)
{
    if (type != "xcb_generic_event_t")
        return 0;
    return static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7F;
}

bool hasShapeExtension(xcb_connection_t *c)
{
    static const bool present = [c] {
        const xcb_query_extension_reply_t *shape = xcb_get_extension_data(c, &xcb_shape_id);
        return shape && shape->present;
    }();
    return present;
}

// A region as the window's whole shape of a kind, in one request.
void setShape(xcb_connection_t *c, xcb_window_t w, xcb_shape_kind_t kind, const QRegion &region)
{
    QList<xcb_rectangle_t> rects;
    rects.reserve(region.rectCount() + 1);
    // Whether an outlined window inside the window manager's outlined frame is
    // wholly in view, the X server finds out by testing each of the window's
    // rectangles against all of the frame's, unless it meets one that is not in
    // view: so the outline starts with a pixel just above the window, which
    // shows nothing and settles it at once. Each outline change costs the server
    // a fifth to a third less.
    if (kind == XCB_SHAPE_SK_BOUNDING)
        rects.append({0, -1, 1, 1});
    for (const QRect &r : region)
        rects.append({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    // A region's rectangles come banded, rows top to bottom and left to right.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_YX_BANDED, w, 0, 0,
                         uint32_t(rects.size()), rects.constData());
}

// Follows the compositing manager of the clock's screen: the manager of screen
// N owns the selection _NET_WM_CM_SN, and XFixes reports each change of its
// owner as an event. So the see-through clock knows at every tick, without a
// round trip to the X server, whether its edges may be smooth.
class CompositorWatch : public QAbstractNativeEventFilter
{
public:
    static CompositorWatch &instance()
    {
        static CompositorWatch watch;
        return watch;
    }

    bool running()
    {
        return watching ? owned : ownerNow();
    }

    void addListener(QObject *context, std::function<void()> changed)
    {
        listeners.emplace_back(context, std::move(changed));
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (xcbEventCode(type, message) != firstEvent + XCB_XFIXES_SELECTION_NOTIFY)
            return false;
        const auto *notify = static_cast<const xcb_xfixes_selection_notify_event_t *>(message);
        const bool now = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
            && notify->owner != XCB_NONE;
        if (notify->selection == selection && now != owned) {
            owned = now;
            std::erase_if(listeners, [](const auto &l) { return l.first.isNull(); });
            for (const auto &l : std::vector(listeners)) // a listener may add another
                l.second();
        }
        return false; // Qt follows the same selection for itself
    }

private:
    CompositorWatch()
    {
        c = x11Connection();
        if (!c)
            return;
        char *host = nullptr;
        int display = 0;
        int screen = 0;
        if (xcb_parse_display(nullptr, &host, &display, &screen))
            free(host);
        selection = internAtom(c, QByteArray("_NET_WM_CM_S" + QByteArray::number(screen)).constData());
        const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (xfixes && xfixes->present) {
            // XFixes takes no request before its version is agreed.
            free(xcb_xfixes_query_version_reply(
                c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
            firstEvent = xfixes->first_event;
            xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            xcb_xfixes_select_selection_input(c, root->root, selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            qApp->installNativeEventFilter(this);
            watching = true;
        }
        owned = ownerNow(); // asked after selecting, so no change falls between
    }

    bool ownerNow() const
    {
        if (!c)
            return false;
        xcb_get_selection_owner_reply_t *reply =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
        const bool result = reply && reply->owner != XCB_NONE;
        free(reply);
        return result;
    }

    xcb_connection_t *c = nullptr;
    xcb_atom_t selection = XCB_NONE;
    uint8_t firstEvent = 0;
    bool watching = false; // else (no XFixes) the owner is asked every time
    bool owned = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> listeners;
};

// xcompmgr makes a window's drop shadow when the window manager first sizes the
// window's frame, before the map tells it that the frame has an alpha channel,
// which it draws no shadow for; and it keeps that shadow until the frame's size
// changes. A see-through clock started under it would sit on a dark box. So a
// window mapped while a compositor runs changes its size by a step and back,
// once: the window manager handles the request after it has mapped the frame.
class ShadowReset : public QAbstractNativeEventFilter
{
public:
    static void afterMap(xcb_connection_t *c, xcb_window_t w)
    {
        static ShadowReset reset(c);
        if (std::find(reset.waiting.begin(), reset.waiting.end(), w) == reset.waiting.end())
            reset.waiting.push_back(w);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (xcbEventCode(type, message) != XCB_MAP_NOTIFY)
            return false;
        const xcb_window_t w = static_cast<const xcb_map_notify_event_t *>(message)->window;
        if (std::erase(waiting, w) == 0)
            return false;
        if (CompositorWatch::instance().running())
            nudgeSize(w);
        return false; // Qt follows the map for itself
    }

private:
    explicit ShadowReset(xcb_connection_t *c) : c(c) { qApp->installNativeEventFilter(this); }

    void nudgeSize(xcb_window_t w)
    {
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (!geometry)
            return;
        const uint32_t mask = XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        const uint32_t wider[] = {geometry->width + widthIncrement(w), geometry->height};
        const uint32_t same[] = {geometry->width, geometry->height};
        free(geometry);
        xcb_configure_window(c, w, mask, wider);
        xcb_configure_window(c, w, mask, same);
        xcb_flush(c);
    }

    // The step the window manager sizes the window in: Qt asks for steps of the
    // scale factor, so that the window keeps a whole number of its own pixels.
    uint32_t widthIncrement(xcb_window_t w)
    {
        constexpr uint32_t resizeIncrementGiven = 1 << 6; // PResizeInc
        constexpr int flags = 0, widthInc = 9;
        auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
        uint32_t step = 1;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4 * (widthInc + 1)) {
            const auto *hints = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            if ((hints[flags] & resizeIncrementGiven) && hints[widthInc] > 0)
                step = hints[widthInc];
        }
        free(reply);
        return step;
    }

    xcb_connection_t *c;
    std::vector<xcb_window_t> waiting;
};

QRegion toLogical(const QRegion &devicePixels, const QWidget *window)
{
    const qreal ratio = window->devicePixelRatioF();
    return ratio == 1 ? devicePixels : QTransform::fromScale(1 / ratio, 1 / ratio).map(devicePixels);
}

constexpr uint32_t allDesktops = 0xFFFFFFFF;
constexpr uint32_t stateAdd = 1;
constexpr uint32_t fromApplication = 1;

} // namespace

namespace Platform {

Qt::WindowType desktopClockWindowType()
{
    return Qt::Window;
}

void applyDesktopClockHints(QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    const auto w = xcb_window_t(window->winId());
    // The process has one display connection, so its atoms hold for the whole run.
    static const auto [netWmState, netWmDesktop, skipTaskbar, skipPager, sticky, comptonShadow] =
        internAtoms<6>(c, {"_NET_WM_STATE", "_NET_WM_DESKTOP", "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY", "_COMPTON_SHADOW"});
    const QList<xcb_atom_t> states = {skipTaskbar, skipPager, sticky};
    // QWindow turns visible only when it is mapped, after the widget's show event.
    if (window->windowHandle() && window->windowHandle()->isVisible()) {
        // One message carries at most two states.
        sendToWindowManager(c, w, netWmState, {stateAdd, states[0], states[1], fromApplication});
        sendToWindowManager(c, w, netWmState, {stateAdd, states[2], 0, fromApplication});
        sendToWindowManager(c, w, netWmDesktop, {allDesktops, fromApplication});
    } else {
        addStatesToProperty(c, w, netWmState, states);
        const uint32_t noShadow = 0;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, comptonShadow, XCB_ATOM_CARDINAL, 32, 1,
                            &noShadow);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmDesktop, XCB_ATOM_CARDINAL, 32, 1,
                            &allDesktops);
        ShadowReset::afterMap(c, w);
    }
    xcb_flush(c);
}

bool compositorRunning()
{
    return CompositorWatch::instance().running();
}

void onCompositorChange(QObject *context, std::function<void()> changed)
{
    CompositorWatch::instance().addListener(context, std::move(changed));
}

bool setWindowShape(QWidget *window, ShapeKind kind, const std::optional<QRegion> &devicePixels)
{
    xcb_connection_t *c = x11Connection();
    if (!c) { // Wayland, or no screen at all: Qt's own mask, in its own pixels
        window->setMask(devicePixels ? toLogical(*devicePixels, window) : QRegion());
        return true;
    }
    if (!hasShapeExtension(c))
        return false;
    const auto w = xcb_window_t(window->winId());
    // An input shape costs the X server next to nothing: it neither redraws nor
    // revalidates the windows, and the window manager's frame keeps its outline.
    const auto shapeKind = kind == ShapeKind::Outline ? XCB_SHAPE_SK_BOUNDING : XCB_SHAPE_SK_INPUT;
    if (!devicePixels)
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, shapeKind, w, 0, 0, XCB_NONE);
    else
        setShape(c, w, shapeKind, *devicePixels);
    xcb_flush(c);
    return true;
}

void setWindowFill(QWidget *window, const std::optional<QColor> &fill)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    // Opaque, in the channel order of the usual 32-bit visual; a 24-bit window
    // takes the low bits. Sent with the next request that is flushed.
    const uint32_t value = fill ? uint32_t(fill->rgb()) : uint32_t(XCB_BACK_PIXMAP_NONE);
    xcb_change_window_attributes(c, xcb_window_t(window->winId()),
                                 fill ? XCB_CW_BACK_PIXEL : XCB_CW_BACK_PIXMAP, &value);
}

// X11 has no colour key: the clock cuts its window to the digits' shape instead.
bool hasColourKey() { return false; }

bool setColourKey(QWidget *, const std::optional<QColor> &) { return false; }

QPoint screenPosition(const QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created) || !window->windowHandle())
        return window->pos();
    xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto cookie = xcb_translate_coordinates(c, xcb_window_t(window->winId()), root->root, 0, 0);
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(c, cookie, nullptr);
    if (!reply)
        return window->pos();
    const QPoint device(reply->dst_x, reply->dst_y);
    free(reply);
    // The X server counts device pixels; Qt places windows in device-independent
    // ones. A screen keeps its origin in both and scales only the distance from it.
    const QScreen *screen = window->windowHandle()->screen();
    const QPoint origin = screen->geometry().topLeft();
    const QPointF fromOrigin = QPointF(device - origin) / screen->devicePixelRatio();
    return origin + QPoint(int(std::lround(fromOrigin.x())), int(std::lround(fromOrigin.y())));
}

void chooseDisplayConnection()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    // Qt takes any value, "0" too, as "no shared memory": here "0" brings it back,
    // for a huge face on a busy server, where it costs less.
    if (qgetenv("QT_XCB_NO_MITSHM") == "0")
        qunsetenv("QT_XCB_NO_MITSHM");
    else if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

QString displayProblem()
{
    // Another platform plugin, or a list to fall back along, reports for itself;
    // but for the list chosen above for Wayland, whose X server is what failed.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "xcb" && platform != "xcb;wayland")
        return {};
    const QByteArray name = qgetenv("DISPLAY");
    int screen = 0;
    xcb_connection_t *c = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screen);
    const bool failed = xcb_connection_has_error(c) != 0;
    xcb_disconnect(c);
    if (!failed)
        return {};
    // Under Wayland the clock needs Xwayland: only there may it place its window.
    const QString underWayland = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        ? QString()
        : QStringLiteral(" (under Wayland the clock needs Xwayland)");
    return (name.isEmpty() ? QStringLiteral("cannot open the display: DISPLAY is not set")
                           : QStringLiteral("cannot open display \"%1\"").arg(QString::fromLocal8Bit(name)))
        + underWayland;
}

} // namespace Platform
