// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "controls/drawingsurface.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "controls/shape.h"
#include "settings/creg.h"
#include "settings/numberedlist.h"
#include "settings/schema.h"
#include "support/encoders.h"
#include "support/faultyfiles.h"
#include "support/folderreads.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/favouritesmenu.h"
#include "viewer/frmview.h"
#include "viewer/navigation.h"
#include "viewer/pen.h"
#include "viewer/shownpicture.h"
#include "viewer/slideshow.h"
#include "viewer/zoom.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// Flattens the menu to one string per entry, in order, with "-" for a separator, so a single
// comparison covers texts, order and separators together.
QStringList favouriteMenuTexts(FrmView &view) {
    QStringList texts;
    for (QAction *item : viewMenus(view).favouritMenu->actions())
        texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

// Returns a list rather than a single text, so a comparison fails when two entries are ticked at
// once as well as when none is.
QStringList tickedViewTypes(FrmView &view) {
    QStringList ticked;
    for (QAction *item : viewMenus(view).MnuFile1)
        if (item->isChecked()) ticked.append(item->text());
    return ticked;
}

// An empty list is a valid answer here: it means that no zoom entry has been chosen.
QStringList tickedZooms(FrmView &view) {
    QStringList ticked;
    for (QAction *item : viewMenus(view).MnuZoom)
        if (item->isChecked()) ticked.append(item->text());
    return ticked;
}

}  // namespace

// Tests the settings kept between runs. A typical test puts values into the store through Reg(),
// loads the viewer with openViewer() and compares its controls, menus and panels with what those
// values should produce; others change the viewer, save or close it, and read the store back. Each
// test starts from an empty settings file, which init() arranges, while the pictures made in
// initTestCase() are shared, so tests must leave m_pictures unchanged.
class TestViewSettings : public QObject {
    Q_OBJECT

    FaultyFileSystem m_disk;  // counts the store's writes
    // The order of declaration matters: members are destroyed in reverse, so the session goes
    // before the store it was built over, and the store before m_disk.
    std::unique_ptr<IniSettingsStore> m_store;
    std::unique_ptr<ViewerSession> m_session;  // over m_store
    QTemporaryDir m_pictures;

    // Writes one setting before the viewer is loaded. A failed QVERIFY returns only from this
    // helper, so the calling test is marked as failed but runs on. The section is set on every
    // call because Reg() is shared and may have been left on another one.
    void store(const QString &key, const QString &value, const QString &section = schema::StartUp) {
        Reg().setSection(section);
        QVERIFY(Reg().SaveKey(key, value));
    }
    // A key that is absent reads as an empty string, which is why tests compare with QString() to
    // show that nothing was stored.
    QString stored(const QString &key, const QString &section = schema::StartUp) {
        Reg().setSection(section);
        return Reg().GetKey(key);
    }
    // The viewer loaded afresh over what the test stored, as the next run would.
    FrmView *openViewer() { return &m_session->reopen(); }

private slots:
    // Makes one icon and two files of the bitmap kind, so the view types give different counts:
    // three files in all, two for bitmaps, one for icons and cursors.
    void initTestCase() {
        QVERIFY(writeFile(m_pictures.filePath(QStringLiteral("a.ico")), solidIcon(Qt::red)));
        QVERIFY(
            writeFile(m_pictures.filePath(QStringLiteral("b.bmp")), solidBitmap(Qt::blue, 48, 48)));
        // One byte is no bitmap, so this file can be listed and selected by its name but holds no
        // picture to decode.
        QVERIFY(writeFile(m_pictures.filePath(QStringLiteral("c.dib")), "x"));
        // The pipe sits in a subfolder of its own, which keeps it out of the file counts that
        // tests expect for m_pictures.
        const QString pipe = m_pictures.filePath(QStringLiteral("pipe/waiting.ico"));
        QVERIFY(QDir().mkpath(QFileInfo(pipe).path()));
        // Nothing ever opens this pipe for writing, so an ordinary blocking open for reading would
        // wait without end.
        QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    }

