#include "exceptiondisplay.h"

#include "dialogplacement.h"
#include "globals.h"
#include "dialogstacking.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>

namespace {
ExceptionSink &currentSink()
{
    static ExceptionSink sink;
    return sink;
}

// The clock stays above every window: a message box of no window's would open
// under it, in the middle of the screen where the clock often is, and could be
// answered unseen. So it belongs to the window it came from (a dialog, itself
// kept above the clock) or else to the clock, which the window manager keeps
// it above, and it is centred on the clock's screen.
void showAboveTheClock(const QString &text)
{
    QWidget *from = QApplication::activeWindow();
    if (!from || from->inherits("QMenu"))
        from = ClockWindow();
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, from);
    box.adjustSize();
    box.move(DialogPlacement::centred(framedSize(&box), clockScreen()->availableGeometry()));
    box.exec();
}

} // namespace

QString exceptionText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showException(const QString &message)
{
    const QString text = exceptionText(message);
    if (currentSink()) {
        currentSink()(text);
        return;
    }
    showAboveTheClock(text);
}

void RepeatingFaultDisplay::report(const std::optional<QString> &fault)
{
    const bool isNew = fault && fault != lastFault;
    lastFault = fault;
    if (!isNew || showing)
        return;
    showing = true;
    showException(*fault);
    showing = false;
}

ExceptionSink setExceptionSink(ExceptionSink sink)
{
    return std::exchange(currentSink(), std::move(sink));
}

void writeExceptionToStderr(const QString &text)
{
    // Straight to the stream, not through Qt's message handler: on Windows that
    // sends a program without a console to the debugger, and this text is the
    // user's, for whoever started the clock.
    std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()), qPrintable(text));
}
