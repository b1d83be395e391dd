// SPDX-License-Identifier: MIT
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/forms.h"
#include "controls/drawingsurface.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "settings/settingsstore.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// Checks the viewer's toolbar from the outside: real mouse clicks and shortcut keys go in, and the
// results are read back from the file list, the drawing surface, the status panels and the window
// caption. Most tests first fill a temporary folder with icons of known colours and point the
// folder list at it, so one pixel tells which file is on show. The ring test runs from a table,
// once through the buttons and once through the keys. The viewer itself comes from the base class
// as m_view, and its parts are reached through viewControls() and viewMenus().
const QRgb White = qRgb(255, 255, 255);

// Sends a synthesized click to the middle of the widget the toolbar made for the action, rather
// than calling trigger(), so the path from button to action is covered too. An action that isn't
// on the toolbar has no widget; QVERIFY then leaves this helper only, and the calling test runs
// on.
void clickButton(FrmView &view, Toolbar1Button button) {
    QAction *action = viewControls(view).Toolbar1Buttons[button];
    QWidget *widget = viewControls(view).Toolbar1->widgetForAction(action);
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QList<QWidget *> visibleWindows() {
    QList<QWidget *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) shown.append(widget);
    return shown;
}

}  // namespace

class TestToolbar : public ViewerSessionTest {
    Q_OBJECT

    // A folder of pictures named so that sorting keeps their colour order.
    void openFolderOf(int count, QTemporaryDir &dir) {
        // A count of 0 writes nothing and gives the empty-list rows their folder. The largest
        // count used here is 5, so the index stays a single digit and name order equals number
        // order.
        for (int i = 0; i < count; ++i)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("icon_%1.ico").arg(i)),
                              solidIcon(iconColour(i))));
        // The path is set after the files are written, so the folder is complete when the lists
        // read it.
        viewControls(*m_view).Dir1->setPath(dir.path());
    }