    // Removing the file has to come after the old store is gone, because that store may still
    // write its last changes; the other way round, they would recreate the file with the previous
    // test's values.
    void init() {
        m_store.reset();  // its last changes reach the file now, not into the next test
        QFile::remove(IniSettingsStore::filePath(schema::Application));
        // Passing m_disk through the writer is what lets closingWritesTheFileOnce count file
        // operations.
        m_store = std::make_unique<IniSettingsStore>(FileWriter(m_disk));
        m_session = std::make_unique<ViewerSession>(*m_store);
    }
    // Runs after a failed test too, so the session is always gone before init() resets the store
    // beneath it.
    void cleanup() { m_session.reset(); }

    // Pins the defaults for an empty store. unusableValuesKeepTheDefaults expects several of the
    // same values, so a changed default has to be updated in both.
    void firstRun() {
        const auto view = openViewer();
        const ViewControls c = viewControls(*view);
        QCOMPARE(view->pos(), QPoint(95, 113));
        QCOMPARE(c.Dir1->path(), QCoreApplication::applicationDirPath());
        QCOMPARE(c.File1->path(), QCoreApplication::applicationDirPath());
        QCOMPARE(tickedViewTypes(*view), QStringList{QStringLiteral("&All Viewable Pics.")});
        QCOMPARE(c.File1->pattern(), QStringLiteral("*.Ico;*.Cur;*.Bmp;*.Dib;*.Emf;*.Wmf"));
        QCOMPARE(viewerPart<PenControl>(*view).colour(), 0);
        QCOMPARE(viewerPart<PenControl>(*view).width(), qint16(3));
        QCOMPARE(tickedZooms(*view), QStringList());
        // No zoom chosen is a state of its own: the item is empty and nothing is ticked, while
        // Zoomval() reads 0 and the panel shows 100%.
        QCOMPARE(viewerPart<ZoomControl>(*view).zoomItem(), std::nullopt);
        QCOMPARE(view->Zoomval(), qint16(0));
        // The width is not in pixels: 256 pixels at 15 units each make 3840. The stored window
        // place in roundTrip follows the same ratio.
        QCOMPARE(viewerPart<ShownPicture>(*view).width(), 3840);
        QCOMPARE(viewPixel(*view, 10, 10), qRgb(255, 255, 255));
        QCOMPARE(panelText(*view, 1), QString());
        QCOMPARE(panelText(*view, 2), QStringLiteral("256 \u00d7 256"));
        QCOMPARE(panelText(*view, 3), QStringLiteral("100%"));
        QCOMPARE(panelText(*view, 4), QStringLiteral("000/Min"));
        QCOMPARE(view->windowTitle(), QStringLiteral("Pictavo"));
        // With no speed chosen the timer still has an interval, but it does not run and the panel
        // shows a rate of 000.
        QCOMPARE(c.SlideShow->interval(), 100);
        QVERIFY(!c.SlideShow->isActive());
        QVERIFY(!viewerPart<SlideShowControl>(*view).speedIndex().has_value());
        QCOMPARE(view->IconPath(), QStringLiteral("/"));
        QCOMPARE(viewerPart<FavouritesMenu>(*view).FavCount(), qint16(0));
        // These three fixed entries take indexes 0 to 2, so the first favourite is MnuFav[3] in
        // the tests below.
        QCOMPARE(favouriteMenuTexts(*view),
                 (QStringList{"&Add New Fav. Folder", "&Show Fav. Folders", "-"}));
    }

    // A stored file that is now a pipe or a device is passed over without waiting on it.
    void storedPipeOrDeviceIsPassedOver_data() {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("file");
        QTest::newRow("pipe") << m_pictures.filePath(QStringLiteral("pipe"))
                              << QStringLiteral("waiting.ico");
        // This device delivers bytes without end, so reading it to the end of the file would never
        // finish.
        QTest::newRow("device") << QStringLiteral("/dev") << QStringLiteral("zero");
    }
    // Getting past openViewer() is the main proof, since a load that waited on the pipe or read on
    // from the device would not return.
    void storedPipeOrDeviceIsPassedOver() {
        QFETCH(QString, dir);
        QFETCH(QString, file);
        store(schema::Dir, dir);
        store(schema::File, file);
        const auto view = openViewer();
        QCOMPARE(view->windowTitle(), QStringLiteral("Pictavo"));
    }

