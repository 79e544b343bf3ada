#include "settings/settingsfile.h"

#include "platform/loginname.h"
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

QString UserSection()
{
    return userSectionFor(Platform::loginName());
}
