#pragma once

#include <QString>

#include <exception>

// The one error type the program raises: a message meant for the user, shown by
// the application's exception display.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : Message(std::move(message)), utf8(Message.toUtf8()) {}
    const char *what() const noexcept override { return utf8.constData(); }

    QString Message;

private:
    QByteArray utf8;
};
