#include "exceptiondisplay.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {
ExceptionSink &currentSink()
{
    static ExceptionSink sink;
    return sink;
}
} // namespace

QString ExceptionText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowException(const QString &message)
{
    const QString text = ExceptionText(message);
    if (currentSink()) {
        currentSink()(text);
        return;
    }
    QMessageBox::critical(nullptr, QApplication::applicationName(), text);
}

ExceptionSink SetExceptionSink(ExceptionSink sink)
{
    return std::exchange(currentSink(), std::move(sink));
}

void WriteExceptionToStderr(const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()), qPrintable(text));
}
