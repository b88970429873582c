#include "resources/AppTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

bool AppTranslation::install(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral(":/quorvelle/translations/quorvelle_en.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
