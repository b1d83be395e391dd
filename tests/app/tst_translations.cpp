// SPDX-License-Identifier: MIT
// Translations: the program's own and Qt's are picked up for the user's locale from where an
// installation or a build keeps them; a missing one quietly leaves the English texts.
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "app/translations.h"
#include "controls/drawingsurface.h"
#include "support/viewerparts.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

const QLocale German(QLocale::German, QLocale::Germany);

// A prefix with bin/ and, when folder is given, the German translation in that folder.
bool layOut(const QTemporaryDir &prefix, const QString &folder) {
    if (!QDir(prefix.path()).mkpath(QStringLiteral("bin"))) return false;
    if (folder.isEmpty()) return true;
    return QDir(prefix.path()).mkpath(folder) &&
           QFile::copy(QStringLiteral(PICTAVO_TEST_QM),
                       prefix.filePath(folder + QStringLiteral("/pictavo_de.qm")));
}

}  // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(QStringLiteral(PICTAVO_TEST_QM)),
                 "the test translation was not made: lrelease is missing, run scripts/setup");
    }

    void viewerShowsTheTranslation_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("installed") << "share/pictavo/translations";
        QTest::newRow("build") << "bin/translations";
    }
    void viewerShowsTheTranslation() {
        QFETCH(QString, folder);
        QTemporaryDir prefix;
        QVERIFY(layOut(prefix, folder));
        const QList<QTranslator *> translators =
            installTranslations(*qApp, German, prefix.filePath(QStringLiteral("bin")));
        const auto removed = qScopeGuard([&] { qDeleteAll(translators); });

        ViewerSession session;
        FrmView &view = session.view();
        QCOMPARE(viewMenus(view).MnuMain[MainMenu::File]->text(), QStringLiteral("&Datei"));
        QAccessibleInterface *sample =
            QAccessible::queryAccessibleInterface(viewControls(view).Pic2);
        QVERIFY(sample);
        QCOMPARE(sample->text(QAccessible::Name), QStringLiteral("Stiftprobe"));
        // What the translation leaves out stays English.
        QCOMPARE(viewMenus(view).MnuMain[MainMenu::Edit]->text(), QStringLiteral("&Edit"));
    }

    void missingTranslationLeavesTheEnglishQuietly() {
        QTemporaryDir prefix;
        QVERIFY(layOut(prefix, QString()));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const QList<QTranslator *> translators =
            installTranslations(*qApp, German, prefix.filePath(QStringLiteral("bin")));
        const auto removed = qScopeGuard([&] { qDeleteAll(translators); });
        QCOMPARE(QCoreApplication::translate("pictavo::FrmView", "&File"), QStringLiteral("&File"));
    }

    void qtsOwnTextsAreTranslated() {
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        QVERIFY2(QFileInfo::exists(qtFolder + QStringLiteral("/qtbase_de.qm")),
                 "Qt's translations are missing: run scripts/setup");
        QTemporaryDir prefix;
        QVERIFY(layOut(prefix, QString()));
        const QList<QTranslator *> translators =
            installTranslations(*qApp, German, prefix.filePath(QStringLiteral("bin")));
        const auto removed = qScopeGuard([&] { qDeleteAll(translators); });
        QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'."),
                 QStringLiteral("Unbekannte Option '%1'."));
    }

    // The real program, laid out as an installation, answers in the user's language before
    // it has a window.
    void installedProgramAnswersInTheUsersLanguage_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own text") << "--help" << 0
                                  << "Ein Bild zum Zeigen oder ein Ordner zum Öffnen.";
        QTest::newRow("Qt's text") << "--bogus" << 2 << "Unbekannte Option 'bogus'.";
    }
    void installedProgramAnswersInTheUsersLanguage() {
        QFETCH(QString, option);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(layOut(prefix, QStringLiteral("share/pictavo/translations")));
        const QString program = prefix.filePath(QStringLiteral("bin/pictavo"));
        QVERIFY(QFile::copy(QStringLiteral(PICTAVO_PROGRAM), program));

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(program, {option});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QString output =
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        QVERIFY2(output.contains(expected), qPrintable(output));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
