/*
 * Works out the settings path from text alone, without touching the disk. A writable file beside
 * the executable wins; otherwise the user's own path is returned, with the file beside the
 * executable as its seed.
 */
#include "settings/settingslocation.h"

#include <QDir>

namespace {

// Decided on the text alone, so each platform's rule reads the same anywhere.
bool isAbsoluteUnixPath(const QString &path)
{
    return path.startsWith(u'/');
}

QString withoutTrailingSeparators(QString path)
{
    // Both separators count, so "C:\Local\/" becomes "C:\Local"; an empty text ends the loop at
    // once.
    while (path.endsWith(u'\\') || path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

QString perUserSettingsPathFor(const Platform::UserConfigFolders &folders, UserFolderStyle style)
{
    if (style == UserFolderStyle::Windows) {
        if (folders.localAppData.isEmpty())
            return {};
        return withoutTrailingSeparators(folders.localAppData) + QStringLiteral("\\Zorbel\\zorbel.INI");
    }
    QString configHome;
    if (isAbsoluteUnixPath(folders.xdgConfigHome))
        configHome = folders.xdgConfigHome;
    else if (isAbsoluteUnixPath(folders.home))
        configHome = folders.home + QStringLiteral("/.config");
    else
        return {};
    // Cleaning folds doubled slashes: a home of "/home/a/" gives
    // "/home/a//.config/zorbel/zorbel.INI", returned with a single slash before ".config".
    return QDir::cleanPath(configHome + QStringLiteral("/zorbel/zorbel.INI"));
}

SettingsLocation settingsLocationFor(const QString &besideExecutable, bool besideWritable,
                                     const Platform::UserConfigFolders &folders, UserFolderStyle style)
{
    if (besideWritable)
        return {besideExecutable};
    const QString own = perUserSettingsPathFor(folders, style);
    if (own.isEmpty())
        return {besideExecutable};
    return {own, besideExecutable};
}
