#pragma once

#include "exceptiondisplay.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <utility>

// The program's three windows (Form1, Form3, Form7) on a settings file of their
// own, with a clock that stands still at 9:05:07 and the messages the program
// would have shown to the user.
class DialogWindows
{
public:
    enum class File { Writable, Unwritable };
    using Stored = QList<std::pair<QString, QString>>;

    // `stored` is written to the user's section before the windows are made.
    explicit DialogWindows(const Stored &stored = {}, File file = File::Writable);
    ~DialogWindows();
    DialogWindows(const DialogWindows &) = delete;
    DialogWindows &operator=(const DialogWindows &) = delete;

    // The text of a key in the user's section, "(missing)" when absent.
    QString stored(const QString &key) const;

    // Runs `actions` inside the application's event loop, where closing what Qt
    // takes for the last window ends the program. True when the loop outlived them.
    static bool loopSurvives(const std::function<void()> &actions);

    QString iniPath;
    QStringList messages;
    const QDateTime now {QDate(2024, 3, 5), QTime(9, 5, 7)};

private:
    QTemporaryDir dir;
    ExceptionSink previousSink;
};
