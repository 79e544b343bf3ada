#pragma once

#include "exception.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The application's standard exception display: every handler runs through
// Guarded, so an error shows to the user and the clock goes on running.

// The displayed text: the message, with a period added when its last character
// sorts above ".".
QString exceptionText(const QString &message);

// Shows the text in a critical message box titled with the application's name,
// or hands it to the sink installed below.
void showException(const QString &message);

// Replaces the message box: tests script it, and a close requested by a signal or
// the session manager writes to stderr because nobody may be there to answer.
// An empty function restores the message box. Returns the previous sink.
using ExceptionSink = std::function<void(const QString &text)>;
ExceptionSink setExceptionSink(ExceptionSink sink);

// Writes each text as one line on stderr.
void writeExceptionToStderr(const QString &text);

// Runs a body and catches whatever it throws: its message, or nothing when the
// body ran to its end. Exceptions must not travel through Qt's event loop.
template<typename Body>
std::optional<QString> caught(Body &&body)
{
    try {
        body();
        return std::nullopt;
    } catch (const Exception &e) {
        return e.Message;
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

// Runs a handler's body; whatever it throws goes to the display. True when the
// body ran to its end.
template<typename Body>
bool guarded(Body &&body)
{
    const std::optional<QString> fault = caught(std::forward<Body>(body));
    if (fault)
        showException(*fault);
    return !fault;
}

// The display for a handler that runs every second (the clock's tick): a fault
// that comes back each time is shown once, not once a second, and again only
// once a run went well in between or a different fault came. While its message
// box is open the handler goes on running under it (the box runs its own event
// loop), and no second box opens above the first.
class RepeatingFaultDisplay
{
public:
    template<typename Body>
    bool run(Body &&body)
    {
        const std::optional<QString> fault = caught(std::forward<Body>(body));
        report(fault);
        return !fault;
    }

private:
    void report(const std::optional<QString> &fault);

    std::optional<QString> lastFault; // of the latest run, shown or not
    bool showing = false;
};
