#pragma once

class QApplication;

// What the program sets on its application object before any window exists:
// name, Czech texts, and that only the clock decides when the program ends.
void PrepareApplication(QApplication &app);

// The icon of every window. Only the dialogs and message boxes show it, and
// loading it first loads Qt's image readers, which would hold up the clock's
// first caption by several milliseconds: set it once the clock is up.
void SetApplicationIcon();