    void storedZoomPaintsTheStoredFile() {
        store(schema::Dir, m_pictures.path());
        store(schema::File, QStringLiteral("a.ico"));
        store(schema::ZoomVal, QStringLiteral("2"));
        const auto view = openViewer();
        QCOMPARE(tickedZooms(*view), QStringList{QStringLiteral("200%")});
        const QImage &image = viewImage(*view);
        // The last red pixel is 63 and the first white one is 64 in both directions, which fixes
        // the painted size at 64, or 32 doubled. Setting the alpha bits on the pixel read makes
        // the comparison one of colour alone.
        QCOMPARE(image.pixel(63, 63) | 0xFF000000u, QColor(Qt::red).rgb());
        QCOMPARE(image.pixel(64, 10) | 0xFF000000u, qRgb(255, 255, 255));
        QCOMPARE(image.pixel(10, 64) | 0xFF000000u, qRgb(255, 255, 255));
        QCOMPARE(panelText(*view, 2), QStringLiteral("64 \u00d7 64"));
        QCOMPARE(panelText(*view, 3), QStringLiteral("200%"));
        QCOMPARE(viewControls(*view).Dir1->path(), QDir::cleanPath(m_pictures.path()));
        // The stored file is painted without being selected in the list, and the title stays that
        // of a viewer with no file chosen.
        QCOMPARE(viewControls(*view).File1->listIndex(), -1);
        QCOMPARE(view->windowTitle(), QStringLiteral("Pictavo"));
    }

    void storedSpeedSetsTheTimerWithTheBarDimmed() {
        store(schema::Speed, QStringLiteral("5"));
        const auto view = openViewer();
        const ViewControls c = viewControls(*view);
        // The panel's rate follows from the interval: 60000 ms divided by 1700 ms is 35.3, shown
        // as 35.
        QCOMPARE(c.SlideShow->interval(), 1700);
        QCOMPARE(panelText(*view, 4), QStringLiteral("35/Min"));
        QCOMPARE(viewerPart<SlideShowControl>(*view).speedIndex(), std::optional<qint16>(5));
        QVERIFY(!c.SlideShow->isActive());
        // Index 5 is the stored speed and still lit, index 6 is the first unlit shape, so the two
        // together pin the end of the bar. The colours are the dark ones because the show is not
        // running.
        QCOMPARE(c.Shape1[0]->fillColor(), QColor(0, 0x80, 0));        // dark green
        QCOMPARE(c.Shape1[5]->fillColor(), QColor(0x80, 0x80, 0));     // dark yellow
        QCOMPARE(c.Shape1[6]->fillColor(), QColor(0x80, 0x80, 0x80));  // unlit, dimmed
    }

    void storedViewTypeTicksOnlyItsEntry() {
        store(schema::Dir, m_pictures.path());
        store(schema::ShowType, QStringLiteral("3"));
        const auto view = openViewer();
        QCOMPARE(tickedViewTypes(*view), QStringList{QStringLiteral("&Bitmap Files")});
        // The bitmap type lists b.bmp and c.dib and leaves out a.ico, the one file that the
        // position panel counts below.
        QCOMPARE(viewControls(*view).File1->entry(0), QStringLiteral("b.bmp"));
        QCOMPARE(viewControls(*view).File1->listCount(), 2);
        // The position panel counts the icons and cursors, as the first listing did.
        QCOMPARE(panelText(*view, 5), QStringLiteral("0/1"));
    }