private slots:
    // Ten cases times two ways of giving the command make twenty rows. The row name starts with
    // the way, as in "key: middle, next", so a failure shows which path broke.
    void ring_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("expected");  // -1: nothing selected, nothing shown
        // These numbers are cast to Toolbar1Button in ring(), where 1 also selects F4 and 2
        // selects F5.
        const int previous = 1, next = 2;
        const struct {
            const char *name;
            int count, start, button, expected;
        } table[] = {
            {"first, previous shows the last", 5, 0, previous, 4},
            {"last, next shows the first", 5, 4, next, 0},
            {"middle, previous", 5, 2, previous, 1},
            {"middle, next", 5, 2, next, 3},
            {"one file, previous shows it again", 1, 0, previous, 0},
            {"one file, next shows it again", 1, 0, next, 0},
            {"nothing selected, next shows the first", 5, -1, next, 0},
            {"nothing selected, previous is refused", 5, -1, previous, -1},
            {"empty list, next", 0, -1, next, -1},
            {"empty list, previous", 0, -1, previous, -1},
        };
        // The menu entries (F4, F5) run the same handler as the buttons.
        for (const char *via : {"button", "key"})
            for (const auto &row : table)
                QTest::addRow("%s: %s", via, row.name) << QString::fromLatin1(via) << row.count
                                                       << row.start << row.button << row.expected;
    }
    void ring() {
        QFETCH(QString, via);
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(int, button);
        QFETCH(int, expected);
        QTemporaryDir dir;
        openFolderOf(count, dir);
        FrmView &view = *m_view;
        FileList &list = *viewControls(view).File1;
        // With a start of -1 the index is left alone, and the comparison below then proves that
        // opening a folder selects nothing by itself.
        if (start >= 0) list.setListIndex(start);
        QCOMPARE(list.listIndex(), start);
        // A blank view shows whether the command painted anything itself.
        viewControls(view).Picture1->clear();

        if (via == QLatin1String("button"))
            clickButton(view, Toolbar1Button(button));
        else
            QTest::keyClick(QApplication::activeWindow(), button == 1 ? Qt::Key_F4 : Qt::Key_F5);

        QCOMPARE(list.listIndex(), expected);
        // A refused command must leave the cleared surface white and the path empty; the checks
        // further down need a valid index, hence the early return.
        if (expected < 0) {
            QCOMPARE(viewPixel(view, 10, 10), White);
            QCOMPARE(view.IconPath(), QString());  // shown with the index -1
            return;
        }
        QCOMPARE(viewPixel(view, 10, 10), iconColour(expected).rgb());
        QCOMPARE(view.IconPath(), dir.filePath(QStringLiteral("icon_%1.ico").arg(expected)));
        // The panel counts from one: going back from index 0 of 5 files gives index 4 and the text
        // "5/5".
        QCOMPARE(panelText(view, 5), QStringLiteral("%1/%2").arg(expected + 1).arg(count));
        QCOMPARE(view.windowTitle(), QStringLiteral("Icon_%1.Ico - Pictavo").arg(expected));
    }

    void clearButtonRemovesStrokesOnly() {
        QTemporaryDir dir;
        openFolderOf(1, dir);
        FrmView &view = *m_view;
        // At 200% the icon covers pixels 0 to 63 each way, so the stroke at y = 150 lies well
        // outside it.
        viewMenus(view).MnuZoom[2]->trigger();
        viewControls(view).File1->setListIndex(0);
        {
            // The inner block ends the painter before the image is read or cleared.
            QPainter stroke(&viewControls(view).Picture1->image());
            stroke.setPen(QPen(Qt::black, 3));
            stroke.drawLine(10, 150, 200, 150);
        }
        QCOMPARE(viewPixel(view, 30, 150), qRgb(0, 0, 0));
        clickButton(view, Toolbar1Button::Clear);
        QCOMPARE(viewPixel(view, 30, 150), White);
        // Pixel 63 is the last one inside the enlarged icon and 64 the first outside, so this pair
        // catches a change of zoom in either direction.
        QCOMPARE(viewPixel(view, 63, 63), iconColour(0).rgb());  // still at 200%
        QCOMPARE(viewPixel(view, 64, 64), White);
    }

    // Each button is clicked twice, so each mode is seen going on and off again. The button's tick
    // is compared with the timer or the Edit menu entry, since these have to agree.
    void slideShowAndPenButtons() {
        FrmView &view = *m_view;
        clickButton(view, Toolbar1Button::SlideShow);
        QVERIFY(viewControls(view).SlideShow->isActive());
        QVERIFY(viewControls(view).Toolbar1Buttons[Toolbar1Button::SlideShow]->isChecked());
        clickButton(view, Toolbar1Button::SlideShow);
        QVERIFY(!viewControls(view).SlideShow->isActive());
        QVERIFY(!viewControls(view).Toolbar1Buttons[Toolbar1Button::SlideShow]->isChecked());

        clickButton(view, Toolbar1Button::Pen);
        QVERIFY(viewMenus(view).MnuEdit[EditItem::Pen]->isChecked());
        QVERIFY(viewControls(view).Toolbar1Buttons[Toolbar1Button::Pen]->isChecked());
        clickButton(view, Toolbar1Button::Pen);
        QVERIFY(!viewMenus(view).MnuEdit[EditItem::Pen]->isChecked());
    }

    void helpContentDoesNothing() {
        QTemporaryDir dir;
        openFolderOf(2, dir);
        FrmView &view = *m_view;
        viewControls(view).File1->setListIndex(1);
        const QList<QWidget *> windows = visibleWindows();
        // Held by value, so later painting on the surface can't alter the copy that is compared
        // below.
        const QImage picture = viewControls(view).Picture1->image();
        const QString caption = view.windowTitle();

        QTest::keyClick(QApplication::activeWindow(), Qt::Key_F1);
        QCOMPARE(visibleWindows(), windows);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(viewControls(view).Picture1->image(), picture);
        QCOMPARE(view.windowTitle(), caption);
        QCOMPARE(viewControls(view).File1->listIndex(), 1);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
