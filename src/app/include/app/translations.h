// SPDX-License-Identifier: MIT
// The program's translations, chosen by the user's locale.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

namespace pictavo {

// The folders that may hold the program's translations for a program in binDir: the
// installed share/pictavo/translations, then a build's translations folder beside it.
QStringList translationFolders(const QString &binDir);

// Installs on app, which owns them, the program's translation for locale from the first of
// binDir's folders that holds one, and Qt's own. A translation that is missing leaves the
// English texts, quietly. Returns the translators installed.
QList<QTranslator *> installTranslations(QCoreApplication &app, const QLocale &locale,
                                         const QString &binDir);
// The same for the user's locale and the running program's folder.
QList<QTranslator *> installTranslations(QCoreApplication &app);

}  // namespace pictavo
