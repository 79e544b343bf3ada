#pragma once

#include "inifileio.h"

#include <QByteArray>
#include <QString>

#include <chrono>

// Windows lets no process replace a file that another holds open, nor open a
// file for the moment another replaces it; and readers of the settings file
// (another copy of the clock reading it every second, a writer checking its value
// before it takes the lock) open it without the write lock. Either refusal lasts
// about as long as a read or a rename, well under a millisecond; one that lasts
// sharingRetryTime is for good. Elsewhere neither happens, and these are
// readIniFile and saveIniFile alone.
inline constexpr std::chrono::milliseconds sharingRetryTime{500};

IniFileContents readIniFileRetrying(const QString &path);
bool saveIniFileRetrying(const QString &resolvedPath, const QByteArray &bytes);
