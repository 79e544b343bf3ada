#pragma once

class QApplication;

// Makes Qt's own texts (the standard colour and font dialogs, message box
// buttons) Czech whatever the system language. A missing translation file only
// leaves them in English.
void loadCzechTranslation(QApplication &app);
