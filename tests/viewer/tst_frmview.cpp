// SPDX-License-Identifier: MIT
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <cerrno>
#include <optional>
#include <system_error>

#include "common/twips.h"
#include "controls/drawingsurface.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "controls/panelstatusbar.h"
#include "settings/creg.h"
#include "settings/numberedlist.h"
#include "settings/schema.h"
#include "support/encoders.h"
#include "support/faultyfiles.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/filecommands.h"
#include "viewer/frmview.h"
#include "viewer/navigation.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {}  // namespace

class TestFrmView : public ViewerSessionTest {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void startsLikeAFirstRun() {
        FrmView &view = *m_view;
        QCOMPARE(view.windowTitle(), QStringLiteral("Pictavo"));
        QCOMPARE(panelText(view, 1), QString());
        QCOMPARE(panelText(view, 2), QStringLiteral("256 \u00d7 256"));
        QCOMPARE(panelText(view, 3), QStringLiteral("100%"));
        QCOMPARE(panelText(view, 4), QStringLiteral("000/Min"));
        QVERIFY(viewMenus(view).MnuFile1[ViewTypeItem::All]->isChecked());
        QCOMPARE(viewControls(view).File1->pattern(),
                 QStringLiteral("*.Ico;*.Cur;*.Bmp;*.Dib;*.Emf;*.Wmf"));
        QCOMPARE(viewControls(view).Dir1->path(), QCoreApplication::applicationDirPath());
        QCOMPARE(viewPixel(view, 100, 100), qRgb(255, 255, 255));
    }

