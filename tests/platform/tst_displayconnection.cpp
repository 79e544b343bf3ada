// How the clock reaches the display is settled in the environment before Qt
// connects: under Wayland a layer surface where the compositor offers a recent
// layer shell, else Xwayland, else an ordinary window; no shared-memory paints
// on X11; and what the user set stays, but for the "0" that asks for shared
// memory back.
#include "displaychoice.h"
#include "displayconnection.h"

#include <QTest>

#include <optional>

using Env = std::optional<QByteArray>; // nothing: not set at all
using Platform::DisplayOffer;
using Platform::DisplayRoute;
// Both macros specialise a Qt template, so they stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(DisplayOffer)
Q_DECLARE_METATYPE(DisplayRoute)

namespace {

// An empty optional removes the variable, while Env("") leaves it set with an empty value. The
// rows of choices_data() rely on that difference.
void setEnv(const char *name, const Env &value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

// Asks first whether the variable is set, because qgetenv() returns an empty array both for an
// unset variable and for an empty one, and the two compare equal.
Env env(const char *name)
{
    return qEnvironmentVariableIsSet(name) ? Env(qgetenv(name)) : std::nullopt;
}

} // namespace

// routes() hands the user's platform and the offer straight to the choosing function, so it needs
// no compositor. choices() runs the whole step and reads its result back from the environment.
class TestDisplayConnection : public QObject
{
    Q_OBJECT

private slots:
    void routes_data()
    {
        QTest::addColumn<QByteArray>("userPlatform");
        QTest::addColumn<DisplayOffer>("offer");
        QTest::addColumn<DisplayRoute>("route");
        // Wayland session, compositor answered, layer shell version, Xwayland.
        const auto offer = [](bool session, bool answered, int layerShell, bool xwayland) {
            // Filled by position: session and answered are both bool, so swapping them would
            // compile and quietly test another case.
            return DisplayOffer {session, answered, layerShell, xwayland};
        };
        // An empty platform stands for a user who asked for none.
        const QByteArray none;
        QTest::newRow("X11 alone") << none << offer(false, false, 0, true) << DisplayRoute::AsSet;
        QTest::newRow("layer shell 4: a layer surface")
            << none << offer(true, true, 4, true) << DisplayRoute::LayerSurface;
        QTest::newRow("layer shell 5, no Xwayland") << none << offer(true, true, 5, false) << DisplayRoute::LayerSurface;
        // Together with the version 4 row this pins the threshold: with all else equal, 4 gives a
        // layer surface and 3 does not.
        QTest::newRow("layer shell 3 (no keyboard on demand): Xwayland")
            << none << offer(true, true, 3, true) << DisplayRoute::Xwayland;
        QTest::newRow("no layer shell: Xwayland") << none << offer(true, true, 0, true) << DisplayRoute::Xwayland;
        QTest::newRow("layer shell 3 and no Xwayland: a window")
            << none << offer(true, true, 3, false) << DisplayRoute::WaylandWindow;
        QTest::newRow("neither: a window") << none << offer(true, true, 0, false) << DisplayRoute::WaylandWindow;
        // Differs from the row above only in the missing answer, and the route changes from a
        // window to Xwayland. Without an answer, the false for Xwayland does not rule it out.
        QTest::newRow("no answer: Xwayland, as before") << none << offer(true, false, 0, false) << DisplayRoute::Xwayland;
        QTest::newRow("the user's X11 wins") << QByteArray("xcb") << offer(true, true, 4, true) << DisplayRoute::AsSet;
        QTest::newRow("the user's offscreen wins")
            << QByteArray("offscreen") << offer(true, true, 4, true) << DisplayRoute::AsSet;
        QTest::newRow("the user's Wayland: a layer surface where offered")
            << QByteArray("wayland") << offer(true, true, 4, true) << DisplayRoute::LayerSurface;
        // With the same offer, this list and "xcb;wayland" further down give different routes: the
        // entry that comes first counts.
        QTest::newRow("the user's Wayland list") << QByteArray("wayland-egl;xcb") << offer(true, true, 4, true)
                                                 << DisplayRoute::LayerSurface;
        QTest::newRow("the user's Wayland with layer shell 3: a window, not Xwayland")
            << QByteArray("wayland") << offer(true, true, 3, true) << DisplayRoute::WaylandWindow;
        QTest::newRow("X11 first in the user's list") << QByteArray("xcb;wayland") << offer(true, true, 4, true)
                                                      << DisplayRoute::AsSet;
    }

    void routes()
    {
        QFETCH(QByteArray, userPlatform);
        QFETCH(DisplayOffer, offer);
        QTEST(Platform::chooseDisplayRoute(userPlatform, offer), "route");
    }

    void choices_data()
    {
        // The first three columns are the environment before the call, the last two what must be
        // found after it.
        QTest::addColumn<Env>("noMitShm");
        QTest::addColumn<Env>("platform");
        QTest::addColumn<Env>("wayland");
        QTest::addColumn<Env>("noMitShmAfter");
        QTest::addColumn<Env>("platformAfter");
        const Env none;
        QTest::newRow("X11, nothing set") << none << none << none << Env("1") << none;
        QTest::newRow("the user's own value") << Env("yes") << none << none << Env("yes") << none;
        QTest::newRow("set but empty still says no") << Env("") << none << none << Env("") << none;
        // The variable must be gone afterwards, not left at "0".
        QTest::newRow("0 brings shared memory back") << Env("0") << none << none << none << none;
        // No compositor answers at this name: through Xwayland, as before.
        QTest::newRow("Wayland: through XWayland")
            << none << none << Env("zorbel-no-such-wayland-display") << Env("1") << Env("xcb;wayland");
        QTest::newRow("Wayland, the user's platform")
            << none << Env("wayland") << Env("zorbel-no-such-wayland-display") << Env("1") << Env("wayland");
    }

    void choices()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has one way to its desktop: nothing to choose");
#endif
        QFETCH(Env, noMitShm);
        QFETCH(Env, platform);
        QFETCH(Env, wayland);
        // All three are set or removed for each row, so nothing carries over from the row before
        // or from the session the test runs in.
        setEnv("QT_XCB_NO_MITSHM", noMitShm);
        setEnv("QT_QPA_PLATFORM", platform);
        setEnv("WAYLAND_DISPLAY", wayland);

        Platform::chooseDisplayConnection();

        QTEST(env("QT_XCB_NO_MITSHM"), "noMitShmAfter");
        QTEST(env("QT_QPA_PLATFORM"), "platformAfter");
    }
};

// No application object is made, so the choice runs before Qt has connected to any display.
QTEST_APPLESS_MAIN(TestDisplayConnection)
#include "tst_displayconnection.moc"
