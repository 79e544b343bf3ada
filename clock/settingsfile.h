#pragma once

#include "userfiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// Where this clock keeps its settings and under which section.
//
// A portable copy (built or unpacked anywhere, the default build) keeps its
// settings file beside the executable, and it serves as long as this user may
// write it. A copy installed where normal users may not write gives each of them
// a file of their own in their configuration folder, which starts as a copy of
// the file beside the executable: what an administrator put there still applies,
// and is never changed by a user.
//
// A packaged copy (built with ZORBEL_PACKAGED, as the Debian package is) never
// writes where the package manager put it, not even for root: every user has a
// file of their own, which starts as a copy of the system-wide preset in
// /etc/xdg/zorbel, when an administrator put one there.
//
// The choice is made once, at start-up, and the clock and the settings dialog get
// the same one.
//
// Each rule is a function of what the system reports, so every platform's rule
// can be checked anywhere; the functions without "For" ask the system.

struct SettingsLocation
{
    // One file on its own (implicit: any single path is a location).
    SettingsLocation(QString file, QString seed = {}) : file(std::move(file)), seed(std::move(seed)) {}

    QString file; // what is read and written
    QString seed; // read in its place while it does not exist; empty for none
};

enum class ExecutableStyle {
    Windows, // "clock.exe": the last four characters give way to ".INI"
    Unix,    // "clock": ".INI" is appended
};

enum class UserFolderStyle {
    Xdg,     // $XDG_CONFIG_HOME/zorbel, or ~/.config/zorbel
    Windows, // %LOCALAPPDATA%\Zorbel
};

QString settingsFilePathFor(const QString &executablePath, ExecutableStyle style);

// This user's own settings file, or an empty text when the system names no place
// for it. XDG_CONFIG_HOME counts only when it is absolute, as the XDG rules say.
QString perUserSettingsPathFor(const Platform::UserConfigFolders &folders, UserFolderStyle style);

// besideExecutable is the file beside the executable; besideWritable, whether
// this user may write it (or create it). With no per-user place at all the file
// beside the executable stays, and its writes say that they fail.
SettingsLocation settingsLocationFor(const QString &besideExecutable, bool besideWritable,
                                     const Platform::UserConfigFolders &folders, UserFolderStyle style);

// A packaged copy's settings: this user's own file, whoever the user is (root
// too), seeded by a system-wide preset. The preset is zorbel/zorbel.INI in the
// first folder of XDG_CONFIG_DIRS (":"-separated; relative entries do not count,
// as the XDG rules say) that has one; when none has, /etc/xdg/zorbel/zorbel.INI,
// the place the manual names, whether or not XDG_CONFIG_DIRS lists /etc/xdg (an
// administrator may create it while the clock runs). exists answers whether a
// file is there. With no per-user place at all the preset is the file, so a
// user's writes say that they fail.
SettingsLocation packagedSettingsLocationFor(const Platform::UserConfigFolders &folders,
                                             const std::function<bool(const QString &)> &exists);

// The section name for a login name: the name as Windows-1250 text (characters
// without a Windows-1250 form become "?"). With no name at all the fixed section
// "Zorbel" is used, so the settings still persist (shared by every user who has
// no name).
QString userSectionFor(const QString &loginName);

// The file beside the running executable.
QString SettingsFilePath();

// The settings file for this run and its seed: asks the system once, so call it
// once, at start-up.
SettingsLocation chooseSettingsLocation();

// The section of the user running the clock. Asked of the system once: the
// process's effective user cannot change while it runs.
QString UserSection();

// Whether the settings file may have changed since it was last read, from what
// the system says of it without opening it: the file's (or, while it is missing,
// its seed's) identity, size, and times of change, and a link's own as well as
// its target's. A file changed within the last two seconds is never taken as
// unchanged: two writes of one size within one step of the file system's clock
// (two seconds on FAT) leave the same times. Where the system tells none of
// this (Windows), every read is made.
class SettingsFileStamp
{
public:
    explicit SettingsFileStamp(const SettingsLocation &location);

    // Call it just before each read, with the time now: false when what the
    // last read found still holds, true when the file must be read again.
    bool mustRead(qint64 nowSecsSinceEpoch);
    // After a read that failed: the next call says to read again.
    void forget() { lastRead.reset(); }

private:
    QByteArray fileName; // the file's and its seed's paths, as the system takes them
    QByteArray seedName;
    std::optional<QList<qint64>> lastRead; // the stamp the last read was made at
};
