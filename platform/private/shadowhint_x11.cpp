#include "compositorwatch.h"
#include "shared_x11.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

using namespace Platform::X11;

xcb_atom_t comptonShadow(xcb_connection_t *c)
{
    // The process has one display connection, so the atom holds for the whole run.
    static const xcb_atom_t atom = internAtom(c, "_COMPTON_SHADOW");
    return atom;
}

void writeNoShadow(xcb_connection_t *c, xcb_window_t w)
{
    const uint32_t noShadow = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, comptonShadow(c), XCB_ATOM_CARDINAL, 32, 1, &noShadow);
}

// picom 12 reads a property of a framed window's client (as its rule
// "_COMPTON_SHADOW@ = 0" asks) when the window is mapped and whenever the
// property changes; but of a window that was on the screen before it started
// it reads the frame's in the client's place, and keeps that until the
// client's property changes: a clock started first would get a shadow. So once
// a compositor has started, the hint is written again, unchanged, a few times
// a second apart: by then the compositor has taken in the windows and hears of
// the change. Older compositors read it anew and find what they had.
class ShadowHintRenewal : public QObject
{
public:
    static ShadowHintRenewal *instance()
    {
        static QPointer<ShadowHintRenewal> renewal;
        if (!renewal)
            renewal = new ShadowHintRenewal(qApp);
        return renewal;
    }

    void add(QWidget *window)
    {
        windows.removeAll(nullptr);
        if (!windows.contains(window))
            windows.append(window);
    }

private:
    explicit ShadowHintRenewal(QObject *parent) : QObject(parent)
    {
        timer.setInterval(1000);
        connect(Platform::CompositorWatch::instance(), &Platform::CompositorWatch::changed, this, [this] {
            if (!Platform::compositorRunning())
                return;
            renewalsLeft = renewals;
            timer.start();
        });
        connect(&timer, &QTimer::timeout, this, [this] {
            renewAll();
            if (--renewalsLeft <= 0)
                timer.stop();
        });
    }

    void renewAll()
    {
        xcb_connection_t *c = connection();
        if (!c)
            return;
        windows.removeAll(nullptr);
        for (const QPointer<QWidget> &window : std::as_const(windows))
            if (window->testAttribute(Qt::WA_WState_Created)) // a window gone has no hint to renew
                writeNoShadow(c, xcb_window_t(window->internalWinId()));
        xcb_flush(c);
    }

    static constexpr int renewals = 3;
    QList<QPointer<QWidget>> windows;
    QTimer timer;
    int renewalsLeft = 0;
};

} // namespace

namespace Platform::X11 {

void askForNoShadow(xcb_connection_t *c, QWidget *window)
{
    writeNoShadow(c, xcb_window_t(window->winId()));
    ShadowHintRenewal::instance()->add(window);
}

} // namespace Platform::X11
