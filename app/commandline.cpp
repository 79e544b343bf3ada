/*
 * Reads the arguments in two stages. The raw argv is searched for help and version first, which
 * needs no application object. The list Qt leaves is then checked for strangers and for the
 * settings option.
 */
#include "commandline.h"

#include <cstdio>
#include <cstring>

namespace CommandLine {

namespace {

constexpr const char *settingsOption = "--settings";

constexpr const char *usage =
    "Usage: zorbel [--settings]\n"
    "A desktop clock: the local time in large digits, above every other window.\n"
    "\n"
    "  --settings  open the settings of the clock this user already runs on the\n"
    "              same settings file, or start one with its settings open\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Qt's own options, such as -display NAME and -platform NAME, are taken too.\n"
    "See zorbel(1) for the mouse, the keys and the settings file.\n";

} // namespace

std::optional<int> answerHelpOrVersion(int argc, const char *const *argv)
{
    // The first match wins and other arguments are passed over: "--settings --version" prints the
    // version and returns 0.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zorbel %s\n", ZORBEL_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

QString unknownArgument(const QStringList &arguments)
{
    // The first entry is the program name and is skipped, so "zorbel --settings foo" gives "foo".
    for (const QString &argument : arguments.mid(1)) {
        if (argument != QLatin1String(settingsOption))
            return argument;
    }
    return {};
}

bool asksForSettings(const QStringList &arguments)
{
    return arguments.mid(1).contains(QLatin1String(settingsOption));
}

} // namespace CommandLine
