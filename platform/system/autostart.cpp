#include "autostart.h"

#include "xdgconfighome.h"

#include <QDir>

namespace Platform {

namespace {

// The longest command a Run value may hold.
constexpr qsizetype longestRunCommand = 260;

// What a launcher passes on as it is, inside double quotes or out of them. A
// decomposed letter's combining marks go with it.
bool passesEveryLauncher(char32_t c)
{
    if (c >= 0x80)
        return QChar::isLetter(c) || QChar::isMark(c);
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || QStringView(u"/._-+, ").contains(QChar(c));
}

// The path as a message shows it: on one line, where what cannot be seen is a "?".
QString shownPath(const QString &executable)
{
    QString shown;
    for (char32_t c : executable.toUcs4()) {
        if (!QChar::isPrint(c))
            c = u'?';
        shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

// The refusal of a path that holds `c`, named so that the user finds it.
QString holdsMessage(const QString &executable, char32_t c)
{
    if (!QChar::isPrint(c))
        return QStringLiteral("Unable to start %1 at login: the path holds the unprintable character U+%2")
            .arg(shownPath(executable), QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
    return QStringLiteral("Unable to start %1 at login: the path holds \"%2\"")
        .arg(shownPath(executable), QString::fromUcs4(&c, 1));
}

// Windows' own rule, so that it holds on every system: a drive and a separator,
// or a server's share.
bool isAbsoluteOnWindows(const QString &path)
{
    const auto separator = [&](qsizetype i) { return path.size() > i && path[i] == u'\\'; };
    return (path.size() > 2 && path[0].isLetter() && path[1] == u':' && separator(2))
        || (separator(0) && separator(1));
}

QString notAbsoluteMessage(const QString &executable)
{
    return QStringLiteral("Unable to start the clock at login: its path \"%1\" is not absolute")
        .arg(shownPath(executable));
}

// The one argument of the Exec line: in double quotes when it holds a space,
// the only character that passes and must be quoted.
QString execArgument(const QString &executable)
{
    return executable.contains(u' ') ? u'"' + executable + u'"' : executable;
}

} // namespace

QString autostartEntryPathFor(const UserConfigFolders &folders)
{
    const QString configHome = xdgConfigHomeFor(folders);
    return configHome.isEmpty() ? QString() : configHome + QStringLiteral("/autostart/zorbel.desktop");
}

QString autostartRefusalFor(const QString &executable)
{
    if (!executable.startsWith(u'/'))
        return notAbsoluteMessage(executable);
    for (char32_t c : executable.toUcs4()) {
        if (!passesEveryLauncher(c))
            return holdsMessage(executable, c);
    }
    return {};
}

QByteArray autostartEntryFor(const QString &executable)
{
    if (!autostartRefusalFor(executable).isEmpty())
        return {};
    // What passes needs none of the string type's escapes.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Zorbel\n"
                                         "Comment=Clock on your desktop\n"
                                         "Comment[cs]=Hodiny na ploše\n"
                                         "Exec=%1\n"
                                         "TryExec=%2\n"
                                         "Icon=zorbel\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(execArgument(executable), executable);
    return entry.toUtf8();
}

QString runRefusalFor(const QString &executable)
{
    const QString windowsPath = QString(executable).replace(u'/', u'\\');
    if (!isAbsoluteOnWindows(windowsPath))
        return notAbsoluteMessage(windowsPath);
    if (windowsPath.contains(u'"'))
        return holdsMessage(windowsPath, u'"');
    if (runCommandFor(windowsPath).size() > longestRunCommand)
        return QStringLiteral("Unable to start %1 at login: the Run command would be longer than %2 characters")
            .arg(shownPath(windowsPath))
            .arg(longestRunCommand);
    return {};
}

QString runCommandFor(const QString &executable)
{
    return u'"' + QString(executable).replace(u'/', u'\\') + u'"';
}

} // namespace Platform
