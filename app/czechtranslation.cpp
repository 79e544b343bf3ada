/*
 * Loads Qt's base catalogue and installs it if found.
 */
#include "czechtranslation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

void loadCzechTranslation(QApplication &app)
{
    // Parented to the application, since installing takes no ownership.
    auto *translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_cs"), folder))
        QApplication::installTranslator(translator);
    else
        delete translator;
}