    // Start-up fills both the folder list and the file list, and a folder with very many files
    // makes a second read costly. The counter supplies the contents, so no such files have to
    // exist.
    void startUpReadsTheStoredFolderOnce() {
        QTemporaryDir folder;
        QVERIFY(ageModificationTime(folder.path()));
        FolderReadCounter counter;
        QStringList names;
        // Even numbers become icons and odd ones bitmaps, so 100000 names hold 50000 of each.
        for (int i = 0; i < 100000; ++i)
            names.append(QStringLiteral("p%1.%2").arg(i).arg(i % 2 ? "bmp" : "ico"));
        // The folder list shows the subfolders of the same read, sorted as the files are.
        counter.pretend(folder.path(), names, {QStringLiteral("zeta"), QStringLiteral("Alpha")});
        store(schema::Dir, folder.path());
        const auto view = openViewer();
        QCOMPARE(counter.reads(folder.path()), 1);
        QCOMPARE(viewControls(*view).File1->listCount(), 100000);
        const FolderList &folders = *viewControls(*view).Dir1;
        QCOMPARE(folders.path(), QDir::cleanPath(folder.path()));
        // The subfolders were given as zeta, Alpha and must come out sorted. Counting from the end
        // keeps the check independent of the rows listed before them.
        QCOMPARE(folders.item(folders.count() - 2)->text(), QStringLiteral("Alpha"));
        QCOMPARE(folders.item(folders.count() - 1)->text(), QStringLiteral("zeta"));
        // The count shown is the one of the design pattern, icons and cursors only.
        QCOMPARE(panelText(*view, 5), QStringLiteral("0/50000"));
    }

    // The stored folder is never created. Both lists must fall back together, to the same folder
    // as on a first run.
    void goneFolderFallsBackToTheProgramFolder() {
        store(schema::Dir, m_pictures.filePath(QStringLiteral("gone")));
        store(schema::File, QStringLiteral("a.ico"));
        const auto view = openViewer();
        QCOMPARE(viewControls(*view).Dir1->path(), QCoreApplication::applicationDirPath());
        QCOMPARE(viewControls(*view).File1->path(), QCoreApplication::applicationDirPath());
    }

