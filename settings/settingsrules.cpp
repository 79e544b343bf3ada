#include "settings/settingsrules.h"

#include "settings/windows1250.h"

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
