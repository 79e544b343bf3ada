/*
 * Gathers what the running system reports (executable path, write access, user folders, login
 * name) and passes it to rule functions that decide from those values alone; the platform checks
 * here pick only the style. A QCoreApplication must exist first, because the executable's path
 * comes from it.
 */
#include "settings/settingsfile.h"

#include "platform/loginname.h"
#include "platform/userfiles.h"
#include "settings/settingsrules.h"

#include <QCoreApplication>
#include <QDir>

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
    const QString beside = SettingsFilePath();
#ifdef Q_OS_WIN
    constexpr UserFolderStyle style = UserFolderStyle::Windows;
#else
    constexpr UserFolderStyle style = UserFolderStyle::Xdg;
#endif
    return settingsLocationFor(beside, Platform::mayWriteFile(beside), Platform::userConfigFolders(), style);
}

QString UserSection()
{
    return userSectionFor(Platform::loginName());
}
