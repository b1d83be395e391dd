// SPDX-License-Identifier: MIT
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace pictavo {

namespace {

QTranslator *loaded(QCoreApplication &app, const QLocale &locale, const QString &name,
                    const QStringList &folders) {
    for (const QString &folder : folders) {
        auto translator = std::make_unique<QTranslator>(&app);
        if (translator->load(locale, name, QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get()))
            return translator.release();
    }
    return nullptr;
}

}  // namespace

QStringList translationFolders(const QString &binDir) {
    // Relative to the program, so an installation stays relocatable like its samples.
    return {QDir::cleanPath(binDir + u'/' + QStringLiteral(PICTAVO_TRANSLATIONS_FROM_BIN)),
            QDir::cleanPath(binDir + QStringLiteral("/translations"))};
}

QList<QTranslator *> installTranslations(QCoreApplication &app, const QLocale &locale,
                                         const QString &binDir) {
    QList<QTranslator *> installed;
    const QStringList qtFolders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (QTranslator *translator :
         {loaded(app, locale, QStringLiteral("qtbase"), qtFolders),
          loaded(app, locale, QStringLiteral("pictavo"), translationFolders(binDir))})
        if (translator) installed << translator;
    return installed;
}

QList<QTranslator *> installTranslations(QCoreApplication &app) {
    return installTranslations(app, QLocale(), QCoreApplication::applicationDirPath());
}

}  // namespace pictavo
