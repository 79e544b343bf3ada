#include "compositorwatch.h"
#include "kwincompositing_x11.h"
#include "layershell.h"
#include "shared_x11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>

#include <xcb/xfixes.h>

namespace {

using namespace Platform::X11;

// Follows the compositing manager of the clock's screen: the manager of screen
// N owns the selection _NET_WM_CM_SN, and XFixes reports each change of its
// owner as an event. So the see-through clock knows at every tick, without a
// round trip to the X server, whether its edges may be smooth. KWin, which
// gives the selection up seconds after it stops compositing, is taken at its
// word on the session bus as well.
class SelectionOwnerWatch : public QAbstractNativeEventFilter
{
public:
    static SelectionOwnerWatch &instance()
    {
        static SelectionOwnerWatch watch;
        return watch;
    }

    bool running()
    {
        return (watching ? owned : ownerNow()) && !(kwin && kwin->suspended());
    }

    // What the clock's windows connect to, to hear of each change.
    Platform::CompositorWatch listeners;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (xcbEventCode(type, message) != firstEvent + XCB_XFIXES_SELECTION_NOTIFY)
            return false;
        const auto *notify = static_cast<const xcb_xfixes_selection_notify_event_t *>(message);
        const bool now = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
            && notify->owner != XCB_NONE;
        if (notify->selection == selection && now != owned) {
            const bool was = running();
            owned = now;
            if (running() != was)
                emit listeners.changed();
        }
        return false; // Qt follows the same selection for itself
    }

private:
    SelectionOwnerWatch()
    {
        c = connection();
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
            xcb_xfixes_select_selection_input(c, rootWindow(c), selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            qApp->installNativeEventFilter(this);
            watching = true;
        }
        owned = ownerNow(); // asked after selecting, so no change falls between
        kwin = new KWinCompositing(qApp);
        QObject::connect(kwin, &KWinCompositing::changed, &listeners, [this] {
            if (owned || !watching)
                emit listeners.changed();
        });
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
    QPointer<KWinCompositing> kwin; // gone with the application
};

} // namespace

namespace Platform {

// The watch's listeners hear from the selection's watch, which starts with them.
CompositorWatch *CompositorWatch::instance()
{
    return &SelectionOwnerWatch::instance().listeners;
}

bool compositorRunning()
{
    // A Wayland compositor always blends a window's alpha with what lies beneath.
    return onNativeWayland() || SelectionOwnerWatch::instance().running();
}

} // namespace Platform
