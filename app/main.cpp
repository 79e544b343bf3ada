#include "applicationsetup.h"
#include "exceptiondisplay.h"
#include "globals.h"
#include "platform.h"
#include "settingsfile.h"
#include "terminationsignals.h"
#include "xzorbel.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdio>
#include <memory>

namespace {

// Wayland lets no client place its windows or keep them on top; XWayland does.
void preferX11OnWayland()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
#endif
}

// Through shared memory, each paint on X11 first waits for the X server to be
// done with the last one: a round trip and two thread hand-offs every second, to
// repaint a digit or two. Sent over the connection instead, a tick wakes the
// clock once. Whoever sets the variable keeps their choice.
void paintWithoutSharedMemory()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    preferX11OnWayland();
    paintWithoutSharedMemory();
    // Without a display Qt would abort; a start that failed says why and says so
    // in its exit code.
    if (const QString problem = Platform::displayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "zorbel: %s\n", qPrintable(problem));
        return 1;
    }
    QApplication app(argc, argv);
    // Whatever escapes start-up or the loop is shown like any handler's error.
    Guarded([&app] {
        PrepareApplication(app);

        // The clock and its settings dialog keep their settings in the one file
        // chosen here.
        const SettingsLocation settings = ChooseSettingsLocation();
        auto clock = std::make_unique<TForm1>(settings);
        Form1 = clock.get();
        Form1->show();
        // The clock has the keyboard from the start, so Page Up and Page Down work
        // without a first click.
        Form1->activateWindow();

        // Where the session ends or the system asks us to stop, the clock closes as
        // if its window were closed, so the settings are saved.
        TerminationSignals stopSignals;
        QObject::connect(&stopSignals, &TerminationSignals::received, Form1, &TForm1::CloseUnattended);
        QObject::connect(&app, &QGuiApplication::commitDataRequest, Form1,
                         [](QSessionManager &) { Form1->CloseUnattended(); });

        QApplication::exec();
    });
    return 0;
}
