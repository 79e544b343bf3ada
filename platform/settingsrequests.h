#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// "zorbel --settings" reaches the clock this user already runs on the same
// settings file and has it open its settings dialog: the way back to a clock
// that lets the mouse through and so takes no right-click. On Unix the clock
// listens on a Unix socket named for the user and the file, in the user's
// runtime folder where there is one (only the user may enter it), else in the
// temporary folder; the socket is the user's alone, and only the user's own
// requests count. The Windows
// copy has no such channel yet: there the command starts a clock of its own with
// the dialog open.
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
    QByteArray path; // the socket's
    int listener = -1;
};
