#pragma once

#include <QIcon>

// The program's icon, in the sizes it comes in: for the windows' title bars
// and the tray.
QIcon ClockIcon();
