// SPDX-License-Identifier: MIT
// The command line: a picture or folder named on it opens in the viewer, a missing one is
// reported, and --help, --version and a mistaken command line answer without a window or a
// display.
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "app/commandline.h"
#include "app/forms.h"
#include "app/modmain.h"
#include "common/programfolder.h"
#include "controls/drawingsurface.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "picture/picture.h"
#include "settings/creg.h"
#include "settings/settingsstore.h"
#include "support/decodes.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

int checkedViewType(FrmView &view) {
    const ActionArray types = viewMenus(view).MnuFile1;
    for (auto it = types.begin(); it != types.end(); ++it)
        if (it.value()->isChecked()) return it.key();
    return -1;
}

// Runs the real program with no display at all, or with one named that cannot be reached.
QProcess *runProgram(const QStringList &arguments, const QString &display = {}) {
    auto *process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));  // the English texts
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(PICTAVO_PROGRAM), arguments);
    return process;
}

}  // namespace

class TestCommandLine : public ViewerSessionTest {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        // Sorted: a_red.ico, b_green.ico, c_blue.bmp; and a folder of its own.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("a_red.ico")), solidIcon(Qt::red)));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("b_green.ico")), solidIcon(Qt::green)));
        QVERIFY(
            writeFile(m_dir.filePath(QStringLiteral("c_blue.bmp")), solidBitmap(Qt::blue, 32, 32)));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("sub/only.ico")), solidIcon(Qt::yellow)));
        const QString pipe = m_dir.filePath(QStringLiteral("special/waiting.bmp"));
        QVERIFY(QDir().mkpath(QFileInfo(pipe).path()));
        QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    }

    void pictureOpensAsAClickWould_data() {
        QTest::addColumn<int>("viewTypeBefore");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("viewTypeAfter");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QRgb>("pixel");
        const QRgb green = QColor(Qt::green).rgb(), blue = QColor(Qt::blue).rgb();
        QTest::newRow("listed by all pictures")
            << 0 << "b_green.ico" << 0 << "B_Green.Ico - Pictavo"
            << "2/3" << green;
        QTest::newRow("listed by icons") << 2 << "b_green.ico" << 2 << "B_Green.Ico - Pictavo"
                                         << "2/2" << green;
        QTest::newRow("bitmaps listed, icon asked")
            << 3 << "b_green.ico" << 2 << "B_Green.Ico - Pictavo"
            << "2/2" << green;
        QTest::newRow("metafiles listed, bitmap asked")
            << 4 << "c_blue.bmp" << 3 << "C_Blue.Bmp - Pictavo"
            << "1/1" << blue;
    }
    void pictureOpensAsAClickWould() {
        QFETCH(int, viewTypeBefore);
        QFETCH(QString, file);
        QFETCH(int, viewTypeAfter);
        QFETCH(QString, caption);
        QFETCH(QString, position);
        QFETCH(QRgb, pixel);
        FrmView &view = m_session->view();
        viewMenus(view).MnuFile1[viewTypeBefore]->trigger();

        QVERIFY(openStartPath(view, m_dir.filePath(file)));
        QCOMPARE(checkedViewType(view), viewTypeAfter);
        QCOMPARE(viewControls(view).Dir1->path(), QDir(m_dir.path()).canonicalPath());
        QCOMPARE(viewControls(view).File1->selectedName(), file);
        QCOMPARE(view.windowTitle(), caption);
        QCOMPARE(panelText(view, 5), position);
        QCOMPARE(viewPixel(view, 10, 10), pixel);
        QCOMPARE(QFileInfo(view.IconPath()), QFileInfo(m_dir.filePath(file)));
    }

    void folderOpensAsIconPathDoes() {
        FrmView &view = m_session->view();
        QVERIFY(openStartPath(view, m_dir.filePath(QStringLiteral("sub"))));
        QCOMPARE(viewControls(view).Dir1->path(), QDir(m_dir.filePath("sub")).canonicalPath());
        QCOMPARE(view.windowTitle(), QStringLiteral("Only.Ico - Pictavo"));
        QCOMPARE(panelText(view, 5), QStringLiteral("1/1"));
        QCOMPARE(viewPixel(view, 10, 10), QColor(Qt::yellow).rgb());
    }

    // A picture named on the command line is the one file decoded, whether the view type
    // shown lists it or one that does is chosen for it: not the first file of its folder on
    // the way to it.
    void namedPictureIsTheOnlyFileDecoded_data() {
        QTest::addColumn<int>("viewTypeBefore");
        QTest::addColumn<QString>("file");
        QTest::newRow("listed by the view type shown") << 0 << "m_named.ico";
        QTest::newRow("another view type chosen") << 3 << "m_named.ico";
        QTest::newRow("the first file named") << 2 << "a_first.ico";
    }
    void namedPictureIsTheOnlyFileDecoded() {
        QFETCH(int, viewTypeBefore);
        QFETCH(QString, file);
        // Files no test loaded before, so no earlier load stands in for a decode.
        QTemporaryDir dir;
        for (const char *name : {"a_first.ico", "b_first.bmp", "m_named.ico"})
            QVERIFY(writeFile(dir.filePath(QLatin1String(name)), solidIcon(Qt::red)));
        FrmView &view = m_session->view();
        viewMenus(view).MnuFile1[viewTypeBefore]->trigger();

        const DecodeRecorder decodes;
        QVERIFY(openStartPath(view, dir.filePath(file)));
        QCOMPARE(decodes.names(), QStringList{file});
        QCOMPARE(viewControls(view).File1->selectedName(), file);
        QCOMPARE(viewPixel(view, 10, 10), QColor(Qt::red).rgb());
    }

    // A pipe named like a picture or a device opens without waiting on it, and the viewer
    // says why it shows nothing.
    void pipesAndDevicesAreRefusedWithAReason_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("pipe named like a bitmap")
            << m_dir.filePath(QStringLiteral("special/waiting.bmp"));
        QTest::newRow("endless device") << QStringLiteral("/dev/zero");
    }
    void pipesAndDevicesAreRefusedWithAReason() {
        QFETCH(QString, path);
        FrmView &view = m_session->view();
        QVERIFY(openStartPath(view, path));
        QVERIFY2(panelText(view, 1).contains(describe(LoadError::NotAFile)),
                 qPrintable(panelText(view, 1)));
    }

    void missingPathChangesNothing() {
        FrmView &view = m_session->view();
        const QString folder = viewControls(view).Dir1->path();
        QVERIFY(!openStartPath(view, m_dir.filePath(QStringLiteral("gone.ico"))));
        QCOMPARE(viewControls(view).Dir1->path(), folder);
        QCOMPARE(view.windowTitle(), QStringLiteral("Pictavo"));
    }

    void missingPathIsReported() {
        FrmView &view = m_session->view();
        const QString path = m_dir.filePath(QStringLiteral("gone.ico"));
        QString text;
        whenModalShown([&](QWidget &dialog) {
            auto &box = static_cast<QMessageBox &>(dialog);
            text = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        reportMissingStartPath(&view, path);
        QVERIFY2(text.contains(path), qPrintable(text));
    }

    void startUpShowsThePathGiven() {
        m_session.reset();
        MemorySettingsStore store;
        useStoreForReg(store);
        const auto discard = qScopeGuard([] {
            forms::discardView();
            forms::discardIcon();
        });
        QVERIFY(startUp(m_dir.filePath(QStringLiteral("c_blue.bmp"))));
        FrmView &view = forms::View();
        QCOMPARE(view.windowTitle(), QStringLiteral("C_Blue.Bmp - Pictavo"));
        QCOMPARE(viewPixel(view, 10, 10), QColor(Qt::blue).rgb());
    }

    void versionAndHelpNeedNoDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version") << "--version"
                                 << "Pictavo " PICTAVO_VERSION "\n";
        QTest::newRow("help") << "--help"
                              << "[PATH]";
    }
    void versionAndHelpNeedNoDisplay() {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        std::unique_ptr<QProcess> process(runProgram({option}));
        QVERIFY(process->waitForFinished(30000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        QVERIFY2(QString::fromLocal8Bit(process->readAllStandardOutput()).contains(expected),
                 qPrintable(process->readAllStandardError()));
    }

    void helpAllListsTheOptionsTheViewerTakes() {
        std::unique_ptr<QProcess> process(runProgram({QStringLiteral("--help-all")}));
        QVERIFY(process->waitForFinished(30000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        const QString help = QString::fromLocal8Bit(process->readAllStandardOutput());
        for (const char *listed :
             {"--platform <name>", "--style <style>", "--display <display>", "--reverse", "[PATH]"})
            QVERIFY2(help.contains(QLatin1String(listed)), qPrintable(help));
        QVERIFY2(!help.contains(QStringLiteral("qmljsdebugger")), qPrintable(help));
        // What --help-all lists is taken: a style given the one-dash way starts nothing else.
        std::unique_ptr<QProcess> check(runProgram({"-style", "Fusion", "--bogus"}));
        QVERIFY(check->waitForFinished(30000));
        QVERIFY(QString::fromLocal8Bit(check->readAllStandardError())
                    .startsWith("Unknown option 'bogus'."));
    }

    void noDisplayIsOneSentence_data() {
        QTest::addColumn<QString>("display");
        QTest::newRow("none named") << QString();
        QTest::newRow("one that cannot be reached") << QStringLiteral(":4093");
    }
    void noDisplayIsOneSentence() {
        QFETCH(QString, display);
        std::unique_ptr<QProcess> process(runProgram({}, display));
        QVERIFY(process->waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(process->readAllStandardError());
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 1);
        QCOMPARE(errors, QStringLiteral("Pictavo cannot start: no display can be reached "
                                        "(DISPLAY or WAYLAND_DISPLAY).\n"));
    }

    void mistakesNeedNoDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
        QTest::newRow("two paths")
            << QStringList{m_dir.path(), m_dir.path()} << "Give one picture or folder.";
    }
    void mistakesNeedNoDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        std::unique_ptr<QProcess> process(runProgram(arguments));
        QVERIFY(process->waitForFinished(30000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        const QString errors = QString::fromLocal8Bit(process->readAllStandardError());
        QCOMPARE(process->exitCode(), 2);
        QVERIFY2(errors.startsWith(expected), qPrintable(errors));
        QVERIFY2(errors.contains("[PATH]"), qPrintable(errors));  // the usage follows
    }

    void programFolderIsTheSamplesWhenInstalled() {
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QCOMPARE(programFolderFor(bin), bin);  // a build: the samples lie beside the program
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/pictavo/samples")));
        QCOMPARE(programFolderFor(bin), prefix.filePath(QStringLiteral("share/pictavo/samples")));
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