    void clickingAFileShowsIt() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 12);
        FrmView &view = *m_view;
        viewControls(view).Dir1->setPath(dir.path());
        QCOMPARE(panelText(view, 5), QStringLiteral("0/12"));

        clickFile(view, 2);
        QCOMPARE(viewPixel(view, 128, 128), iconColour(2).rgb());
        QCOMPARE(viewPixel(view, 255, 255), iconColour(2).rgb());  // a 256-pixel square at 0,0
        QCOMPARE(viewPixel(view, 257, 100), qRgb(255, 255, 255));
        QCOMPARE(panelText(view, 1), QStringLiteral("Icon_02.Ico"));
        QCOMPARE(view.windowTitle(), QStringLiteral("Icon_02.Ico - Pictavo"));
        QCOMPARE(panelText(view, 5), QStringLiteral("3/12"));
        QCOMPARE(view.IconPath(), dir.filePath(QStringLiteral("icon_02.ico")));
    }

    // Stepping on and back through a folder of pictures and names of several sizes, the
    // window shows after each step what painting it whole afresh shows: the list's rows and
    // scroll bar, the picture, the panels; and the panels show the window's background.
    void steppingShowsTheWindowAsPaintedWhole() {
        QTemporaryDir dir;
        const int sides[] = {16, 32, 48};
        for (int i = 0; i < 30; ++i)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("%1%2.ico")
                                               .arg(QString(i % 4, u'w'))
                                               .arg(i, 2, 10, QChar(u'0'))),
                              solidIcon(iconColour(i), sides[i % 3])));
        FrmView &view = *m_view;
        viewMenus(view).MnuZoom[1]->trigger();  // 100%: a small square each, 32 pixels
        view.setIconPath(dir.path());
        QCoreApplication::processEvents();
        const auto picture = [](const QPixmap &pixmap) {
            return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        };
        const StatusPanel &name = *viewControls(view).SBar1->panel(1);
        const QPoint nameRight = name.mapTo(&view, QPoint(name.width() - 2, name.height() / 2));
        for (int step = 1; step <= 34; ++step) {
            viewMenus(view)
                .MnuView[step <= 31 ? ViewItem::NextIcon : ViewItem::PrevIcon]
                ->trigger();
            QCoreApplication::processEvents();
            const QImage onScreen = picture(view.screen()->grabWindow(view.winId()));
            QCOMPARE(onScreen.size(), view.size());
            QVERIFY2(onScreen == picture(view.grab()), qPrintable(panelText(view, 1)));
            QCOMPARE(onScreen.pixelColor(nameRight), view.palette().color(QPalette::Window));
        }
    }

    // After each zoom and each step the view holds the picture shown on the background and
    // nothing else: not the larger one before it, not what was drawn on the view in between.
    void viewHoldsOnlyThePictureShown() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 12);
        FrmView &view = *m_view;
        view.setIconPath(dir.path());
        DrawingSurface &surface = *viewControls(view).Picture1;
        struct Action {
            std::optional<ZoomItem> zoom;  // or a step
            ViewItem step = ViewItem::NextIcon;
            bool drawFirst = false;  // something drawn on the view before it
        };
        const Action actions[] = {
            {ZoomItem::Eightfold},    {},
            {ZoomItem::Half},         {},
            {ZoomItem::Quadruple},    {{}, ViewItem::NextIcon, true},
            {ZoomItem::Actual},       {ZoomItem::Triple},
            {{}, ViewItem::PrevIcon}, {ZoomItem::Half, ViewItem::NextIcon, true},
            {{}, ViewItem::PrevIcon}};
        ZoomItem zoom = ZoomItem::Actual;
        for (const Action &action : actions) {
            if (action.drawFirst) QPainter(&surface.image()).fillRect(200, 200, 8, 8, Qt::black);
            if (action.zoom) {
                zoom = *action.zoom;
                viewMenus(view).MnuZoom[int(zoom)]->trigger();
            } else {
                viewMenus(view).MnuView[action.step]->trigger();
            }
            const int side = 32 * ZoomPercents[size_t(zoom)] / 100;
            QImage expected(surface.size(), QImage::Format_RGB32);
            expected.fill(surface.background());
            QPainter(&expected).fillRect(0, 0, side, side,
                                         iconColour(viewControls(view).File1->listIndex()));
            QVERIFY2(viewImage(view).convertToFormat(QImage::Format_RGB32) == expected,
                     qPrintable(zoomCaption(zoom) + u' ' + panelText(view, 1)));
        }
    }

    void folderWithoutMatchesKeepsThePicture() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 12);
        QDir(dir.path()).mkdir(QStringLiteral("empty"));
        writeFile(dir.filePath(QStringLiteral("empty/readme.txt")), "not a picture");
        FrmView &view = *m_view;
        viewControls(view).Dir1->setPath(dir.path());
        clickFile(view, 0);

        viewControls(view).Dir1->setPath(dir.filePath(QStringLiteral("empty")));
        QCOMPARE(panelText(view, 5), QStringLiteral("0/0"));
        QCOMPARE(panelText(view, 1), QStringLiteral("Icon_00.Ico"));
        QCOMPARE(view.windowTitle(), QStringLiteral("Icon_00.Ico - Pictavo"));
        QCOMPARE(viewPixel(view, 10, 10), iconColour(0).rgb());
    }

    void unloadableFileKeepsThePictureButMovesTheNames() {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a_good.ico")), solidIcon(Qt::blue));
        writeFile(dir.filePath(QStringLiteral("b_broken.ico")), QByteArray("\0\0\1\0garbage", 11));
        writeFile(dir.filePath(QStringLiteral("c_empty.bmp")), QByteArray());
        FrmView &view = *m_view;
        view.setIconPath(dir.path());
        QCOMPARE(viewPixel(view, 10, 10), QColor(Qt::blue).rgb());

        for (int row : {1, 2}) {
            clickFile(view, row);
            QCOMPARE(viewPixel(view, 10, 10), QColor(Qt::blue).rgb());
            QCOMPARE(panelText(view, 5), QStringLiteral("%1/3").arg(row + 1));
            QCOMPARE(view.IconPath(), dir.filePath(viewControls(view).File1->entry(row)));
        }
        // The first panel says why the file is not shown; the caption names it alone.
        QCOMPARE(panelText(view, 1),
                 QStringLiteral("C_Empty.Bmp: ") + describe(LoadError::UnknownFormat));
        QCOMPARE(view.windowTitle(), QStringLiteral("C_Empty.Bmp - Pictavo"));
        clickFile(view, 0);
        QCOMPARE(panelText(view, 1), QStringLiteral("A_Good.Ico"));
    }

    // Only a press on the window's own background counts, not one that a status panel or the
    // toolbar's empty space let through.
    void shiftClickCountsOnlyOnTheBackground() {
        FrmView &view = *m_view;
        QSignalSpy about(&view, &FrmView::aboutBoxRequested);
        QWidget *client = view.centralWidget();
        const QPoint background = twipsRect(2660, 250, 1, 1).topLeft();  // between two controls
        QVERIFY(!client->childAt(background));
        QWidget *panel = viewControls(view).SBar1->panel(2);
        QTest::mouseClick(panel, Qt::LeftButton, Qt::ShiftModifier, panel->rect().center());
        QToolBar *toolbar = viewControls(view).Toolbar1;
        const QPoint empty(toolbar->width() - 2, toolbar->height() / 2);
        QVERIFY(!toolbar->childAt(empty));
        QTest::mouseClick(toolbar, Qt::LeftButton, Qt::ShiftModifier, empty);
        QCOMPARE(about.count(), 0);

        QTest::mouseClick(client, Qt::LeftButton, {}, background);
        QTest::mouseClick(client, Qt::RightButton, Qt::ShiftModifier, background);
        QCOMPARE(about.count(), 0);
        // The about box opens modally; close it, so the click returns.
        whenModalShown([](QWidget &box) { static_cast<QDialog &>(box).accept(); });
        QTest::mouseClick(client, Qt::LeftButton, Qt::ShiftModifier, background);
        QCOMPARE(about.count(), 1);
    }

    void viewTypeRelistsTheFolder() {
        QTemporaryDir dir;
        for (const char *name : {"a.ico", "b.CUR", "c.bmp", "d.Dib", "e.wmf", "f.emf", "g.txt"})
            writeFile(dir.filePath(QString::fromLatin1(name)), "x");
        FrmView &view = *m_view;
        viewControls(view).Dir1->setPath(dir.path());
        QCOMPARE(viewControls(view).File1->listCount(), 6);
        const QString panel5 = panelText(view, 5);

        viewMenus(view).MnuFile1[ViewTypeItem::Bitmaps]->trigger();
        QCOMPARE(viewControls(view).File1->entry(0), QStringLiteral("c.bmp"));
        QCOMPARE(viewControls(view).File1->listCount(), 2);
        QVERIFY(viewMenus(view).MnuFile1[ViewTypeItem::Bitmaps]->isChecked());
        QVERIFY(!viewMenus(view).MnuFile1[ViewTypeItem::All]->isChecked());
        QCOMPARE(panelText(view, 5), panel5);  // not updated until the next click
        QCOMPARE(viewerPart<ViewNavigation>(view).showType(), ViewTypeItem::Bitmaps);

        viewMenus(view).MnuFile1[ViewTypeItem::Icons]->trigger();
        QCOMPARE(viewControls(view).File1->listCount(), 2);
        QVERIFY(!viewMenus(view).MnuFile1[ViewTypeItem::Bitmaps]->isChecked());
        viewMenus(view).MnuFile1[ViewTypeItem::Icons]->trigger();  // again: stays ticked
        QVERIFY(viewMenus(view).MnuFile1[ViewTypeItem::Icons]->isChecked());
    }

    void iconPathSelectsTheFirstFile() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 12);
        FrmView &view = *m_view;
        view.setIconPath(dir.path());
        QCOMPARE(viewControls(view).File1->listIndex(), 0);
        QCOMPARE(viewPixel(view, 10, 10), iconColour(0).rgb());
        QCOMPARE(panelText(view, 5), QStringLiteral("1/12"));
        QCOMPARE(panelText(view, 1), QStringLiteral("Icon_00.Ico"));

        // A folder that does not exist: what could not be done is skipped.
        view.setIconPath(dir.filePath(QStringLiteral("gone")));
        QCOMPARE(view.IconPath(), dir.filePath(QStringLiteral("gone")));
        QCOMPARE(viewControls(view).Dir1->path(), QDir::cleanPath(dir.path()));
        QCOMPARE(viewPixel(view, 10, 10), iconColour(0).rgb());
    }

    // A favourite on another volume: the folder list is set first, then the drive list,
    // whose change must return to that folder, not to the volume's root.
    void favouriteOnAnotherVolumeOpensThatFolder() {
        QTemporaryDir other(QStringLiteral("/dev/shm/pictavo-XXXXXX"));
        if (!other.isValid() || DriveList::driveOf(other.path()) ==
                                    DriveList::driveOf(QCoreApplication::applicationDirPath()))
            QSKIP("needs a second writable volume at /dev/shm");
        writeColourIcons(other.path(), 12);
        FrmView &view = *m_view;
        QVERIFY(writeNumberedList(Reg(), schema::Favourit, schema::FavPrefix, {other.path()}));
        view.RestoreFav();
        viewMenus(view).MnuFav[3]->trigger();
        QCOMPARE(viewControls(view).Drive1->drive(), DriveList::driveOf(other.path()));
        QCOMPARE(viewControls(view).Dir1->path(), QDir::cleanPath(other.path()));
        QCOMPARE(viewControls(view).File1->listCount(), 12);
        QCOMPARE(panelText(view, 5), QStringLiteral("0/12"));

        // Back on the program's volume and then to this one again: the same folder.
        viewControls(view).Drive1->setDrive(QCoreApplication::applicationDirPath());
        QCOMPARE(viewControls(view).Dir1->path(), QCoreApplication::applicationDirPath());
        viewControls(view).Drive1->setDrive(other.path());
        QCOMPARE(viewControls(view).Dir1->path(), QDir::cleanPath(other.path()));
    }

    // Focus arriving in the file list after the view type changed shows nothing and leaves
    // nothing to be stored at close.
    void focusInFileListAfterViewTypeChangeShowsNothing() {
        QTemporaryDir dir;
        writeColourIcons(dir.path(), 12);
        FrmView &view = *m_view;
        viewControls(view).Dir1->setPath(dir.path());
        viewMenus(view).MnuFile1[2]->trigger();
        const QString caption = view.windowTitle();
        viewControls(view).File1->setFocus(Qt::ActiveWindowFocusReason);
        QTRY_VERIFY(viewControls(view).File1->hasFocus());
        QCOMPARE(viewControls(view).File1->listIndex(), -1);
        QCOMPARE(view.windowTitle(), caption);
        QCOMPARE(panelText(view, 5), QStringLiteral("0/12"));
        view.SaveAll();
        Reg().setSection(schema::StartUp);
        QCOMPARE(Reg().GetKey(schema::File), QString());
    }

    void convertWritesTheViewAsABitmap() {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.ico")), solidIcon(Qt::red));
        FrmView &view = *m_view;
        view.setIconPath(dir.path());
        const QString target = dir.filePath(QStringLiteral("saved view"));  // no extension added
        QString title;
        whenModalShown([&](QWidget &dialog) {
            title = dialog.windowTitle();
            chooseFile(static_cast<QFileDialog &>(dialog), target);
        });
        viewMenus(view).MnuFile[FileItem::ConventAsBitmap]->trigger();
        QCOMPARE(title, QStringLiteral("Convent"));
        QImage saved(target, "BMP");
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.size(), viewControls(view).Picture1->image().size());
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
                 viewControls(view).Picture1->image().convertToFormat(QImage::Format_RGB32));
    }

    void convertCancelledWritesNothing() {
        QTemporaryDir dir;
        FrmView &view = *m_view;
        bool asked = false;
        // The dialog is pointed at the folder with a name typed, as a user would, then
        // cancelled: accepting it here writes the file.
        whenModalShown([&](QWidget &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            QVERIFY(files);
            asked = true;
            files->setDirectory(dir.path());
            files->selectFile(QStringLiteral("view.bmp"));
            files->reject();
        });
        viewMenus(view).MnuFile[FileItem::ConventAsBitmap]->trigger();
        QVERIFY(asked);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void convertThatCannotWriteSaysSoAndChangesNothing() {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.ico")), solidIcon(Qt::red));
        const QString locked = dir.filePath(QStringLiteral("locked"));
        const QString target = locked + QStringLiteral("/view.bmp");
        const QByteArray oldBitmap = solidBitmap(Qt::green, 8, 8);
        writeFile(target, oldBitmap);
        // An immutable folder refuses new files even to root, as a full disk would.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), locked}) != 0)
            QSKIP("this file system cannot make a folder immutable");
        const auto unlock = qScopeGuard([&] {
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), locked});
        });

        FrmView &view = *m_view;
        view.setIconPath(dir.path());
        const QImage before = viewControls(view).Picture1->image();
        const QString caption = view.windowTitle();
        QString boxTitle;
        whenModalShown([&](QWidget &box) {
            boxTitle = box.windowTitle();
            static_cast<QMessageBox &>(box).button(QMessageBox::Ok)->click();
        });
        // The name as the save dialog hands it over; the dialog itself is covered above.
        viewerPart<FileCommands>(view).saveViewAsBitmapOrSay(target);

        QCOMPARE(boxTitle, QStringLiteral("Convent"));
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), oldBitmap);
        QCOMPARE(QDir(locked).entryList(QDir::Files), QStringList{QStringLiteral("view.bmp")});
        QCOMPARE(viewControls(view).Picture1->image(), before);
        QCOMPARE(view.windowTitle(), caption);
        QVERIFY(view.isVisible());
    }

    // A full disk used to leave a truncated bitmap in place of the old one and say nothing.
    void convertOnAFullDiskSaysWhyAndKeepsTheOldFile_data() {
        QTest::addColumn<bool>("realDisk");
        QTest::newRow("failing device") << false;
        QTest::newRow("full file system") << true;
    }
    void convertOnAFullDiskSaysWhyAndKeepsTheOldFile() {
        QFETCH(bool, realDisk);
        const QByteArray oldBitmap = solidBitmap(Qt::green, 8, 8);
        QTemporaryDir dir;
        std::optional<FullFolder> full;
        FaultyFileSystem disk;
        QString target = dir.filePath(QStringLiteral("view.bmp"));
        if (realDisk) {
            full.emplace(oldBitmap, QStringLiteral("view.bmp"));
            if (!full->mounted()) QSKIP("this machine does not let the test mount a file system");
            target = full->oldFile();
        } else {
            writeFile(target, oldBitmap);
            disk.failAt(FileStep::Write, ENOSPC);
            viewerPart<FileCommands>(*m_view).setWriter(FileWriter(disk));
        }
        const auto plainWriter =
            qScopeGuard([&] { viewerPart<FileCommands>(*m_view).setWriter(FileWriter()); });
        writeFile(dir.filePath(QStringLiteral("a.ico")), solidIcon(Qt::red));
        m_view->setIconPath(dir.path());

        QString boxText;
        whenModalShown([&](QWidget &box) {
            boxText = static_cast<QMessageBox &>(box).text();
            static_cast<QMessageBox &>(box).button(QMessageBox::Ok)->click();
        });
        viewerPart<FileCommands>(*m_view).saveViewAsBitmapOrSay(target);

        QVERIFY2(boxText.contains(QString::fromLocal8Bit(std::generic_category().message(ENOSPC))),
                 qPrintable(boxText));
        QVERIFY2(boxText.contains(target), qPrintable(boxText));
        QCOMPARE(fileBytes(target), oldBitmap);
        const QStringList names =
            realDisk ? full->names() : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(names.contains(QStringLiteral("view.bmp")));
        QCOMPARE(names.filter(QStringLiteral("view.bmp")).size(), 1);
        QVERIFY(m_view->isVisible());
    }
};

QTEST_MAIN(TestFrmView)
#include "tst_frmview.moc"
