// SPDX-License-Identifier: MIT
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "controls/drawingsurface.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "controls/shape.h"
#include "controls/spinbutton.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"
#include "viewer/slideshow.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// The bar's fills as letters: G, Y, R bright green, yellow, red; K black; g, y, r their dim
// twins; k grey (dim black).
QString barLetters(FrmView &view) {
    // Each box adds one letter, in the order of the array, so a single string comparison checks
    // the whole bar.
    const QList<std::pair<QColor, QChar>> names = {
        {QColor(0, 255, 0), u'G'}, {QColor(255, 255, 0), u'Y'},  {QColor(255, 0, 0), u'R'},
        {QColor(0, 0, 0), u'K'},   {QColor(0, 128, 0), u'g'},    {QColor(128, 128, 0), u'y'},
        {QColor(128, 0, 0), u'r'}, {QColor(128, 128, 128), u'k'}};
    QString letters;
    for (Shape *box : viewControls(view).Shape1) {
        // A fill missing from the table stays "?", so an unexpected colour shows up in the failed
        // comparison instead of being dropped.
        QChar letter = u'?';
        for (const auto &[colour, name] : names)
            if (box->fillColor() == colour) letter = name;
        letters += letter;
    }
    return letters;
}

QWidget *buttonWidget(FrmView &view, int button) {
    // A simulated click needs a widget, while the array holds actions, so the toolbar is asked for
    // the button it made for the action. The result is null if the action is not on the toolbar.
    return viewControls(view).Toolbar1->widgetForAction(viewControls(view).Toolbar1Buttons[button]);
}

void clickSlideShowButton(FrmView &view) {
    QTest::mouseClick(buttonWidget(view, 4), Qt::LeftButton);
}

// A left click on the speed bar at a pixel column.
void clickBar(FrmView &view, int x) {
    // Only the column matters to the callers. Row 10 is just a height inside the bar.
    DrawingSurface *bar = viewControls(view).Picture2;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(x, 10));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x, 10));
}

// The middle of a box, in pixels: boxes are designed in twips, 15 to a pixel.
int boxMiddle(int box) {
    const int lefts[12] = {0, 180, 345, 525, 705, 885, 1065, 1245, 1410, 1590, 1755, 1935};
    // 97 twips is about half a box, which keeps the point out of the overlap with either
    // neighbour. Box 5 gives (885 + 97) / 15 = 65, or twip 975, past box 4 and short of box 6 at
    // 1065. The index must be 0 to 11.
    return (lefts[box] + 97) / 15;
}

// A move with buttons held, which QTest::mouseMove cannot send.
void dragTo(QWidget *widget, QPoint at, Qt::MouseButtons buttons) {
    // Delivery is immediate, so the speed can be checked on the very next line. The held buttons
    // are passed as given, even when they do not match an earlier press, which lets a test send
    // impossible-looking moves.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, {});
    QApplication::sendEvent(widget, &move);
}

}  // namespace

// Switches the slide show on and off by button, menu, key and double-click, sets its speed on the
// bar or the spin button, and compares the bar, timer, panel and file list. The show starts off
// with no speed chosen, and most tests must switch it on first because the bar ignores clicks
// until then. Tests that wait for ticks use the real timer and leave the speed unset, which keeps
// the short starting interval of 100 ms.
class TestSlideShow : public ViewerSessionTest {
    Q_OBJECT

private slots:
    void startsOffWithTheDesignBarDimmed() {
        FrmView &view = *m_view;
        // This pattern matches no speed: a chosen one lights boxes from the left, four green, four
        // yellow, then four red. It is what shows until a speed is picked.
        QCOMPARE(barLetters(view), QStringLiteral("ggggyyyrrkkk"));
        QVERIFY(!viewControls(view).SlideShow->isActive());
        QCOMPARE(viewControls(view).SlideShow->interval(), 100);
        QCOMPARE(panelText(view, 4), QStringLiteral("000/Min"));
    }

