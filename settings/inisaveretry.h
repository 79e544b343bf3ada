#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// Windows will not replace a file that another process holds open, and readers
// of the settings file (another copy of the clock reading it every second, a
// writer checking its value before it takes the lock) open it without the lock.
// Such a refusal lasts as long as a read, well under a millisecond; a save that
// still fails after replaceRetryTime fails for good. Elsewhere a replace never
// waits for readers, and this is saveIniFile alone.
inline constexpr std::chrono::milliseconds replaceRetryTime{500};

bool saveIniFileRetrying(const QString &resolvedPath, const QByteArray &bytes);
