#pragma once

class QApplication;

// What the program sets on its application object before any window exists:
// name, icon, Czech texts, and that only the clock decides when the program ends.
void PrepareApplication(QApplication &app);
