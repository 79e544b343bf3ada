#pragma once

#include <QObject>
#include <QString>

#include <memory>

// "zorbel --settings" reaches the clock this user already runs on the same
// settings file and has it open its settings dialog: the way back to a clock
// that lets the mouse through and so takes no right-click. The channel is named
// for the user and the file, is the user's alone, and only the user's own
// requests count. On Unix it is a Unix socket in a folder only the user may
// use (settingschannel_unix.h), and each side checks that the other runs as
// the user; on Windows a local named pipe that only the user may open. A clock
// that finds another already listening on its file runs without a channel, and
// so does one that finds no folder it could trust. On Unix neither side waits
// long for the other: a clock that is stuck, or a client that says nothing,
// holds up neither the asking nor the clock's window.
class SettingsRequests : public QObject
{
    Q_OBJECT

public:
    explicit SettingsRequests(const QString &settingsFile, QObject *parent = nullptr);
    ~SettingsRequests() override;

    // Asks a running clock to open its settings dialog; false when none answers.
    static bool AskRunningClock(const QString &settingsFile);

signals:
    void settingsRequested();

private:
    struct Listener; // each system's own
    std::unique_ptr<Listener> listener; // none when another clock listens, or on failure
};
