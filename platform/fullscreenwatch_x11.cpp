#include "devicepixels.h"
#include "fullscreenwatch.h"
#include "shared_x11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <optional>

namespace {

using namespace Platform::X11;

// Follows the window manager's _NET_ACTIVE_WINDOW on the root window, and the
// active window's _NET_WM_STATE and place, through the events the X server sends
// when they change: nothing runs while the desktop is still. One for the
// process, as the events a client selects on a window are one mask for its whole
// connection: two followers would take each other's away.
class ActiveWindowFollower : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    static ActiveWindowFollower &instance()
    {
        static ActiveWindowFollower follower;
        return follower;
    }

    QRect area() const { return current; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        switch (xcbEventCode(type, message)) {
        case XCB_PROPERTY_NOTIFY: {
            const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
            if ((notify->window == root && notify->atom == netActiveWindow)
                || (notify->window == followed && notify->atom == netWmState)) {
                update();
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            // Only a full-screen window's place is told; another's may move freely.
            if (static_cast<const xcb_configure_notify_event_t *>(message)->window == followed
                && !current.isEmpty()) {
                update();
            }
            break;
        case XCB_DESTROY_NOTIFY:
            if (static_cast<const xcb_destroy_notify_event_t *>(message)->window == followed) {
                followed = XCB_NONE; // its events went with it
                update();
            }
            break;
        }
        return false; // Qt hears of its own windows' changes as ever
    }

signals:
    void areaChanged();

private:
    ActiveWindowFollower()
    {
        c = connection();
        if (!c)
            return;
        root = rootWindow(c);
        const auto atoms = internAtoms<3>(c, {"_NET_ACTIVE_WINDOW", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"});
        netActiveWindow = atoms[0];
        netWmState = atoms[1];
        fullScreen = atoms[2];
        // Qt selects events of its own on the root window; this adds to them.
        setEvents(root, eventsHeard(root).value_or(0) | XCB_EVENT_MASK_PROPERTY_CHANGE);
        qApp->installNativeEventFilter(this);
        update();
    }

    void update()
    {
        const QRect now = readArea();
        if (now != current) {
            current = now;
            emit areaChanged();
        }
    }

    QRect readArea()
    {
        const xcb_window_t active = activeWindow();
        follow(active); // before its state is read, so no change falls between
        if (active == XCB_NONE || !atomList(c, active, netWmState).contains(fullScreen))
            return {};
        const auto place = xcb_translate_coordinates(c, active, root, 0, 0);
        const auto size = xcb_get_geometry(c, active);
        xcb_translate_coordinates_reply_t *placeReply = xcb_translate_coordinates_reply(c, place, nullptr);
        xcb_get_geometry_reply_t *sizeReply = xcb_get_geometry_reply(c, size, nullptr);
        QRect device;
        if (placeReply && sizeReply)
            device = QRect(placeReply->dst_x, placeReply->dst_y, sizeReply->width, sizeReply->height);
        free(placeReply);
        free(sizeReply);
        return Platform::fromDevicePixels(device);
    }

    xcb_window_t activeWindow() const
    {
        auto cookie = xcb_get_property(c, 0, root, netActiveWindow, XCB_ATOM_WINDOW, 0, 1);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
        xcb_window_t active = XCB_NONE;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            active = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        free(reply);
        return active;
    }

    // Hears of the window's state and place, and no longer of the last active
    // window's: those events this follower added are taken away again.
    void follow(xcb_window_t w)
    {
        if (w == followed)
            return;
        if (followed != XCB_NONE && maskBefore)
            setEvents(followed, *maskBefore);
        maskBefore.reset();
        const std::optional<uint32_t> heard = w == XCB_NONE ? std::nullopt : eventsHeard(w);
        // A window already gone is none to follow: the X server may give its id
        // to the next window of another program, which must be followed anew.
        followed = heard ? w : XCB_NONE;
        const uint32_t wanted = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Qt's own windows hear of all these already, and keep their mask as it is.
        if (heard && (*heard | wanted) != *heard) {
            maskBefore = heard;
            setEvents(w, *heard | wanted);
        }
    }

    // The events this client hears of on the window; none when it is gone.
    std::optional<uint32_t> eventsHeard(xcb_window_t w) const
    {
        xcb_get_window_attributes_reply_t *reply =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        if (!reply)
            return std::nullopt;
        const uint32_t mask = reply->your_event_mask;
        free(reply);
        return mask;
    }

    // The window may be gone by the time the X server gets this; its error is
    // dropped rather than left for Qt to print.
    void setEvents(xcb_window_t w, uint32_t mask)
    {
        xcb_discard_reply(c, xcb_change_window_attributes_checked(c, w, XCB_CW_EVENT_MASK, &mask).sequence);
    }

    xcb_connection_t *c = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t netActiveWindow = XCB_NONE;
    xcb_atom_t netWmState = XCB_NONE;
    xcb_atom_t fullScreen = XCB_NONE;
    xcb_window_t followed = XCB_NONE;
    std::optional<uint32_t> maskBefore; // to give the followed window back as it was, if changed
    QRect current;
};

} // namespace

namespace Platform {

FullScreenWatch::FullScreenWatch(QObject *parent)
    : QObject(parent)
{
    auto &follower = ActiveWindowFollower::instance();
    area = follower.area();
    connect(&follower, &ActiveWindowFollower::areaChanged, this, [this, &follower] { setArea(follower.area()); });
}

// The follower hears of every change as it happens.
void FullScreenWatch::poll() {}

} // namespace Platform

#include "fullscreenwatch_x11.moc"