    void unusableValuesKeepTheDefaults_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Names each row after its key and value, so a failure report shows which pair was
        // accepted.
        const auto rows = [](const QString &key, std::initializer_list<const char *> values) {
            for (const char *value : values)
                QTest::addRow("%s %s", qPrintable(key), value) << key << QString::fromLatin1(value);
        };
        // The last value does not fit in 32 bits, so it must be refused rather than wrapped or cut
        // to some width.
        rows(schema::PenWidth, {"abc", "0", "-1", "11", "99999999999"});
        // 16777216 is 0x1000000, one above the largest 24-bit colour.
        rows(schema::PenColor, {"abc", "-1", "16777216", "1e99"});
        // "2x" must be refused as a whole; reading only its leading digit would give the valid
        // zoom 2, which is 200%.
        rows(schema::ZoomVal, {"abc", "-1", "6", "2x"});
        // Being a number is not enough: 1 and 5 are refused, while 3 is the bitmap type.
        rows(schema::ShowType, {"abc", "1", "5", "-1"});
        rows(schema::Speed, {"abc", "-1", "12"});
        // A place off every screen is pulled back rather than ignored (tst_common).
        rows(schema::Left, {"abc", "99999999999"});
    }
    // Checks all the defaults for every row, so a bad value under one key must not disturb the
    // settings of another either.
    void unusableValuesKeepTheDefaults() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        store(key, value);
        const auto view = openViewer();
        QCOMPARE(viewerPart<PenControl>(*view).width(), qint16(3));
        QCOMPARE(viewerPart<PenControl>(*view).colour(), 0);
        QCOMPARE(viewerPart<ZoomControl>(*view).zoomItem(), std::nullopt);
        QCOMPARE(tickedZooms(*view), QStringList());
        QCOMPARE(tickedViewTypes(*view), QStringList{QStringLiteral("&All Viewable Pics.")});
        QCOMPARE(viewerPart<ViewNavigation>(*view).showType(), ViewTypeItem::All);
        QVERIFY(!viewerPart<SlideShowControl>(*view).speedIndex().has_value());
        QCOMPARE(viewControls(*view).SlideShow->interval(), 100);
        QCOMPARE(view->pos(), QPoint(95, 113));
    }

    // Entries are read from Fav0 upwards until a number is missing. Fav3 is absent here, so Fav4
    // is not loaded.
    void favouritesBuildTheMenuAndAGapEndsIt() {
        store(QStringLiteral("Fav0"), QStringLiteral("/media/c/ICONS"), schema::Favourit);
        store(QStringLiteral("Fav1"), QStringLiteral("<->"), schema::Favourit);
        store(QStringLiteral("Fav2"), QStringLiteral("/media/d/WORK/TOOLBAR"), schema::Favourit);
        store(QStringLiteral("Fav4"), QStringLiteral("/after/the/gap"), schema::Favourit);
        const auto view = openViewer();
        // An entry shows the last part of its path with only the first letter in upper case, so
        // ICONS becomes Icons. The value "<->" becomes a separator.
        QCOMPARE(favouriteMenuTexts(*view),
                 (QStringList{"&Add New Fav. Folder", "&Show Fav. Folders", "-", "Icons", "-",
                              "Toolbar"}));
        // The separator counts as a favourite: Fav0 to Fav2 make three.
        QCOMPARE(viewerPart<FavouritesMenu>(*view).FavCount(), qint16(3));
        // Index 5 is Fav2 after the three fixed entries. The action's data keeps the full path in
        // its original case, which the shortened text has lost.
        QCOMPARE(viewMenus(*view).MnuFav[5]->data().toString(),
                 QStringLiteral("/media/d/WORK/TOOLBAR"));

        // Saving writes the list as loaded, so Fav4, which lay beyond the gap, is gone from the
        // store afterwards.
        view->SaveAllFav();
        QCOMPARE(stored(QStringLiteral("Fav1"), schema::Favourit), QStringLiteral("<->"));
        QCOMPARE(stored(QStringLiteral("Fav2"), schema::Favourit),
                 QStringLiteral("/media/d/WORK/TOOLBAR"));
        QCOMPARE(stored(QStringLiteral("Fav4"), schema::Favourit), QString());
    }

    // The two folders differ only in case, so this test needs a file system that tells such names
    // apart.
    void addingFavourites() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("my icons"));
        QDir(dir.path()).mkpath(QStringLiteral("My Icons"));
        const auto view = openViewer();
        viewControls(*view).Dir1->setPath(dir.filePath(QStringLiteral("my icons")));
        // The shortcut adds the current folder, so the trigger that follows meets a duplicate and
        // the count stays at 1.
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        viewMenus(*view).MnuFav[FavItem::AddFolder]->trigger();  // the same folder again: nothing
        QCOMPARE(viewerPart<FavouritesMenu>(*view).FavCount(), qint16(1));
        QCOMPARE(viewMenus(*view).MnuFav[3]->text(), QStringLiteral("My icons"));

        viewControls(*view).Dir1->setPath(dir.filePath(QStringLiteral("My Icons")));
        viewMenus(*view)
            .MnuFav[FavItem::AddFolder]
            ->trigger();  // differs only in case: a second entry
        QCOMPARE(viewerPart<FavouritesMenu>(*view).FavCount(), qint16(2));
        // Compares the path, since the shown text would be "My icons" for both entries.
        QCOMPARE(viewMenus(*view).MnuFav[4]->data().toString(),
                 QDir::cleanPath(dir.filePath(QStringLiteral("My Icons"))));

        // The root has no last path part to show, so its entry uses the path itself.
        viewControls(*view).Dir1->setPath(QStringLiteral("/"));
        viewMenus(*view).MnuFav[FavItem::AddFolder]->trigger();
        QCOMPARE(viewMenus(*view).MnuFav[5]->text(), QStringLiteral("/"));

        // Added entries reach the store when the viewer saves.
        QCOMPARE(stored(QStringLiteral("Fav0"), schema::Favourit), QString());
        view->SaveAll();
        QCOMPARE(stored(QStringLiteral("Fav1"), schema::Favourit),
                 QDir::cleanPath(dir.filePath(QStringLiteral("My Icons"))));
        QCOMPARE(stored(QStringLiteral("Fav2"), schema::Favourit), QStringLiteral("/"));

        // Restoring rebuilds the entries from the store, replacing the old ones.
        Reg().DelSection(schema::Favourit);
        // With the section deleted, restoring must empty the menu rather than add to it. The
        // current folder is still "/", and adding it again works, at the first index, only because
        // the old entry has gone.
        view->RestoreFav();
        QCOMPARE(viewerPart<FavouritesMenu>(*view).FavCount(), qint16(0));
        viewMenus(*view).MnuFav[FavItem::AddFolder]->trigger();
        QCOMPARE(viewMenus(*view).MnuFav[3]->text(), QStringLiteral("/"));
    }

    // Fav1 names a folder that is never created, so choosing it must report an error.
    void choosingAFavouriteOpensItsFolder() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Keep"));
        store(QStringLiteral("Fav0"), m_pictures.path(), schema::Favourit);
        store(QStringLiteral("Fav1"), dir.filePath(QStringLiteral("Deleted")), schema::Favourit);
        const auto view = openViewer();
        viewMenus(*view).MnuFav[3]->trigger();
        QCOMPARE(viewControls(*view).Dir1->path(), QDir::cleanPath(m_pictures.path()));
        // The three files made in initTestCase(); the pipe in its subfolder is not counted.
        QCOMPARE(viewControls(*view).File1->listCount(), 3);

        QString title, text;
        // Has to be arranged before the trigger: the message box opens and must be answered while
        // trigger() is still running. The casts are unchecked and rely on the modal widget being a
        // QMessageBox.
        whenModalShown([&](QWidget &box) {
            title = box.windowTitle();
            text = static_cast<QMessageBox &>(box).text();
            static_cast<QMessageBox &>(box).button(QMessageBox::Ok)->click();
        });
        viewMenus(*view).MnuFav[4]->trigger();
        QCOMPARE(title, QStringLiteral("Error"));
        QCOMPARE(text, QStringLiteral("Directory not found"));
        // A failed choice leaves the viewer in the folder it was showing.
        QCOMPARE(viewControls(*view).Dir1->path(), QDir::cleanPath(m_pictures.path()));
    }

    void showFavFoldersTicks() {
        const auto view = openViewer();
        QAction *show = viewMenus(*view).MnuFav[FavItem::ShowFolders];
        show->trigger();
        QVERIFY(show->isChecked());
        show->trigger();
        QVERIFY(!show->isChecked());
    }

    // Changes settings through the viewer's own controls, closes it, checks the stored texts, then
    // loads it again and checks that they come back.
    void roundTrip() {
        QTemporaryDir dir;
        {
            const auto view = openViewer();
            view->setIconPath(m_pictures.path());
            // The view type must be set before the list index, because the index counts within the
            // filtered list: with b.bmp and c.dib shown, 1 is c.dib.
            viewMenus(*view).MnuFile1[ViewTypeItem::Bitmaps]->trigger();
            viewControls(*view).File1->setListIndex(1);
            viewMenus(*view).MnuZoom[4]->trigger();
            viewerPart<PenControl>(*view).setColour(0x0000FF);
            viewerPart<PenControl>(*view).setWidthValue(7);
            viewMenus(*view).MnuFav[FavItem::AddFolder]->trigger();
            // Places are the client area's: the frame is the window manager's.
            view->setGeometry(QRect(QPoint(120, 140), view->size()));
            view->close();  // the viewer's close saves everything
        }
        QCOMPARE(stored(schema::Dir), QDir::cleanPath(m_pictures.path()));
        QCOMPARE(stored(schema::File), QStringLiteral("c.dib"));
        QCOMPARE(stored(schema::ShowType), QStringLiteral("3"));
        QCOMPARE(stored(schema::ZoomVal), QStringLiteral("4"));
        // Colours are stored in decimal, so 0x0000FF is kept as 255.
        QCOMPARE(stored(schema::PenColor), QStringLiteral("255"));
        QCOMPARE(stored(schema::PenWidth), QStringLiteral("7"));
        // No speed was chosen, so none is written; the next run then finds the key absent, as a
        // first run does.
        QCOMPARE(stored(schema::Speed), QString());
        // Places are stored at 15 units to the pixel: 120 becomes 1800 here, and 140 becomes 2100
        // for the top.
        QCOMPARE(stored(schema::Left), QStringLiteral("1800"));
        QCOMPARE(stored(schema::Top), QStringLiteral("2100"));

        const auto again = openViewer();
        QCOMPARE(again->geometry().topLeft(), QPoint(120, 140));
        QCOMPARE(viewControls(*again).Dir1->path(), QDir::cleanPath(m_pictures.path()));
        QCOMPARE(tickedViewTypes(*again), QStringList{QStringLiteral("&Bitmap Files")});
        QCOMPARE(tickedZooms(*again), QStringList{QStringLiteral("400%")});
        QCOMPARE(viewerPart<PenControl>(*again).colour(), 0x0000FF);
        QCOMPARE(viewerPart<PenControl>(*again).width(), qint16(7));
        // The path is put together again from the folder and file name, which are stored under
        // separate keys.
        QCOMPARE(again->IconPath(), m_pictures.filePath(QStringLiteral("c.dib")));
        QCOMPARE(viewerPart<FavouritesMenu>(*again).FavCount(), qint16(1));
        QCOMPARE(panelText(*again, 2), QStringLiteral("128 \u00d7 128"));
    }

    // Saves many separate values, 200 favourites among them, and expects one write of the file for
    // all of them instead of one for each key.
    void closingWritesTheFileOnce() {
        QStringList favourites;
        for (int k = 0; k < 200; ++k)
            favourites << m_pictures.path() + QStringLiteral("/%1").arg(k);
        QVERIFY(writeNumberedList(Reg(), schema::Favourit, QStringLiteral("Fav"), favourites));
        const auto view = openViewer();
        viewerPart<PenControl>(*view).setWidthValue(9);
        // Lets pending events run before the count is taken, so work left over from loading is not
        // charged to the close.
        QCoreApplication::processEvents();
        const int before = m_disk.calls(FileStep::Rename);

        QVERIFY(view->close());
        // Each write of the file is counted by its rename. The count is compared again after more
        // events have run, to show that no delayed second write follows.
        QCOMPARE(m_disk.calls(FileStep::Rename), before + 1);
        QCoreApplication::processEvents();
        QCOMPARE(m_disk.calls(FileStep::Rename), before + 1);
        // A separate store object reads the file itself, so the values cannot come from what
        // m_store holds in memory.
        IniSettingsStore file;  // what the next run reads
        QCOMPARE(file.read(schema::Application, schema::StartUp, schema::PenWidth),
                 QStringLiteral("9"));
        QCOMPARE(file.read(schema::Application, schema::Favourit, QStringLiteral("Fav199")),
                 favourites.last());
    }

    // A save that fails must neither keep the window open nor damage the settings already in the
    // file.
    void closingWithAnUnwritableStoreStillEnds() {
        store(schema::PenWidth, QStringLiteral("5"));
        // The file must exist with known content before its folder is locked, so the pending
        // change is written out now.
        QVERIFY(m_store->flush());
        const QString folder =
            QFileInfo(IniSettingsStore::filePath(schema::Application)).absolutePath();
        QFile file(IniSettingsStore::filePath(schema::Application));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // An immutable folder refuses the new file the store writes, even to root.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0)
            QSKIP("this file system cannot make a folder immutable");
        // The guard also runs when a check below fails and returns early. If the folder stayed
        // immutable, later tests could not remove or write the settings file. It is created after
        // the skip, so it undoes only a lock that succeeded.
        const auto unlock = qScopeGuard([&] {
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
        });

        const auto view = openViewer();
        viewerPart<PenControl>(*view).setWidthValue(9);
        QVERIFY(view->close());
        QVERIFY(!view->isVisible());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old bytes must be intact: width 5 is still stored, and the 9 set before closing is
        // lost.
        QCOMPARE(file.readAll(), before);
    }
};

// Supplies main(), which creates the application object and runs the private slots. The generated
// file is included afterwards because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestViewSettings)
#include "tst_viewsettings.moc"
