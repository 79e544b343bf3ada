#include "settingsfile.h"

#include "inifileio.h"
#include "loginname.h"
#include "windows1250.h"
#include "xdgconfighome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Decided on the text alone, so each platform's rule reads the same anywhere.
bool isAbsoluteUnixPath(const QString &path)
{
    return path.startsWith(u'/');
}

QString withoutTrailingSeparators(QString path)
{
    while (path.endsWith(u'\\') || path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The presets a packaged copy may start from, first come first served.
QStringList systemPresetPathsFor(const QString &xdgConfigDirs)
{
    QStringList presets;
    for (const QString &folder : xdgConfigDirs.split(u':', Qt::SkipEmptyParts)) {
        if (isAbsoluteUnixPath(folder))
            presets.append(QDir::cleanPath(folder + QStringLiteral("/zorbel/zorbel.INI")));
    }
    return presets;
}

} // namespace

QString perUserSettingsPathFor(const Platform::UserConfigFolders &folders, UserFolderStyle style)
{
    if (style == UserFolderStyle::Windows) {
        if (folders.localAppData.isEmpty())
            return {};
        return withoutTrailingSeparators(folders.localAppData) + QStringLiteral("\\Zorbel\\zorbel.INI");
    }
    const QString configHome = Platform::xdgConfigHomeFor(folders);
    if (configHome.isEmpty())
        return {};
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

SettingsLocation packagedSettingsLocationFor(const Platform::UserConfigFolders &folders,
                                             const std::function<bool(const QString &)> &exists)
{
    QString preset = QStringLiteral("/etc/xdg/zorbel/zorbel.INI");
    for (const QString &candidate : systemPresetPathsFor(folders.xdgConfigDirs)) {
        if (exists(candidate)) {
            preset = candidate;
            break;
        }
    }
    const QString own = perUserSettingsPathFor(folders, UserFolderStyle::Xdg);
    if (own.isEmpty())
        return {preset};
    return {own, preset};
}

QString settingsFilePathFor(const QString &executablePath, ExecutableStyle style)
{
    const QString ini = QStringLiteral(".INI");
    if (style == ExecutableStyle::Unix)
        return executablePath + ini;
    // Only four characters go, whatever they are; the extension is not checked.
    return executablePath.first(qMax<qsizetype>(0, executablePath.size() - 4)) + ini;
}

QString userSectionFor(const QString &loginName)
{
    if (loginName.isEmpty())
        return QStringLiteral("Zorbel");
    return asWindows1250Text(loginName);
}

QString SettingsFilePath()
{
#ifdef Q_OS_WIN
    return settingsFilePathFor(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()),
                               ExecutableStyle::Windows);
#else
    return settingsFilePathFor(QCoreApplication::applicationFilePath(), ExecutableStyle::Unix);
#endif
}

SettingsLocation ChooseSettingsLocation()
{
#ifdef ZORBEL_PACKAGED
    // Decided by the build, not by looking at where the executable lies: a package
    // must behave the same for root, who may write anywhere.
    return packagedSettingsLocationFor(Platform::userConfigFolders(),
                                       [](const QString &path) { return QFileInfo::exists(path); });
#else
    const QString beside = SettingsFilePath();
#ifdef Q_OS_WIN
    constexpr UserFolderStyle style = UserFolderStyle::Windows;
#else
    constexpr UserFolderStyle style = UserFolderStyle::Xdg;
#endif
    return settingsLocationFor(beside, mayWriteIniFile(beside) || liesInOwnFolder(beside),
                               Platform::userConfigFolders(), style);
#endif
}

QString UserSection()
{
    static const QString section = userSectionFor(Platform::loginName());
    return section;
}
