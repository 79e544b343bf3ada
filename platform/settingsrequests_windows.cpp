#include "settingsrequests.h"

// No channel between clocks here yet (the Windows build's Qt has no local
// sockets): no clock answers, so "--settings" starts one with its dialog open.
SettingsRequests::SettingsRequests(const QString &, QObject *parent) : QObject(parent) {}

SettingsRequests::~SettingsRequests() = default;

bool SettingsRequests::AskRunningClock(const QString &)
{
    return false;
}
