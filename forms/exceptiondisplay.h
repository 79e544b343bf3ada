#pragma once

#include "exception.h"

#include <QString>

#include <functional>

// The application's standard exception display: every handler runs through
// Guarded, so an error shows to the user and the clock goes on running.

// The displayed text: the message, with a period added when its last character
// sorts above ".".
QString ExceptionText(const QString &message);

// Shows the text in a critical message box titled with the application's name,
// or hands it to the sink installed below.
void ShowException(const QString &message);

// Replaces the message box: tests script it, and a close requested by a signal or
// the session manager writes to stderr because nobody may be there to answer.
// An empty function restores the message box. Returns the previous sink.
using ExceptionSink = std::function<void(const QString &text)>;
ExceptionSink SetExceptionSink(ExceptionSink sink);

// Writes each text as one line on stderr.
void WriteExceptionToStderr(const QString &text);

// Runs a handler's body; whatever it throws goes to the display. Exceptions must
// not travel through Qt's event loop. True when the body ran to its end.
template<typename Body>
bool Guarded(Body &&body)
{
    try {
        body();
        return true;
    } catch (const Exception &e) {
        ShowException(e.Message);
    } catch (const std::exception &e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    return false;
}