    void boxSetsTheSpeed_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("panel");
        // The interval drops by 200 ms a box: 2700 - 200 * 5 = 1700 and 2700 - 200 * 11 = 500. The
        // panel is 60000 divided by the interval without the fraction, so 1700 gives 35. Box n
        // lights n + 1 boxes.
        QTest::newRow("slowest") << 0 << "GKKKKKKKKKKK" << 2700 << "22/Min";
        QTest::newRow("middle") << 5 << "GGGGYYKKKKKK" << 1700 << "35/Min";
        QTest::newRow("fastest") << 11 << "GGGGYYYYRRRR" << 500 << "120/Min";
    }
    void boxSetsTheSpeed() {
        QFETCH(int, box);
        FrmView &view = *m_view;
        // The show has to run before the bar is clicked, or the click is ignored.
        clickSlideShowButton(view);
        QVERIFY(viewControls(view).SlideShow->isActive());

        clickBar(view, boxMiddle(box));
        QTEST(barLetters(view), "bar");
        QTEST(viewControls(view).SlideShow->interval(), "interval");
        // The control reports an interval as well as the timer, and the two must agree.
        QTEST(viewerPart<SlideShowControl>(view).interval(), "interval");
        QTEST(panelText(view, 4), "panel");
        // The column is an int, so it is converted to the index type the control returns.
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(), std::optional<qint16>(box));
        // Changing the speed must not stop a running show.
        QVERIFY(viewControls(view).SlideShow->isActive());
    }

    void barIgnoredWhileTheShowIsOff() {
        FrmView &view = *m_view;
        clickBar(view, boxMiddle(10));
        // The spin button is a second way to the speed and has to be ignored as well.
        viewControls(view).Spin2->upButton()->click();
        QCOMPARE(barLetters(view), QStringLiteral("ggggyyyrrkkk"));
        QCOMPARE(panelText(view, 4), QStringLiteral("000/Min"));
        QCOMPARE(viewControls(view).SlideShow->interval(), 100);
        // An empty optional means that no speed was ever chosen, which is different from index 0,
        // the slowest.
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(), std::nullopt);
    }

    // Hits are decided on the designed twips: pixel 13 is twip 195, inside both box 0
    // (0 to 200) and box 1 (180 to 380); pixel 106 is twip 1590, box 9's left edge.
    void barHitTest_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("box");  // -1: nothing chosen
        QTest::newRow("left edge") << 0 << -1;
        // Pixel 12 is twip 180, where box 1 begins, but an edge does not count as inside, so box 0
        // gets the hit. Pixel 0 misses for the same reason.
        QTest::newRow("box 1's left edge") << 12 << 0;
        // Where two boxes overlap the lower index wins. Pixel 14 is twip 210, past the end of box
        // 0, so box 1 is hit there.
        QTest::newRow("overlap of 0 and 1") << 13 << 0;
        QTest::newRow("box 1 alone") << 14 << 1;
        QTest::newRow("box 9's left edge") << 106 << 8;
        QTest::newRow("last box") << 141 << 11;
        QTest::newRow("bar's right end") << 142 << -1;
    }
    void barHitTest() {
        QFETCH(int, x);
        QFETCH(int, box);
        FrmView &view = *m_view;
        clickSlideShowButton(view);
        clickBar(view, x);
        // A miss must leave the speed unset. That can be checked because nothing was chosen before
        // this click.
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(),
                 box < 0 ? std::nullopt : std::optional<qint16>(qint16(box)));
    }

    void draggingWithTheLeftButtonAloneSetsTheSpeed() {
        FrmView &view = *m_view;
        DrawingSurface *bar = viewControls(view).Picture2;
        clickSlideShowButton(view);
        // The press alone would choose box 2. The move then has to replace it with 7, which shows
        // that a drag is followed and not just the press.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(boxMiddle(2), 5));
        dragTo(bar, QPoint(boxMiddle(7), 5), Qt::LeftButton);
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(), std::optional<qint16>(7));
        // Moves with a second button held, or with none, must leave the speed alone. Each aims at
        // a different box, so a wrongly accepted one would show in the index.
        dragTo(bar, QPoint(boxMiddle(9), 5), Qt::LeftButton | Qt::RightButton);
        dragTo(bar, QPoint(boxMiddle(10), 5), Qt::NoButton);
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(), std::optional<qint16>(7));
        // Released over box 10, yet the speed must stay at 7: letting go does not choose.
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(boxMiddle(10), 5));

        QTest::mousePress(bar, Qt::RightButton, {}, QPoint(boxMiddle(1), 5));
        QTest::mouseRelease(bar, Qt::RightButton, {}, QPoint(boxMiddle(1), 5));
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(), std::optional<qint16>(7));
        // Index 7 lights eight boxes, four green and four yellow, and leaves the red ones black.
        QCOMPARE(barLetters(view), QStringLiteral("GGGGYYYYKKKK"));
    }

    void spinStopsAtTheEnds() {
        FrmView &view = *m_view;
        SpinButton &spin = *viewControls(view).Spin2;
        clickSlideShowButton(view);
        clickBar(view, boxMiddle(0));
        // Already at the slowest speed, so the step is dropped and does not wrap round to 11.
        QTest::mouseClick(spin.downButton(), Qt::LeftButton);
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(), std::optional<qint16>(0));
        QTest::mouseClick(spin.upButton(), Qt::LeftButton);
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(), std::optional<qint16>(1));
        // Index 1 is 2700 - 200 = 2500 ms, and 60000 / 2500 = 24.
        QCOMPARE(panelText(view, 4), QStringLiteral("24/Min"));

        clickBar(view, boxMiddle(11));
        QTest::mouseClick(spin.upButton(), Qt::LeftButton);
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(), std::optional<qint16>(11));
        QTest::mouseClick(spin.downButton(), Qt::LeftButton);
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(), std::optional<qint16>(10));
        // One step down from 11 is index 10: 2700 - 200 * 10 = 700 ms, with eleven boxes lit.
        QCOMPARE(viewControls(view).SlideShow->interval(), 700);
        QCOMPARE(barLetters(view), QStringLiteral("GGGGYYYYRRRK"));
    }

    void stoppingDimsAndStartingRelights() {
        FrmView &view = *m_view;
        QAction *entry = viewMenus(view).MnuEdit[EditItem::SlideShow];
        QAction *button = viewControls(view).Toolbar1Buttons[Toolbar1Button::SlideShow];
        clickSlideShowButton(view);
        QVERIFY(entry->isChecked());
        QVERIFY(button->isChecked());
        clickBar(view, boxMiddle(5));

        clickSlideShowButton(view);
        QVERIFY(!viewControls(view).SlideShow->isActive());
        QVERIFY(!entry->isChecked());
        QVERIFY(!button->isChecked());
        // The same six boxes stay marked in their dim colours and the black ones turn grey, so the
        // chosen speed can still be read while the show is off.
        QCOMPARE(barLetters(view), QStringLiteral("ggggyykkkkkk"));
        // The panel keeps the rate too and does not go back to "000/Min".
        QCOMPARE(panelText(view, 4), QStringLiteral("35/Min"));

        entry->trigger();  // "Slide Show" starts it as the button does
        QVERIFY(viewControls(view).SlideShow->isActive());
        QVERIFY(entry->isChecked());
        QVERIFY(button->isChecked());
        QCOMPARE(barLetters(view), QStringLiteral("GGGGYYKKKKKK"));
        // The remembered speed comes back, not the 100 ms the timer had before a choice was made.
        QCOMPARE(viewControls(view).SlideShow->interval(), 1700);
    }

    void f2AndADoubleClickOnTheViewToggle() {
        FrmView &view = *m_view;
        QApplication::setActiveWindow(&view);
        // Key presses reach the shortcut only in the active window, so F2 has to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::keyClick(&view, Qt::Key_F2);
        QVERIFY(viewControls(view).SlideShow->isActive());
        QVERIFY(viewControls(view).Toolbar1Buttons[Toolbar1Button::SlideShow]->isChecked());

        // Press, release, double-click, release: the pause and resume cancel out.
        QTest::mouseDClick(viewControls(view).Picture1, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!viewControls(view).SlideShow->isActive());
        // The first press pauses the running show. The pause must not remain set once the show is
        // off, or a later start could be held back.
        QVERIFY(!viewerPart<SlideShowControl>(view).paused());
        QVERIFY(!viewMenus(view).MnuEdit[EditItem::SlideShow]->isChecked());
        QCOMPARE(barLetters(view), QStringLiteral("ggggyyyrrkkk"));

        // The same gesture from the off state has to start the show and leave it unpaused.
        QTest::mouseDClick(viewControls(view).Picture1, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(viewControls(view).SlideShow->isActive());
        QVERIFY(!viewerPart<SlideShowControl>(view).paused());
    }

    void restartWithAStoredSpeed() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 3);
        CReg &reg = Reg();
        reg.setSection(schema::StartUp);
        // Saved as text under the start-up section, and before reopening, since that is when the
        // speed is read.
        QVERIFY(reg.SaveKey(schema::Speed, QStringLiteral("5")));
        // Removes the key however the test ends. The section is selected again because reopening
        // works on the same registry object.
        const auto forget = qScopeGuard([&] {
            reg.setSection(schema::StartUp);
            reg.DeleteKey(schema::Speed);
        });
        // The window changes here, so the reference below is taken from the new one.
        m_view = &m_session->reopen();
        FrmView &view = *m_view;
        // After a full start-up the stored speed shows dimmed, because the show is off. Starting
        // it lights the same six boxes.
        QCOMPARE(barLetters(view), QStringLiteral("ggggyykkkkkk"));
        QCOMPARE(panelText(view, 4), QStringLiteral("35/Min"));

        view.setIconPath(dir.path());
        clickSlideShowButton(view);
        QCOMPARE(barLetters(view), QStringLiteral("GGGGYYKKKKKK"));
        QCOMPARE(viewControls(view).SlideShow->interval(), 1700);
        QCOMPARE(viewControls(view).File1->listIndex(), 0);  // no step until the interval is up
    }

    // What start-up does with a stored speed: the bar is lit without the running test.
    void storedSpeedAppliesWhileOff() {
        FrmView &view = *m_view;
        SlideShowControl &show = viewerPart<SlideShowControl>(view);
        // Called directly, so the rule that ignores the bar while the show is off does not apply.
        // The timer gets its interval but is not started.
        show.applySpeed(5);
        QCOMPARE(barLetters(view), QStringLiteral("GGGGYYKKKKKK"));
        QCOMPARE(viewControls(view).SlideShow->interval(), 1700);
        QCOMPARE(panelText(view, 4), QStringLiteral("35/Min"));
        QVERIFY(!viewControls(view).SlideShow->isActive());

        // A hand-edited index outside the bar changes nothing.
        show.applySpeed(12);
        show.applySpeed(-1);
        QCOMPARE(viewerPart<SlideShowControl>(view).speedIndex(), std::optional<qint16>(5));
        QCOMPARE(barLetters(view), QStringLiteral("GGGGYYKKKKKK"));
        QCOMPARE(viewControls(view).SlideShow->interval(), 1700);
    }

    void tickWrapsFromLastToFirst() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 3);
        FrmView &view = *m_view;
        viewControls(view).Dir1->setPath(dir.path());
        FileList &list = *viewControls(view).File1;
        // Index 2 is the last of three files. The panel counts from 1 and so reads "3/3".
        list.setListIndex(2);
        QCOMPARE(panelText(view, 5), QStringLiteral("3/3"));

        // Made before the show starts, so that no tick is missed. wait() runs the event loop, and
        // when it returns the tick has been handled and the file list has moved.
        QSignalSpy ticks(viewControls(view).SlideShow, &QTimer::timeout);
        clickSlideShowButton(view);
        QVERIFY(ticks.wait());
        // The index after 2 is 0 again. List, panel, title, path and the drawn pixel are all
        // checked, since a tick has to update them together.
        QCOMPARE(list.listIndex(), 0);
        QCOMPARE(panelText(view, 5), QStringLiteral("1/3"));
        QCOMPARE(view.windowTitle(), QStringLiteral("Icon_00.Ico - Pictavo"));
        QCOMPARE(view.IconPath(), dir.filePath(QStringLiteral("icon_00.ico")));
        QCOMPARE(viewPixel(view, 5, 5), iconColour(0).rgb());

        // A second tick shows that the wrap happens only at the end: from index 0 the list steps
        // on to 1.
        QVERIFY(ticks.wait());
        QCOMPARE(list.listIndex(), 1);
        QCOMPARE(panelText(view, 5), QStringLiteral("2/3"));
    }

    void oneFileIsShownAgainOnEveryTick() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 1);
        FrmView &view = *m_view;
        view.setIconPath(dir.path());
        DrawingSurface &board = *viewControls(view).Picture1;
        QSignalSpy ticks(viewControls(view).SlideShow, &QTimer::timeout);
        clickSlideShowButton(view);
        for (int round = 0; round < 2; ++round) {
            // Wiped before each wait, so the colour can only return if the tick draws the icon
            // again. With one file the index stays 0, and the redraw must not depend on a changed
            // index.
            board.clear();
            QVERIFY(ticks.wait());
            QCOMPARE(QColor(board.image().pixel(5, 5)), iconColour(0));
            QCOMPARE(panelText(view, 5), QStringLiteral("1/1"));
        }
    }

    void emptyListKeepsTheTimerRunning() {
        QTemporaryDir dir;
        FrmView &view = *m_view;
        viewControls(view).Dir1->setPath(dir.path());
        // Read after the empty folder is set, so the comparison at the end is about the ticks
        // alone.
        const QString panel5 = panelText(view, 5);
        QSignalSpy ticks(viewControls(view).SlideShow, &QTimer::timeout);
        clickSlideShowButton(view);
        QVERIFY(ticks.wait());
        // The second tick is the real proof: the timer survived a first tick that had nothing to
        // show.
        QVERIFY(ticks.wait());
        QVERIFY(viewControls(view).SlideShow->isActive());
        QCOMPARE(panelText(view, 5), panel5);
    }

    void holdingTheMouseOnTheViewPauses() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 3);
        FrmView &view = *m_view;
        view.setIconPath(dir.path());
        DrawingSurface *board = viewControls(view).Picture1;
        FileList &list = *viewControls(view).File1;
        clickSlideShowButton(view);
        // A speed is chosen so that the resumed interval can be told from the starting 100 ms.
        clickBar(view, boxMiddle(11));  // 500 ms

        QTest::mousePress(board, Qt::LeftButton, {}, QPoint(300, 300));
        dragTo(board, QPoint(350, 320), Qt::LeftButton);  // the pen is off: nothing drawn
        // Read after the press has stopped the timer, so no tick can make it out of date.
        const int shown = list.listIndex();
        const QImage before = board->image();
        QVERIFY(viewerPart<SlideShowControl>(view).paused());
        // A stopped timer fires no more steps, whatever time passes.
        QVERIFY(!viewControls(view).SlideShow->isActive());
        QCOMPARE(list.listIndex(), shown);
        QCOMPARE(board->image(), before);
        // A pause is not a stop: the button, the menu entry and the lit bar all keep saying that
        // the show is on.
        QVERIFY(viewControls(view).Toolbar1Buttons[Toolbar1Button::SlideShow]->isChecked());
        QVERIFY(viewMenus(view).MnuEdit[EditItem::SlideShow]->isChecked());
        QCOMPARE(barLetters(view), QStringLiteral("GGGGYYYYRRRR"));

        QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(350, 320));
        QVERIFY(!viewerPart<SlideShowControl>(view).paused());
        QVERIFY(viewControls(view).SlideShow->isActive());
        // Releasing restarts the timer at the chosen speed.
        QCOMPARE(viewControls(view).SlideShow->interval(), 500);
        // The next file follows the one held on screen, wrapping from 2 to 0. The check is
        // repeated until the 500 ms tick has come.
        QTRY_COMPARE(list.listIndex(), (shown + 1) % 3);
    }
};

// Builds main() around a QApplication and runs the private slots as tests. The moc output is
// included after the class because Q_OBJECT appears in this source file.
QTEST_MAIN(TestSlideShow)
#include "tst_slideshow.moc"
