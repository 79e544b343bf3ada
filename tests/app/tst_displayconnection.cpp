// How the clock reaches the display is settled in the environment before Qt
// connects: XWayland under Wayland, no shared-memory paints on X11, and what
// the user set stays, but for the "0" that asks for shared memory back.
#include "platform.h"

#include <QTest>

#include <optional>

using Env = std::optional<QByteArray>; // nothing: not set at all

namespace {

void setEnv(const char *name, const Env &value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

Env env(const char *name)
{
    return qEnvironmentVariableIsSet(name) ? Env(qgetenv(name)) : std::nullopt;
}

} // namespace

class TestDisplayConnection : public QObject
{
    Q_OBJECT

private slots:
    void choices_data()
    {
        QTest::addColumn<Env>("noMitShm");
        QTest::addColumn<Env>("platform");
        QTest::addColumn<Env>("wayland");
        QTest::addColumn<Env>("noMitShmAfter");
        QTest::addColumn<Env>("platformAfter");
        const Env none;
        QTest::newRow("X11, nothing set") << none << none << none << Env("1") << none;
        QTest::newRow("the user's own value") << Env("yes") << none << none << Env("yes") << none;
        QTest::newRow("set but empty still says no") << Env("") << none << none << Env("") << none;
        QTest::newRow("0 brings shared memory back") << Env("0") << none << none << none << none;
        QTest::newRow("Wayland: through XWayland")
            << none << none << Env("wayland-0") << Env("1") << Env("xcb;wayland");
        QTest::newRow("Wayland, the user's platform")
            << none << Env("wayland") << Env("wayland-0") << Env("1") << Env("wayland");
    }

    void choices()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has one way to its desktop: nothing to choose");
#endif
        QFETCH(Env, noMitShm);
        QFETCH(Env, platform);
        QFETCH(Env, wayland);
        setEnv("QT_XCB_NO_MITSHM", noMitShm);
        setEnv("QT_QPA_PLATFORM", platform);
        setEnv("WAYLAND_DISPLAY", wayland);

        Platform::chooseDisplayConnection();

        QTEST(env("QT_XCB_NO_MITSHM"), "noMitShmAfter");
        QTEST(env("QT_QPA_PLATFORM"), "platformAfter");
    }
};

QTEST_APPLESS_MAIN(TestDisplayConnection)
#include "tst_displayconnection.moc"
