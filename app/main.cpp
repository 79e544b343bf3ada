#include "applicationsetup.h"
#include "commandline.h"
#include "displayconnection.h"
#include "exceptiondisplay.h"
#include "globals.h"
#include "ownenvironment.h"
#include "settingsfile.h"
#include "settingsrequests.h"
#include "startupmessages.h"
#include "terminationsignals.h"
#include "xzorbel.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = CommandLine::answerHelpOrVersion(argc, argv))
        return *answered;
    // Before anything that reads the environment: Qt and the libraries it loads
    // (D-Bus, fontconfig) read it once, as they start.
    Platform::useOwnEnvironment();
    loadPluginsFromTheSystemOnly();
    Platform::chooseDisplayConnection();
    // Without a display Qt would abort; a start that failed says why and says so
    // in its exit code.
    std::optional<HeldStartupMessages> startup(std::in_place);
    QApplication app(argc, argv);
    startup.reset();
    // What Qt left of the arguments is the clock's; anything else is a mistake
    // the user should hear of, not a clock started regardless.
    if (const QString unknown = CommandLine::unknownArgument(QApplication::arguments()); !unknown.isEmpty()) {
        std::fprintf(stderr, "zorbel: unknown argument '%s' (see zorbel --help)\n", qPrintable(unknown));
        return 2;
    }
    // Whatever escapes start-up or the loop is shown like any handler's error,
    // and the exit code says that the clock did not run.
    int exitCode = 0;
    const bool ran = guarded([&app, &exitCode] {
        prepareApplication(app);

        // The clock and its settings dialog keep their settings in the one file
        // chosen here.
        const SettingsLocation settings = chooseSettingsLocation();
        // One clock per settings file: a start while this user's clock runs on it
        // (a menu entry clicked twice, autostart and a start by hand) brings up
        // that clock's settings, as "zorbel --settings" does, and ends; with none
        // running, "--settings" starts a clock with them open.
        const bool openSettings = CommandLine::asksForSettings(QApplication::arguments());
        if (SettingsRequests::AskRunningClock(settings.file))
            return;
        auto clock = std::make_unique<TForm1>(settings);
        Form1 = clock.get();
        Form1->show();
        // The clock has the keyboard from the start, so Page Up and Page Down work
        // without a first click.
        Form1->activateWindow();
        QTimer::singleShot(100, &setApplicationIcon);

        // Where the session ends or the system asks us to stop, the clock closes as
        // if its window were closed, so the settings are saved.
        TerminationSignals stopSignals;
        QObject::connect(&stopSignals, &TerminationSignals::received, Form1, &TForm1::CloseUnattended);
        QObject::connect(&app, &QGuiApplication::commitDataRequest, Form1,
                         [](QSessionManager &) { Form1->CloseUnattended(); });

        SettingsRequests requests(settings.file);
        const auto openDialog = [] { guarded([] { Form1->Nastaven1Click(); }); };
        QObject::connect(&requests, &SettingsRequests::settingsRequested, Form1, openDialog);
        if (openSettings)
            QTimer::singleShot(0, Form1, openDialog);

        exitCode = QApplication::exec();
    });
    return ran ? exitCode : 1;
}
