#pragma once

class QApplication;

// Before the application object exists: Qt loads plugins only from the system's
// folders, never from the executable's own. A copy shared from a folder other
// users may write would otherwise run whatever plugin one of them put beside it,
// as every user who starts the clock. (Together with the qt.conf built into the
// program, which Qt reads before any qt.conf beside the executable.) The
// Windows build keeps its own plugins beside the exe, as a portable program
// must, and leaves this out.
void loadPluginsFromTheSystemOnly();

// What the program sets on its application object before any window exists:
// name, Czech texts, and that only the clock decides when the program ends.
void prepareApplication(QApplication &app);

// The icon of every window. Only the dialogs and message boxes show it, and
// loading it first loads Qt's image readers, which would hold up the clock's
// first caption by several milliseconds: set it once the clock is up.
void setApplicationIcon();
