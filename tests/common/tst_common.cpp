// SPDX-License-Identifier: MIT
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "common/delay.h"
#include "common/folderscan.h"
#include "common/paths.h"
#include "common/windowplace.h"
#include "settings/creg.h"

using namespace pictavo;

namespace {

// Where a window designed at 5, 6 goes when the browser's place is stored as given.
QRect restoredPlace(const QString &left, const QString &top) {
    MemorySettingsStore store;
    CReg reg(store);
    reg.setTitle(QStringLiteral("Pictavo"));
    reg.setSection(QStringLiteral("Browser"));
    reg.SaveKey(QStringLiteral("Left"), left);
    reg.SaveKey(QStringLiteral("Top"), top);
    QWidget window;
    window.setGeometry(5, 6, 100, 80);
    RestoreFormPos(reg, QStringLiteral("Browser"), window);
    return window.geometry();
}

}  // namespace

class TestCommon : public QObject {
    Q_OBJECT
private slots:
    // The lists' order: by name without regard to case, the exact name breaking ties; names
    // beyond ASCII fold as well and sort among the rest by their letters' code points.
    void namesSortWithoutRegardToCase_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("case ignored")
            << QStringList{"b.ico", "C.ico", "a.ICO"} << QStringList{"a.ICO", "b.ico", "C.ico"};
        QTest::newRow("case breaks ties")
            << QStringList{"a.ico", "A.ico", "a.Ico"} << QStringList{"A.ico", "a.Ico", "a.ico"};
        QTest::newRow("shorter first, punctuation by code")
            << QStringList{"file10.ico", "file1.ico", "file_2.ico", "file"}
            << QStringList{"file", "file1.ico", "file10.ico", "file_2.ico"};
        QTest::newRow("beyond ASCII folded")
            << QStringList{QStringLiteral("\u00c4pfel"), "zebra", QStringLiteral("\u00e4rger"),
                           "Abc"}
            << QStringList{"Abc", "zebra", QStringLiteral("\u00c4pfel"),
                           QStringLiteral("\u00e4rger")};
        QTest::newRow("ASCII start, then beyond")
            << QStringList{QStringLiteral("ab\u00e9"), QStringLiteral("AB\u00e0"), "abz"}
            << QStringList{"abz", QStringLiteral("AB\u00e0"), QStringLiteral("ab\u00e9")};
        QTest::newRow("long names differ past sixteen letters")
            << QStringList{"a_very_long_name_B.ico", "a_very_long_name_a.ico",
                           "a_very_long_name_.ico", "a_very_long_name", "a_very_long_nam"}
            << QStringList{"a_very_long_nam", "a_very_long_name", "a_very_long_name_.ico",
                           "a_very_long_name_a.ico", "a_very_long_name_B.ico"};
        QTest::newRow("long names tied but for case")
            << QStringList{"abcdefghijklmnopQ", "abcdefghijklmnopq", "ABCDEFGHIJKLMNOPq"}
            << QStringList{"ABCDEFGHIJKLMNOPq", "abcdefghijklmnopQ", "abcdefghijklmnopq"};
        QTest::newRow("long name beyond ASCII past sixteen letters")
            << QStringList{QStringLiteral("abcdefghijklmnop\u00e9"), "abcdefghijklmnopz",
                           QStringLiteral("ABCDEFGHIJKLMNOP\u00c9")}
            << QStringList{"abcdefghijklmnopz", QStringLiteral("ABCDEFGHIJKLMNOP\u00c9"),
                           QStringLiteral("abcdefghijklmnop\u00e9")};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void namesSortWithoutRegardToCase() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        sortByName(names);
        QCOMPARE(names, sorted);
    }

    void titleCaseName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("at sign counts as a capital") << "A@B"
                                                     << "A@b";
        QTest::newRow("letter after digit stays small") << "3D-ICON"
                                                        << "3d-Icon";
        QTest::newRow("single letter") << "x"
                                       << "X";
        QTest::newRow("underscore and dot") << "MY_ICON2X.ICO"
                                            << "My_Icon2x.Ico";
        QTest::newRow("blank") << "hello world.bmp"
                               << "Hello World.Bmp";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("accented letter starts a word")
            << QStringLiteral("caf\u00e9x.ico") << QStringLiteral("Caf\u00e9X.Ico");
    }
    void titleCaseName() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TitleCaseName(text), expected);
    }

    void properCase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper word") << "ICONS"
                                    << "Icons";
        QTest::newRow("two words") << "my icons"
                                   << "My icons";
        QTest::newRow("single letter") << "q"
                                       << "Q";
    }
    void properCase() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ProperCase(text).value_or(QStringLiteral("<none>")), expected);
    }
    void properCaseOfEmptyFails() { QVERIFY(!ProperCase(QString()).has_value()); }

    void joinPath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root") << "/"
                              << "A.ICO"
                              << "/A.ICO";
        QTest::newRow("folder") << "/media/c/ICONS"
                                << "A.ICO"
                                << "/media/c/ICONS/A.ICO";
        QTest::newRow("trailing separator") << "/media/c/"
                                            << "A.ICO"
                                            << "/media/c/A.ICO";
        QTest::newRow("empty folder") << ""
                                      << "A.ICO"
                                      << "/A.ICO";
        QTest::newRow("empty name") << "/media/c"
                                    << ""
                                    << "/media/c/";
    }
    void joinPath() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(JoinPath(folder, name), expected);
    }

    void afterLast_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last part") << "/media/c/ICONS/NEW"
                                   << "NEW";
        QTest::newRow("trailing separator") << "/media/c/ICONS/"
                                            << "";
        QTest::newRow("root") << "/"
                              << "";
        QTest::newRow("no separator") << "ICONS"
                                      << "ICONS";
    }
    void afterLast() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(AfterLast(text, QStringLiteral("/")), expected);
    }

    void formPositionRoundTrip() {
        MemorySettingsStore store;
        CReg reg(store);
        reg.setTitle(QStringLiteral("Pictavo"));
        QWidget window;
        window.setGeometry(40, 30, 100, 80);
        QVERIFY(SaveFormPos(reg, QStringLiteral("Form Icon"), window));
        reg.setSection(QStringLiteral("Form Icon"));
        QCOMPARE(reg.GetKey(QStringLiteral("Top")), QStringLiteral("450"));
        QCOMPARE(reg.GetKey(QStringLiteral("Left")), QStringLiteral("600"));

        QWidget other;
        other.setGeometry(5, 6, 100, 80);
        RestoreFormPos(reg, QStringLiteral("Form Icon"), other);
        QCOMPARE(other.geometry(), QRect(40, 30, 100, 80));
    }

    void restoreKeepsDesignPositionForBadValues() {
        // Not a number, and one that would overflow.
        QCOMPARE(restoredPlace(QStringLiteral("1e300"), QStringLiteral("not a number")).topLeft(),
                 QPoint(5, 6));
    }

    void titleBarKeptOnScreens_data() {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("placed");
        const QList<QRect> one{QRect(0, 0, 1280, 1024)};
        const QList<QRect> two{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
        QTest::newRow("on screen stays") << QRect(100, 200, 300, 200) << one << QPoint(100, 200);
        QTest::newRow("partly off the right, grip left")
            << QRect(1200, 200, 300, 200) << one << QPoint(1200, 200);
        QTest::newRow("far left") << QRect(-4000, 200, 300, 200) << one << QPoint(-236, 200);
        QTest::newRow("far right") << QRect(4000, 200, 300, 200) << one << QPoint(1216, 200);
        QTest::newRow("title bar above the top")
            << QRect(100, 5, 300, 200) << one << QPoint(100, 20);
        QTest::newRow("below the bottom") << QRect(100, 3000, 300, 200) << one << QPoint(100, 960);
        QTest::newRow("on the second monitor")
            << QRect(2000, 500, 300, 200) << two << QPoint(2000, 500);
        QTest::newRow("second monitor gone")
            << QRect(2000, 500, 300, 200) << one << QPoint(1216, 500);
        QTest::newRow("narrow window") << QRect(-100, 300, 40, 40) << one << QPoint(0, 300);
    }

    void titleBarKeptOnScreens() {
        QFETCH(QRect, client);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, placed);
        const QRect result = keepTitleBarOnScreens(client, 20, screens);
        QCOMPARE(result.topLeft(), placed);
        QCOMPARE(result.size(), client.size());
    }

    void storedPlaceOffEveryScreenIsPulledBack() {
        const QRect window = restoredPlace(QStringLiteral("-60000"), QStringLiteral("60000"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.intersected(window).width() >= 64,
                 qPrintable(QStringLiteral("%1,%2").arg(window.x()).arg(window.y())));
        QVERIFY(window.top() <= screen.bottom());
    }

    void minimisedWindowIsShownAgain() {
        QWidget window;
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        window.hide();
        showRestored(window);
        QVERIFY(window.isVisible());
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    }

    void centerForm() {
        QWidget window;
        window.setGeometry(0, 0, 101, 60);
        CenterForm(window);
        // The offscreen platform's screen is 800 x 800; (800 - 101) / 2 is 349.5, and an
        // exact half goes to the even neighbour.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
        QCOMPARE(window.geometry().topLeft(), QPoint(350, 370));
        QCOMPARE(window.size(), QSize(101, 60));
    }

    void delayWaitsAndKeepsEventsRunning() {
        bool ran = false;
        QTimer::singleShot(20, [&] { ran = true; });
        QElapsedTimer clock;
        clock.start();
        Delay(0.15);
        QVERIFY(clock.elapsed() >= 150);
        QVERIFY(ran);
    }
};

QTEST_MAIN(TestCommon)
#include "tst_common.moc"
