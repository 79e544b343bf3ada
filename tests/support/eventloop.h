#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs the application's own loop around an action, as the program runs its
// handlers. Returns what the loop ended with: the program's exit code when the
// action (or what it set off) ended the program, stillRunning when the loop had
// to be left from outside. (The application's loop rather than a local one: once
// the program was told to end, local loops refuse to start until exec() runs
// again.)
inline constexpr int stillRunning = 7;

inline int runLoopAround(const std::function<void()> &action, int graceMs = 500)
{
    QObject guard; // ends the timers with this frame, so none fires in a later loop
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(stillRunning); });
    QTimer::singleShot(0, &guard, [&] {
        action();
        end.start(graceMs);
    });
    return QCoreApplication::exec();
}
