/*
 * Queues Qt's messages in shared state behind a lock while a holder exists. Its destructor
 * restores the previous handler, then replays the queue to it in order. A fatal message ends the
 * process instead.
 */
#include "startupmessages.h"

#include "displayconnection.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

// Owns copies of the strings, because the log context holds bare pointers that may not outlive the
// call.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category, file, function;
    int line;
    QString text;
};

std::mutex heldLock;
QList<HeldMessage> held;
QtMessageHandler passOn = nullptr;

void passOnHeld()
{
    for (const HeldMessage &m : std::exchange(held, {})) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        passOn(m.type, context, m.text);
    }
}

void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const std::lock_guard guard(heldLock);
    if (type != QtFatalMsg) {
        held.append({type, context.category, context.file, context.function, context.line, text});
        return;
    }
    // A fatal message here means Qt found no way to show a window.
    const QString problem = Platform::displayProblem();
    if (problem.isEmpty()) {
        passOnHeld();
        std::fprintf(stderr, "%s\n", qPrintable(text));
    } else {
        std::fprintf(stderr, "zorbel: %s\n", qPrintable(problem));
    }
    // Returning would let Qt abort. No destructors run here, so the holder's replay does not
    // happen.
    std::_Exit(1);
}

} // namespace

HeldStartupMessages::HeldStartupMessages()
{
    passOn = qInstallMessageHandler(hold);
}

HeldStartupMessages::~HeldStartupMessages()
{
    // Put back first, so a message logged during the replay does not enter hold() and wait on
    // heldLock.
    qInstallMessageHandler(passOn);
    const std::lock_guard guard(heldLock);
    passOnHeld();
}
