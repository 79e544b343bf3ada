#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The clock's own command line: --settings, --help and --version. Qt's options
// (-display, -platform and the like) are Qt's, and Qt takes them out of the
// arguments as it makes the application object.
namespace CommandLine {

// Answers --help or --version, before anything starts (no display is needed for
// either): the exit code, once the answer is printed; nothing for a clock to run.
std::optional<int> answerHelpOrVersion(int argc, const char *const *argv);

// The first argument that is none of the clock's, among those Qt left; empty
// when there is none.
QString unknownArgument(const QStringList &arguments);

// Whether the arguments Qt left ask for the settings dialog.
bool asksForSettings(const QStringList &arguments);

} // namespace CommandLine
