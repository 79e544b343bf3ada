#pragma once

#include <QByteArray>
#include <QString>

// Where "zorbel --settings" meets the clock this user runs on a settings file,
// on Unix: a socket in a folder that only this user may use. That is the
// user's runtime folder when it is truly theirs (su and runuser pass on
// another user's), else a folder of their own in the temporary folder,
// "zorbel-<uid>", which they create and nobody else may enter.
namespace SettingsChannel {

// The socket's path for the settings file; empty when this user has no such
// folder (someone else took the private folder's name, or the temporary
// folder is one others may rearrange).
QByteArray socketPath(const QString &settingsFile);

// What socketPath would have used as the private folder, for messages.
QByteArray privateFolder();

} // namespace SettingsChannel
