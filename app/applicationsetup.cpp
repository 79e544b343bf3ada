#include "applicationsetup.h"

#include "clockicon.h"
#include "czechtranslation.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
namespace {

// The folder the running program lies in, links followed: where Qt would look.
QString executableFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).canonicalPath();
}

} // namespace
#endif

void loadPluginsFromTheSystemOnly()
{
#ifndef Q_OS_WIN
    // Qt adds the executable's folder to the plugin paths when the application
    // object is made, and then takes away only the paths that the program took
    // away from those it had before. So the folder is made one of them for a
    // moment (through QT_PLUGIN_PATH, which they are read from) and taken away.
    const QString folder = executableFolder();
    if (folder.isEmpty())
        return;
    const bool wasSet = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray pluginPath = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(folder) + (pluginPath.isEmpty() ? QByteArray() : ':' + pluginPath));
    QStringList paths = QCoreApplication::libraryPaths();
    paths.removeAll(folder);
    QCoreApplication::setLibraryPaths(paths);
    if (wasSet)
        qputenv("QT_PLUGIN_PATH", pluginPath);
    else
        qunsetenv("QT_PLUGIN_PATH");
#endif
}

void prepareApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Zorbel"));
    // The clock ends only by "Konec" or by its own close. Qt does not count the
    // clock (a tool window) as a window, so closing a message box, the settings
    // dialog or the about box would count as closing the last window and end the
    // program behind the user's back.
    QApplication::setQuitOnLastWindowClosed(false);
    loadCzechTranslation(app);
#ifndef Q_OS_WIN
    // The step above relies on how Qt makes its plugin paths; a Qt that makes
    // them otherwise is told at once, not found out by an attack.
    const QString folder = executableFolder();
    if (!folder.isEmpty() && QCoreApplication::libraryPaths().contains(folder))
        qWarning("zorbel: Qt still looks for plugins beside the program, in %s", qPrintable(folder));
#endif
}

void setApplicationIcon()
{
    QApplication::setWindowIcon(ClockIcon());
}
