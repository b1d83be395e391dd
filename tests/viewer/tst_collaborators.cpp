// SPDX-License-Identifier: MIT
// Each of the viewer's collaborators on widgets of its own, without a viewer around it.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/paths.h"
#include "controls/drawingsurface.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "controls/shape.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "settings/settingsstore.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "viewer/companions.h"
#include "viewer/favouritesmenu.h"
#include "viewer/navigation.h"
#include "viewer/pen.h"
#include "viewer/shownpicture.h"
#include "viewer/slideshow.h"
#include "viewer/zoom.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

QAction *checkable(QObject *parent) {
    auto *action = new QAction(parent);
    action->setCheckable(true);
    return action;
}

QString lastText(const QSignalSpy &spy) {
    return spy.isEmpty() ? QString() : spy.last().at(0).toString();
}

}  // namespace

class TestCollaborators : public QObject {
    Q_OBJECT

    MemorySettingsStore m_store;

private slots:
    void initTestCase() {
        useStoreForReg(m_store);
        Reg().setTitle(schema::Application);
    }

    void zoomSizesTheHolderAndTicksOneItem() {
        QMenu menu;
        ActionArray items;
        for (const char *text : {"50%", "100%", "200%"}) {
            QAction *item = menu.addAction(QString::fromLatin1(text));
            item->setCheckable(true);
            items.insert(int(items.items().size()), item);
        }
        ShownPicture holder;
        ZoomControl zoom(holder, items, menu);
        QSignalSpy size(&zoom, &ZoomControl::sizeShown);
        QSignalSpy shown(&zoom, &ZoomControl::zoomShown);
        QSignalSpy resized(&holder, &ShownPicture::paintedSizeChanged);

        zoom.MnuZoomClick(int(ZoomItem::Double));
        QCOMPARE(holder.width(), 960);
        QCOMPARE(holder.height(), 960);
        QCOMPARE(lastText(size), QStringLiteral("64 \u00d7 64"));
        QCOMPARE(lastText(shown), QStringLiteral("200%"));
        QCOMPARE(resized.count(), 1);
        QCOMPARE(zoom.Zoomval(), qint16(2));

        zoom.MnuZoomClick(int(ZoomItem::Half));
        QVERIFY(items[ZoomItem::Half]->isChecked());
        QVERIFY(!items[ZoomItem::Double]->isChecked());
        QCOMPARE(zoom.zoomItem(), ZoomItem::Half);
        QCOMPARE(holder.width(), 240);
        zoom.MnuZoomClick(9);  // no such item: nothing changes
        QCOMPARE(zoom.zoomItem(), ZoomItem::Half);
    }

    void slideShowRunsItsTimerAndReportsTheSpeed() {
        DrawingSurface bar;
        std::array<Shape *, 12> boxes{};
        for (Shape *&box : boxes) {
            box = new Shape(&bar);
            box->setFillColor(QColor(0, 255, 0));
        }
        QTimer timer;
        QObject owner;
        QAction *tick = checkable(&owner);
        QAction *button = checkable(&owner);
        SlideShowControl show(bar, boxes, timer, *tick, *button);
        QSignalSpy speed(&show, &SlideShowControl::speedShown);
        QSignalSpy steps(&show, &SlideShowControl::stepDue);

        show.BoxSelected(5);  // refused while the show is off
        QVERIFY(speed.isEmpty());
        show.toggle();
        QVERIFY(timer.isActive());
        QVERIFY(tick->isChecked() && button->isChecked());
        show.BoxSelected(5);
        QCOMPARE(show.interval(), 1700);
        QCOMPARE(timer.interval(), 1700);
        QCOMPARE(lastText(speed), QStringLiteral("35/Min"));
        QCOMPARE(boxes[6]->fillColor(), QColor(0, 0, 0));

        show.pause();
        QVERIFY(!timer.isActive());
        QVERIFY(show.paused());
        show.resume();
        QVERIFY(timer.isActive());
        show.SlideShowTimer();
        QCOMPARE(steps.count(), 1);
        show.toggle();
        QVERIFY(!timer.isActive());
        QVERIFY(!tick->isChecked() && !button->isChecked());
    }

    void penDrawsOnlyWhileItsButtonIsDown() {
        DrawingSurface board, sample;
        board.resize(100, 100);
        sample.resize(49, 22);
        QObject owner;
        QAction *tick = checkable(&owner);
        QAction *button = checkable(&owner);
        PenControl pen(board, sample, *tick, *button);
        pen.setColour(bgrFromColour(Qt::red));

        pen.viewMouseDown(QPointF(10, 50));
        pen.viewMouseMove(QPointF(90, 50));
        QCOMPARE(QColor(board.image().pixel(50, 50)), QColor(Qt::white));

        pen.penToggle();
        QVERIFY(tick->isChecked() && button->isChecked());
        pen.MnuWidthClick(int(WidthItem::EightPixels));
        QCOMPARE(pen.width(), qint16(8));
        pen.viewMouseDown(QPointF(10, 50));
        QVERIFY(pen.drawing());
        pen.viewMouseMove(QPointF(90, 50));
        pen.viewMouseUp();
        QVERIFY(!pen.drawing());
        QCOMPARE(QColor(board.image().pixel(50, 50)), QColor(Qt::red));
        QCOMPARE(QColor(board.image().pixel(50, 47)), QColor(Qt::red));
        QCOMPARE(QColor(board.image().pixel(50, 40)), QColor(Qt::white));
        QCOMPARE(QColor(sample.image().pixel(20, 9)), QColor(Qt::red));  // the sample line

        pen.Spin1Up();
        pen.Spin1Up();
        pen.Spin1Up();
        QCOMPARE(pen.width(), qint16(PenControl::FattestPen));
    }

