// SPDX-License-Identifier: MIT
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "app/forms.h"
#include "controls/drawingsurface.h"
#include "controls/panelstatusbar.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "settings/settingsstore.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/pixelchecks.h"
#include "support/viewerparts.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"
#include "viewer/shownpicture.h"
#include "viewer/zoom.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// qRgb sets alpha to 255, so a pixel matches this only when it is opaque white.
const QRgb White = qRgb(255, 255, 255);

// Returns a list rather than one index so that a comparison with a single entry also fails when no
// entry or several entries are ticked.
QList<int> tickedZoomEntries(FrmView &view) {
    QList<int> ticked;
    const ActionArray items = viewMenus(view).MnuZoom;
    for (auto it = items.items().cbegin(); it != items.items().cend(); ++it)
        if (it.value()->isChecked()) ticked.append(it.key());
    return ticked;
}

Picture pictureFrom(const QByteArray &bytes) {
    return Picture::fromBytes(bytes).picture;
}

// Both places use %1, so one arg call fills them together: 64 gives "64 × 64".
QString sizeText(int side) {
    return QStringLiteral("%1 \u00D7 %1").arg(side);
}

}  // namespace

// Drives the zoom of the viewer held in m_view by menu entry, free text, shortcut and status
// panel. The tests mostly load a solid picture, zoom, then compare the menu tick, the factor, the
// picture control's size, panels 2 and 3 and the painted pixels, so these views of one zoom must
// agree. Qt Test runs each test slot once for every row that its _data partner adds.
class TestZoom : public ViewerSessionTest {
    Q_OBJECT

private slots:
    void zoomMenu_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("factor");
        QTest::addColumn<int>("side");
        // The side is 32 pixels times the unrounded zoom, while the factor is a whole number.
        // Entry 0 shows the difference: half size gives side 16 but factor 0.
        const struct {
            int entry, factor, side;
        } table[] = {{0, 0, 16}, {1, 1, 32}, {2, 2, 64}, {3, 3, 96}, {4, 4, 128}, {5, 8, 256}};
        // Every picture, whatever its own size, is stretched to the zoom's square.
        for (const auto &row : table) {
            QTest::addRow("entry %d, 16 x 16 icon", row.entry)
                << row.entry << solidIcon(Qt::green, 16) << QColor(Qt::green) << row.factor
                << row.side;
            QTest::addRow("entry %d, 48 x 48 bitmap", row.entry)
                << row.entry << solidBitmap(Qt::blue, 48, 48) << QColor(Qt::blue) << row.factor
                << row.side;
        }
    }
    void zoomMenu() {
        QFETCH(int, entry);
        QFETCH(QByteArray, file);
        QFETCH(QColor, colour);
        QFETCH(int, factor);
        QFETCH(int, side);
        FrmView &view = *m_view;
        view.setShowedIcon(pictureFrom(file));
        // Starts from an entry that is never the one under test, so the later tick must really
        // move: entry 4 starts from 1, entry 0 from 3.
        const int before = (entry + 3) % 6;
        viewMenus(view).MnuZoom[before]->trigger();
        QCOMPARE(tickedZoomEntries(view), QList<int>{before});

        viewMenus(view).MnuZoom[entry]->trigger();
        QCOMPARE(tickedZoomEntries(view), QList<int>{entry});
        QCOMPARE(viewerPart<ZoomControl>(view).zoomItem(), zoomItemAt(entry));
        QCOMPARE(view.Zoomval(), factor);
        // The control reports its size in units of 15 per pixel, so a side of 64 reads as 960.
        QCOMPARE(viewerPart<ShownPicture>(view).width(), side * 15);
        QCOMPARE(viewerPart<ShownPicture>(view).height(), side * 15);
        QCOMPARE(panelText(view, 2), sizeText(side));
        QCOMPARE(panelText(view, 3), viewMenus(view).MnuZoom[entry]->text());
        // The bounds show where the painted area ends; the centre and the last corner pixel then
        // show that the picture's colour fills it. For side 64 those pixels are 32 and 63.
        QCOMPARE(inkBounds(viewImage(view)), QRect(0, 0, side, side));
        QCOMPARE(viewPixel(view, side / 2, side / 2), colour.rgb());
        QCOMPARE(viewPixel(view, side - 1, side - 1), colour.rgb());

        // Choosing the ticked entry again keeps it ticked.
        viewMenus(view).MnuZoom[entry]->trigger();
        QCOMPARE(tickedZoomEntries(view), QList<int>{entry});
    }

    void zoomTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("factor");
        QTest::addColumn<int>("side");
        QTest::newRow("no leading number") << QStringLiteral("abc") << 0 << 0;
        // The size follows the exact percentage and only the factor is rounded: 1.5 gives factor 2
        // but side 48. Halves go to the even neighbour, so 2.5 also gives 2 while 3.5 gives 4.
        QTest::newRow("150% rounds up") << QStringLiteral("150%") << 2 << 48;
        QTest::newRow("250% rounds to even") << QStringLiteral("250%") << 2 << 80;
        QTest::newRow("350% rounds to even") << QStringLiteral("350%") << 4 << 112;
        QTest::newRow("leading blanks") << QStringLiteral("  200 %") << 2 << 64;
        QTest::newRow("past the view") << QStringLiteral("6400%") << 64 << 2048;
        // Sizes a control cannot take are refused and the last size stays (100% here).
        QTest::newRow("negative") << QStringLiteral("-100%") << -1 << 32;
        QTest::newRow("too large to paint") << QStringLiteral("6500%") << 65 << 32;
        QTest::newRow("past a 16-bit factor") << QStringLiteral("1e9%") << 1 << 32;
    }
    void zoomTexts() {
        QFETCH(QString, text);
        QFETCH(int, factor);
        QFETCH(int, side);
        FrmView &view = *m_view;
        view.setShowedIcon(pictureFrom(solidIcon(Qt::red)));
        // Sets the known state that refused sizes fall back to: factor 1, side 32 and the tick on
        // entry 1.
        viewMenus(view).MnuZoom[1]->trigger();

        view.ZoomIcon(text);
        QCOMPARE(view.Zoomval(), factor);
        QCOMPARE(viewerPart<ShownPicture>(view).width(), side * 15);
        QCOMPARE(panelText(view, 2), sizeText(side));
        // The panel repeats the text as given, blanks included, even when the size was refused.
        QCOMPARE(panelText(view, 3), text);
        const QSize viewSize = viewControls(view).Picture1->image().size();
        // Ink can't reach beyond the view's image, so a side of 2048 is cut to that image. Side 0
        // gives an empty rectangle, meaning no ink at all.
        const QRect expected = QRect(0, 0, side, side) & QRect(QPoint(0, 0), viewSize);
        QCOMPARE(inkBounds(viewImage(view)), expected);
        QCOMPARE(tickedZoomEntries(view), QList<int>{1});  // only the menu moves the tick
    }

    void zoomErasesPenStrokes() {
        FrmView &view = *m_view;
        view.setShowedIcon(pictureFrom(solidIcon(Qt::red)));
        viewMenus(view).MnuZoom[1]->trigger();
        {
            // The inner block ends the painter before the image is read or repainted.
            QPainter stroke(&viewControls(view).Picture1->image());
            stroke.setPen(QPen(Qt::black, 3));
            stroke.drawLine(100, 100, 200, 200);
        }
        // Proves that the stroke is there first, or the white check below could pass without any
        // erasing. The point lies outside both the 32 and the 64 pixel square, so only clearing
        // the background can turn it white.
        QCOMPARE(viewPixel(view, 150, 150), qRgb(0, 0, 0));
        viewMenus(view).MnuZoom[2]->trigger();
        QCOMPARE(viewPixel(view, 150, 150), White);
        QCOMPARE(inkBounds(viewImage(view)), QRect(0, 0, 64, 64));
    }

    void shortcutsChooseTheirEntries() {
        FrmView &view = *m_view;
        view.setShowedIcon(pictureFrom(solidIcon(Qt::red)));
        viewMenus(view).MnuZoom[3]->trigger();

        // Shortcuts are matched against the active window, so the key goes there rather than to
        // the view itself.
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(tickedZoomEntries(view), QList<int>{1});
        QCOMPARE(panelText(view, 3), QStringLiteral("100%"));
        QCOMPARE(inkBounds(viewImage(view)), QRect(0, 0, 32, 32));

        QTest::keyClick(QApplication::activeWindow(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(tickedZoomEntries(view), QList<int>{5});
        QCOMPARE(panelText(view, 3), QStringLiteral("800%"));
        QCOMPARE(view.Zoomval(), 8);
        QCOMPARE(inkBounds(viewImage(view)), QRect(0, 0, 256, 256));
    }

    void zoomPanelPopsUpTheZoomMenu_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<bool>("popsUp");
        for (int panel = 1; panel <= 5; ++panel)
            QTest::addRow("panel %d", panel) << panel << (panel == 3);
    }
    void zoomPanelPopsUpTheZoomMenu() {
        QFETCH(int, panel);
        QFETCH(bool, popsUp);
        FrmView &view = *m_view;
        QMenu *zoomMenu = viewMenus(view).zoomMenu;
        QVERIFY(!zoomMenu->isVisible());
        StatusPanel *clicked = viewControls(view).SBar1->panel(panel);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
        // The click has to return while the menu is still open, since its visibility is read
        // straight afterwards.
        QCOMPARE(zoomMenu->isVisible(), popsUp);
        if (!popsUp) return;
        QCOMPARE(zoomMenu->actions().size(), 6);
        // A choice there is a zoom menu click.
        viewMenus(view).MnuZoom[2]->trigger();
        // Triggering an action from code does not close its menu, so it is hidden here by hand.
        zoomMenu->hide();
        QCOMPARE(tickedZoomEntries(view), QList<int>{2});
        QCOMPARE(panelText(view, 3), QStringLiteral("200%"));
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc include must follow
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
