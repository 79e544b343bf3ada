// Reads settings in a process of its own, as the unprivileged user when started
// as root, so a file's permissions count (root may read anything).
//
//   hardening_reader PATH (string|int|bool SECTION KEY DEFAULT)...
//
// Prints one line per read: the text, the number, or "true"/"false".
// Exit codes: 0 done, 3 could not become the unprivileged user or bad arguments.

#include "inifile.h"
#include "unprivileged.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() % 4 != 1 || !becomeNobody())
        return 3;
    const TIniFile ini(args.takeFirst());
    for (qsizetype i = 0; i < args.size(); i += 4) {
        const QString &type = args[i];
        const QString &section = args[i + 1];
        const QString &key = args[i + 2];
        const QString &def = args[i + 3];
        QString value;
        if (type == u"string")
            value = ini.ReadString(section, key, def);
        else if (type == u"int")
            value = QString::number(ini.ReadInteger(section, key, def.toInt()));
        else if (type == u"bool")
            value = ini.ReadBool(section, key, def == u"true") ? QStringLiteral("true") : QStringLiteral("false");
        else
            return 3;
        std::printf("%s\n", qUtf8Printable(value));
    }
    return 0;
}
