// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/forms.h"
#include "app/frmsplash.h"
#include "app/labelfit.h"
#include "app/modmain.h"
#include "common/delay.h"
#include "dialogs/frmicon.h"
#include "settings/creg.h"
#include "settings/settingsstore.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;

namespace {

// Once the program was told to end, every event loop returns at once until the main loop
// runs again; a short run of it lets the next case wait normally.
void runMainLoopBriefly() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

bool splashExists() {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<FrmSplash *>(window)) return true;
    return false;
}

// Every label of the window shows its whole text and lies inside the window.
void checkLabels(QWidget &window) {
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->text().isEmpty()) continue;
        const QString what =
            QStringLiteral("%1 of %2: \"%3\"")
                .arg(label->objectName(), QString::fromLatin1(window.metaObject()->className()),
                     label->text());
        QVERIFY2(labelShowsWholeText(*label), qPrintable(what));
        const QRect place(label->mapTo(&window, QPoint(0, 0)), label->size());
        QVERIFY2(window.rect().contains(place), qPrintable(what));
    }
}

}  // namespace

class TestStartUp : public QObject {
    Q_OBJECT

    std::unique_ptr<MemorySettingsStore> m_store;

private slots:
    void init() {
        m_store = std::make_unique<MemorySettingsStore>();
        useStoreForReg(*m_store);
    }
    void cleanup() {
        forms::discardView();
        forms::discardIcon();
        runMainLoopBriefly();
    }

    void delayEndsWhenTheProgramIsToldToEnd() {
        QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
        QVERIFY(!Delay(60));
        QVERIFY(!Delay(60));  // and every later wait too, until the main loop runs
        runMainLoopBriefly();
        QVERIFY(Delay(0.01));
    }

    // Closing the viewer in the start-up's waits ends the start-up there: the splash goes and
    // the pointer is restored, without sitting out the rest of the waits.
    void closingTheViewerDuringStartUpEndsItAtOnce() {
        bool closed = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!forms::viewLoaded() || !forms::View().isVisible()) return;
            watch.stop();
            closed = true;
            forms::View().close();
        });
        watch.start();
        // False: the start-up stopped at the close instead of sitting out its waits.
        QVERIFY(!startUp());
        QVERIFY(closed);
        QVERIFY(!splashExists());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!forms::View().isVisible());
    }

    void everyWindowsLabelsShowTheirWholeText() {
        FrmSplash splash;
        checkLabels(splash);
        testsupport::ViewerSession session;
        checkLabels(session.view());
        checkLabels(forms::Icon());
    }

    // A label too small for its text grows: wider on one line, taller when it wraps; the
    // window grows to hold it.
    void fittingGrowsOrWrapsLabels_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("one line grows") << QStringLiteral("A rather long caption") << 12 << false;
        QTest::newRow("lines wrap")
            << QStringLiteral("several words that need more room than this") << 40 << true;
    }
    void fittingGrowsOrWrapsLabels() {
        QFETCH(QString, text);
        QFETCH(int, height);
        QFETCH(bool, wraps);
        QWidget window;
        window.setFixedSize(60, 50);
        auto *label = new QLabel(text, &window);
        label->setGeometry(5, 5, 40, height);
        QVERIFY(!labelShowsWholeText(*label));
        fitLabelsToText(window);
        QCOMPARE(label->wordWrap(), wraps);
        QVERIFY(labelShowsWholeText(*label));
        QVERIFY(window.rect().contains(label->geometry()));
        QCOMPARE(window.minimumSize(), window.maximumSize());
    }

    // A wrapping label takes the room beside it first; when it still needs more lines, what
    // lies below it moves down, so no two texts are drawn over each other.
    void aWrappingLabelRunsIntoNothing_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("moved");
        QTest::newRow("room beside it: one line") << 400 << false;
        QTest::newRow("no room: the line below moves") << 60 << true;
    }
    void aWrappingLabelRunsIntoNothing() {
        QFETCH(int, windowWidth);
        QFETCH(bool, moved);
        QWidget window;
        window.setFixedSize(windowWidth, 60);
        const int line = window.fontMetrics().lineSpacing();
        auto *credit = new QLabel(QStringLiteral("Written by several people"), &window);
        credit->setWordWrap(true);
        credit->setGeometry(5, 5, 40, line);
        auto *contact = new QLabel(QStringLiteral("Contact"), &window);
        contact->setGeometry(5, 5 + line + 2, 50, line);
        auto *button = new QPushButton(QStringLiteral("OK"), &window);
        button->setGeometry(5, 40, 40, 15);
        fitLabelsToText(window);
        QVERIFY(labelShowsWholeText(*credit));
        QCOMPARE(credit->height() > line, moved);
        QVERIFY(!credit->geometry().intersects(contact->geometry()));
        QCOMPARE(contact->y() > 5 + line + 2, moved);
        QCOMPARE(button->y() > 40, moved);
        QVERIFY(window.rect().contains(button->geometry()));
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