    void navigationReportsChosenAndRefusedFiles() {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a good.ico")), solidIcon(Qt::red)));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("b bad.ico")), QByteArray("not an icon")));
        QWidget window;
        auto *drive = new DriveList(&window);
        auto *folders = new FolderList(&window);
        auto *files = new FileList(&window);
        ActionArray types;
        for (int index : {0, 2, 3, 4}) types.insert(index, checkable(&window));
        ViewNavigation nav(*drive, *folders, *files, types);
        QSignalSpy pictures(&nav, &ViewNavigation::pictureLoaded);
        QSignalSpy chosen(&nav, &ViewNavigation::fileChosen);
        QSignalSpy refused(&nav, &ViewNavigation::fileRefused);
        QSignalSpy position(&nav, &ViewNavigation::positionChanged);

        nav.applyShowType();  // all viewable pictures
        QVERIFY(types[ViewTypeItem::All]->isChecked());
        nav.setIconPath(dir.path());
        QCOMPARE(pictures.count(), 1);
        QCOMPARE(lastText(chosen), QStringLiteral("A Good.Ico"));
        QCOMPARE(lastText(position), QStringLiteral("1/2"));

        nav.step(+1);
        QCOMPARE(pictures.count(), 1);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.last().at(0).toString(), QStringLiteral("B Bad.Ico"));
        QCOMPARE(refused.last().at(1).toString(), describe(LoadError::UnknownFormat));
        QCOMPARE(nav.IconPath(), dir.filePath(QStringLiteral("b bad.ico")));

        nav.showNext();  // round to the first
        QCOMPARE(lastText(position), QStringLiteral("1/2"));
        QCOMPARE(pictures.count(), 2);  // loaded once

        nav.MnuFile1Click(int(ViewTypeItem::Bitmaps));
        QCOMPARE(files->listCount(), 0);
        QCOMPARE(nav.showType(), ViewTypeItem::Bitmaps);
        QVERIFY(types[ViewTypeItem::Bitmaps]->isChecked());
    }

    void companionsFollowTheirTicksAndTheViewersState() {
        QObject owner;
        QAction *actual = checkable(&owner);
        QAction *button = checkable(&owner);
        QAction *browser = checkable(&owner);
        QAction *organizer = checkable(&owner);
        CompanionWindows companions({*actual, *button, *browser, *organizer});
        QSignalSpy actualAsked(&companions, &CompanionWindows::actualSizeRequested);
        QSignalSpy browserAsked(&companions, &CompanionWindows::browserRequested);

        companions.Toolbar2ButtonClick();
        QVERIFY(actual->isChecked() && button->isChecked());
        QCOMPARE(actualAsked.last().at(0).toBool(), true);
        browser->trigger();  // the item flips its own tick
        companions.browserTicked();
        QCOMPARE(browserAsked.last().at(0).toBool(), true);

        companions.viewerStateChanged(Qt::WindowMinimized);
        QCOMPARE(actualAsked.last().at(0).toBool(), false);
        QCOMPARE(browserAsked.last().at(0).toBool(), false);
        QVERIFY(actual->isChecked());  // the tick remembers it
        companions.viewerStateChanged(Qt::WindowNoState);
        QCOMPARE(actualAsked.last().at(0).toBool(), true);
        QCOMPARE(browserAsked.last().at(0).toBool(), true);

        companions.Toolbar2ButtonClick();
        QVERIFY(!actual->isChecked() && !button->isChecked());
        QCOMPARE(actualAsked.last().at(0).toBool(), false);
    }

    void favouritesKeepOneEntryPerFolder() {
        QTemporaryDir dir;
        QWidget window;
        QMenu menu;
        ActionArray items;
        FavouritesMenu favourites(menu, items, window);
        QSignalSpy chosen(&favourites, &FavouritesMenu::folderChosen);

        favourites.addFolder(dir.path());
        favourites.addFolder(dir.path());
        QCOMPARE(favourites.FavCount(), qint16(1));
        QAction *entry = items[FavItem::FirstFolder];
        QCOMPARE(entry->text(), folderCaption(dir.path()));
        entry->trigger();
        QCOMPARE(lastText(chosen), dir.path());

        QVERIFY(favourites.SaveAllFav());
        favourites.RestoreFav();
        QCOMPARE(favourites.FavCount(), qint16(1));
        QCOMPARE(items[FavItem::FirstFolder]->data().toString(), dir.path());
    }
};

QTEST_MAIN(TestCollaborators)
#include "tst_collaborators.moc"
