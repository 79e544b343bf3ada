#include "settingsfile.h"

#include "inifileio.h"
#include "loginname.h"
#include "windows1250.h"
#include "xdgconfighome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <sys/stat.h>
#endif

namespace {

// Decided on the text alone, so each platform's rule reads the same anywhere.
bool isAbsoluteUnixPath(const QString &path)
{
    return path.startsWith(u'/');
}

QString withoutTrailingSeparators(QString path)
{
    // Stops a folder such as "C:\Data\" from giving a doubled backslash when the rest of the path
    // is appended.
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

#ifndef Q_OS_WIN
// What stat says of one entry, appended to `stamp`; false when the system
// cannot say, or the entry changed too lately to be trusted.
bool appendStat(const struct stat &st, qint64 now, QList<qint64> &stamp)
{
    // Within two seconds of now (or ahead of it), a second write may yet land
    // with the same times.
    constexpr qint64 settle = 2;
    if (st.st_mtim.tv_sec > now - settle || st.st_ctim.tv_sec > now - settle)
        return false;
    stamp << qint64(st.st_dev) << qint64(st.st_ino) << qint64(st.st_mode) << qint64(st.st_uid)
          << qint64(st.st_size) << qint64(st.st_mtim.tv_sec) << qint64(st.st_mtim.tv_nsec)
          << qint64(st.st_ctim.tv_sec) << qint64(st.st_ctim.tv_nsec);
    return true;
}

// A path's stamp: the entry itself and, for a link, what it leads to; -1 for
// an entry that is not there.
bool appendPathStamp(const QByteArray &name, qint64 now, QList<qint64> &stamp)
{
    struct stat own;
    if (lstat(name.constData(), &own) != 0) {
        stamp << -1;
        return errno == ENOENT;
    }
    if (!appendStat(own, now, stamp))
        return false;
    if (!S_ISLNK(own.st_mode))
        return true;
    struct stat target;
    if (stat(name.constData(), &target) != 0) {
        stamp << -1;
        return errno == ENOENT;
    }
    return appendStat(target, now, stamp);
}
#endif

} // namespace

SettingsFileStamp::SettingsFileStamp(const SettingsLocation &location)
    : fileName(QFile::encodeName(location.file)), seedName(QFile::encodeName(location.seed))
{
}

bool SettingsFileStamp::mustRead(qint64 now)
{
#ifdef Q_OS_WIN
    Q_UNUSED(now);
    return true;
#else
    QList<qint64> stamp;
    // While the file is missing, a read takes the seed.
    bool known = appendPathStamp(fileName, now, stamp);
    if (known && stamp.constLast() == -1 && !seedName.isEmpty())
        known = appendPathStamp(seedName, now, stamp);
    const bool same = known && lastRead == stamp;
    lastRead = known ? std::optional(stamp) : std::nullopt;
    return !same;
#endif
}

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
    // Stays the seed when no candidate exists, so the seed may name a file that is not there.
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
    // On Unix nothing is cut, since an executable there usually has no extension. Otherwise
    // "clock.exe" gives "clock.INI", and the qMax keeps the length from going negative for a name
    // under four characters, which becomes just ".INI".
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

// Needs the QCoreApplication object to exist, as Qt cannot tell the executable's path before that.
QString SettingsFilePath()
{
#ifdef Q_OS_WIN
    return settingsFilePathFor(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()),
                               ExecutableStyle::Windows);
#else
    return settingsFilePathFor(QCoreApplication::applicationFilePath(), ExecutableStyle::Unix);
#endif
}

SettingsLocation chooseSettingsLocation()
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
    // The static is filled on the first call, and later calls return the same text without asking
    // for the login name again.
    static const QString section = userSectionFor(Platform::loginName());
    return section;
}
