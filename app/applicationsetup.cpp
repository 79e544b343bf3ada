#include "applicationsetup.h"

#include "czechtranslation.h"

#include <QApplication>
#include <QIcon>

void PrepareApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Zorbel"));
    // The clock ends only by "Konec" or by its own close. Qt does not count the
    // clock (a tool window) as a window, so closing a message box, the settings
    // dialog or the about box would count as closing the last window and end the
    // program behind the user's back.
    QApplication::setQuitOnLastWindowClosed(false);
    LoadCzechTranslation(app);
}

void SetApplicationIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/images/zorbel16.png"));
    icon.addFile(QStringLiteral(":/images/zorbel32.png"));
    QApplication::setWindowIcon(icon);
}
