#include "autostart.h"

#include "xdgconfighome.h"

#include <algorithm>

namespace Platform {

namespace {

// An argument that holds any of these must be quoted, the Desktop Entry rules say.
bool needsQuotes(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
}

// One argument of an Exec line: in double quotes when it must be, where '"', '`',
// '$' and '\' take a backslash; '%' is doubled everywhere, as a field code would
// start with it.
QString execArgument(const QString &argument)
{
    QString quoted;
    if (needsQuotes(argument)) {
        quoted += u'"';
        for (QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        quoted += u'"';
    } else {
        quoted = argument;
    }
    return quoted.replace(u'%', QStringLiteral("%%"));
}

// A value of the string type: the file's own escapes come first, so every
// backslash of an Exec line is doubled once more.
QString stringValue(const QString &text)
{
    QString escaped;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': escaped += QStringLiteral("\\\\"); break;
        case u'\n': escaped += QStringLiteral("\\n"); break;
        case u'\t': escaped += QStringLiteral("\\t"); break;
        case u'\r': escaped += QStringLiteral("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

QString autostartEntryPathFor(const UserConfigFolders &folders)
{
    const QString configHome = xdgConfigHomeFor(folders);
    return configHome.isEmpty() ? QString() : configHome + QStringLiteral("/autostart/zorbel.desktop");
}

QByteArray autostartEntryFor(const QString &executable)
{
    if (executable.contains(u'='))
        return {};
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
                              .arg(stringValue(execArgument(executable)), stringValue(executable));
    return entry.toUtf8();
}

QString runCommandFor(const QString &executable)
{
    return u'"' + QString(executable).replace(u'/', u'\\') + u'"';
}

} // namespace Platform
