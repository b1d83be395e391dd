// SPDX-License-Identifier: MIT
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "app/forms.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "favourites/frmnewfav.h"
#include "favourites/frmorgfav.h"
#include "settings/creg.h"
#include "settings/numberedlist.h"
#include "settings/schema.h"
#include "support/directorydialog.h"
#include "support/encoders.h"
#include "support/faultyfiles.h"
#include "support/guitest.h"
#include "support/viewerparts.h"
#include "support/viewersession.h"
#include "viewer/companions.h"
#include "viewer/favouritesmenu.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// Drives the favourites organizer through a live viewer window and compares three things after an
// action: the keys Fav0, Fav1 and so on in the store, the rows of the organizer's list, and the
// viewer's favourites menu. The helpers at the top turn these three into plain values that
// QCOMPARE can print. The organizer reads the store when it is loaded, so a test stores its
// favourites before opening it; the viewer's own menu follows a direct store write after
// RestoreFav(). Clicks and keys go to the real widgets, and a handler for a modal dialog is set up
// before the click that opens it.
struct Row {
    QString text, path;
    int picture;
    bool operator==(const Row &) const = default;
};

// QCOMPARE finds this overload through the argument type and frees the result with delete[], which
// is why qstrdup allocates it. A failed comparison then prints rows such as "Icons | /tmp/x/ICONS
// | 2".
char *toString(const Row &row) {
    return qstrdup(
        QStringLiteral("%1 | %2 | %3").arg(row.text, row.path).arg(row.picture).toUtf8());
}

// Takes a copy of the list in display order, so a result stays valid after the organizer rebuilds
// its items. The picture number is read from the item's data because an icon cannot be compared by
// value.
QList<Row> rows(const FrmOrgFav &organizer) {
    QList<Row> result;
    for (int i = 0; i < organizer.ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem &item = *organizer.ListView1->topLevelItem(i);
        // A row without its picture shows as picture -1.
        const int picture =
            item.icon(0).isNull() ? -1 : item.data(0, FrmOrgFav::PictureRole).toInt();
        result.append({item.text(0), item.text(1), picture});
    }
    return result;
}

// Reads a fixed six keys and then drops the empty ones at the end: with Fav0 and Fav1 stored, six
// values are read and two are returned. An empty key between two filled ones is kept, so a gap in
// the numbering shows up in the comparison. Favourites from Fav6 on are not seen here, so the test
// with 200 entries uses readNumberedList() instead. Reg() is left on the Favourit section.
QStringList storedFavourites() {
    QStringList values;
    Reg().setSection(schema::Favourit);
    for (int k = 0; k < 6; ++k) values.append(Reg().GetKey(QStringLiteral("Fav%1").arg(k)));
    while (!values.isEmpty() && values.last().isEmpty()) values.removeLast();
    return values;
}

// Writes just the keys it is given and leaves higher numbers as they are. Neither the viewer's
// menu nor an organizer that is already loaded is told about the change. QVERIFY returns from this
// helper on failure, not from the calling test.
void storeFavourites(const QStringList &values) {
    Reg().setSection(schema::Favourit);
    for (int k = 0; k < values.size(); ++k)
        QVERIFY(Reg().SaveKey(QStringLiteral("Fav%1").arg(k), values[k]));
}

// Lists the actions the menu holds whether or not they would be drawn, so it needs no open menu.
// Use shownMenu() where the folding of separators matters.
QStringList menuTexts(FrmView &view) {
    QStringList texts;
    for (const QAction *item : viewMenus(view).favouritMenu->actions())
        texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

// What the open menu shows, line by line: a separator folded away by the menu is missing.
QStringList shownMenu(FrmView &view) {
    // Action rectangles are computed when the menu is laid out, so it is opened and waited for
    // first. QMenu folds neighbouring and trailing separators by default, and a folded one gets an
    // empty rectangle. If the menu does not open, the sentence returned in place of the entries
    // makes the caller's comparison fail with a readable reason.
    QMenu &menu = *viewMenus(view).favouritMenu;
    menu.popup(view.mapToGlobal(QPoint(0, 0)));
    if (!QTest::qWaitForWindowExposed(&menu)) return {QStringLiteral("the menu did not open")};
    QStringList texts;
    for (QAction *item : menu.actions())
        if (!menu.actionGeometry(item).isEmpty())
            texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    menu.hide();
    return texts;
}

// The three fixed entries come before the favourites, so the first favourite is at index 3 of the
// result of menuTexts().
QStringList menuWith(const QStringList &entries) {
    return QStringList{"&Add New Fav. Folder", "&Show Fav. Folders", "-"} + entries;
}

// The index is the position in Toolbar1Buttons: 1 adds, 2 removes, 3 edits, 5 inserts a separator,
// 7 shows the folder, and 4 and 6 are the toolbar's own separators. Clicking the widget instead of
// triggering the action also checks that the button is there and reacts to the mouse.
void clickButton(FrmOrgFav &organizer, int index) {
    QWidget *button = organizer.Toolbar1->widgetForAction(organizer.Toolbar1Buttons[index]);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not to
// the tree widget itself. The row must exist and be scrolled into view. The final comparison
// catches a click that missed before the test goes on to use the selection.
void clickRow(FrmOrgFav &organizer, int row) {
    QTreeWidget &list = *organizer.ListView1;
    const QRect place = list.visualItemRect(list.topLevelItem(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place.center());
    QCOMPARE(list.currentItem(), list.topLevelItem(row));
}

bool enabled(FrmOrgFav &organizer, int index) {
    return organizer.Toolbar1Buttons[index]->isEnabled();
}

// An object without an accessible interface yields an empty string, so the caller's comparison
// fails instead of dereferencing null.
QString accessibleName(QObject *object) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

}  // namespace

// The viewer m_view and the session m_session come from the base class. The three folders differ
// in letter case on purpose of the checks: ICONS is expected to read "Icons" and tools "Tools" in
// the list and the menu, while the stored path keeps its spelling.
class TestFrmOrgFav : public ViewerSessionTest {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_icons, m_tools, m_work;

    // The menu item is a toggle, so this opens the organizer only while it is hidden or not
    // loaded; a second call on a visible one would hide it.
    FrmOrgFav &showOrganizer() {
        viewMenus(*m_view).MnuFav[1]->trigger();
        return forms::OrgFav();
    }

private slots:
    // Runs once, so the folders and pictures are shared by the tests below, which should leave
    // them as they are.
    void initTestCase() {
        const QDir root(m_dir.path());
        for (const char *name : {"ICONS", "tools", "Work"}) QVERIFY(root.mkpath(name));
        m_icons = QDir::cleanPath(root.filePath(QStringLiteral("ICONS")));
        m_tools = QDir::cleanPath(root.filePath(QStringLiteral("tools")));
        m_work = QDir::cleanPath(root.filePath(QStringLiteral("Work")));
        // b.ico is written before a.ico, so the test that expects a.ico as the first picture does
        // not pass through creation order.
        QVERIFY(writeFile(m_work + QStringLiteral("/b.ico"), solidIcon(Qt::red)));
        QVERIFY(writeFile(m_work + QStringLiteral("/a.ico"), solidIcon(Qt::blue)));
    }
    // Runs after each test function and data row. The base class has to end its session first;
    // after that the organizer must be unloaded, or its old list would carry over into the next
    // test.
    void cleanup() {
        ViewerSessionTest::cleanup();
        QVERIFY(!forms::orgFavLoaded());
    }

    void listsStoredFavouritesWithTheirPictures() {
        // One value of each kind: a folder shown by its last component, the separator mark "<->",
        // and the root, which has no last component and so is shown as its path. Folders carry
        // picture 2 and separators picture 1.
        storeFavourites({m_icons, QStringLiteral("<->"), QStringLiteral("/")});
        m_view->RestoreFav();
        FrmOrgFav &organizer = showOrganizer();
        QVERIFY(organizer.isVisible());
        QVERIFY(viewMenus(*m_view).MnuFav[1]->isChecked());
        QCOMPARE(organizer.windowTitle(), QStringLiteral("Favourit Folders"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&organizer)->role(), QAccessible::Window);
        QVERIFY(organizer.windowFlags() & Qt::WindowStaysOnTopHint);
        // The window type is a set of overlapping bits, and Qt::Tool shares one with a plain
        // window. Testing with & alone would therefore accept other types, so the masked value is
        // compared whole.
        QCOMPARE(organizer.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QCOMPARE(organizer.ListView1->headerItem()->text(0), QStringLiteral("Menu"));
        QCOMPARE(organizer.ListView1->headerItem()->text(1), QStringLiteral("Path"));
        QCOMPARE(rows(organizer), (QList<Row>{{"Icons", m_icons, 2},
                                              {"<Sparator Bar>", "<->", 1},
                                              {"/", "/", 2}}));  // as its menu entry reads

        // Nothing selected: only adding and inserting make sense.
        for (int index : {2, 3, 7}) QVERIFY(!enabled(organizer, index));
        clickRow(organizer, 0);
        for (int index : {2, 3, 7}) QVERIFY(enabled(organizer, index));
        // A separator has no folder to show, so button 7 goes off, while removing it remains
        // possible.
        clickRow(organizer, 1);
        QVERIFY(!enabled(organizer, 7));
        QVERIFY(enabled(organizer, 2));
    }

    void toolbarTooltipsAndNames() {
        FrmOrgFav &organizer = showOrganizer();
        const QMap<int, QString> tips = {{1, "Add New Favourite"},
                                         {2, "Remove Favourite Folder"},
                                         {3, "Edit Folder's Setting"},
                                         {5, "Insert A Sparator"},
                                         {7, "Show The Folder In Viewer"}};
        // The accessible name is checked on the button widget, not on the action, because that
        // widget is what a screen reader meets.
        for (auto tip = tips.begin(); tip != tips.end(); ++tip) {
            QAction *button = organizer.Toolbar1Buttons[tip.key()];
            QCOMPARE(button->toolTip(), tip.value());
            QVERIFY(!button->icon().isNull());
            QCOMPARE(accessibleName(organizer.Toolbar1->widgetForAction(button)), tip.value());
        }
        QVERIFY(organizer.Toolbar1Buttons[4]->isSeparator());
        QVERIFY(organizer.Toolbar1Buttons[6]->isSeparator());
    }

    // Goes through the table interface that assistive programs use, column 0 being the text and
    // column 1 the path. RestoreFav() is not called: the organizer reads the store itself on
    // loading.
    void rowsReadAsTheyShow() {
        storeFavourites({m_icons, QStringLiteral("<->")});
        FrmOrgFav &organizer = showOrganizer();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(organizer.ListView1);
        QVERIFY(list && list->tableInterface());
        QAccessibleTableInterface *table = list->tableInterface();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Icons"));
        QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), m_icons);
        QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("<Sparator Bar>"));
    }

    void insertIntoAnEmptyList() {
        FrmOrgFav &organizer = showOrganizer();
        // With nothing selected the separator goes to the end, here the first place. The menu then
        // holds two separators in a row, the fixed one and the new one, and both menu helpers must
        // report both.
        clickButton(organizer, 5);
        QCOMPARE(storedFavourites(), QStringList{"<->"});
        QCOMPARE(menuTexts(*m_view), menuWith({"-"}));
        QCOMPARE(shownMenu(*m_view), menuWith({"-"}));
        QCOMPARE(viewerPart<FavouritesMenu>(*m_view).FavCount(), qint16(1));
        // Appended at the end, its path empty until the list is next read.
        QCOMPARE(rows(organizer), (QList<Row>{{"<Sparator Bar>", "", 1}}));
        // The fresh row has an empty path where a loaded one has "<->"; the show button must stay
        // off for it too.
        clickRow(organizer, 0);
        QVERIFY(!enabled(organizer, 7));
    }

    // Every separator entry shows as a line, wherever it stands.
    void separatorEntriesShowAsLines_data() {
        // The rows put separators exactly where QMenu would fold them by default: next to another
        // separator and at the end of the menu.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("right after the fixed separator")
            << QStringList{"<->", m_icons} << menuWith({"-", "Icons"});
        QTest::newRow("at the end") << QStringList{m_icons, "<->"} << menuWith({"Icons", "-"});
        QTest::newRow("doubled") << QStringList{m_icons, "<->", "<->", m_work}
                                 << menuWith({"Icons", "-", "-", "Work"});
    }
    void separatorEntriesShowAsLines() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        storeFavourites(stored);
        m_view->RestoreFav();
        QCOMPARE(shownMenu(*m_view), shown);
    }

    // Delete removes the selected row, as the Remove button does.
    void deleteKeyRemovesTheSelectedFavourite() {
        storeFavourites({m_icons, m_tools});
        m_view->RestoreFav();
        FrmOrgFav &organizer = showOrganizer();
        // Qt matches shortcuts against the active window, so the organizer is activated before the
        // key is sent.
        organizer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&organizer));
        clickRow(organizer, 1);
        QTest::keyClick(organizer.ListView1, Qt::Key_Delete);
        QCOMPARE(storedFavourites(), QStringList{m_icons});
        QCOMPARE(menuTexts(*m_view), menuWith({"Icons"}));
    }

    void toolbarIsReachedWithTab() {
        storeFavourites({m_icons});
        FrmOrgFav &organizer = showOrganizer();
        organizer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&organizer));
        // Selecting a folder enables buttons 2, 3 and 7; Tab skips disabled widgets, so without
        // the click they could not be reached.
        clickRow(organizer, 0);
        // Button 7 has to come last, since the Space key below goes to whichever button the final
        // round left with the focus.
        for (int index : {1, 2, 3, 5, 7}) {
            QWidget *button = organizer.Toolbar1->widgetForAction(organizer.Toolbar1Buttons[index]);
            QVERIFY2(tabReaches(*button), qPrintable(organizer.Toolbar1Buttons[index]->toolTip()));
        }
        // Space presses the button with the focus: Show The Folder In Viewer.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(viewControls(*m_view).Dir1->path(), m_icons);
        QCOMPARE(unnamedOrEmptyButtons(organizer), QStringList());
    }

    // A long path is cut by its column; the row tells it whole.
    void rowsTellTheirFullPath() {
        const QString deep = m_work + QStringLiteral("/a folder with a rather long name/and more");
        storeFavourites({deep, QStringLiteral("<->")});
        FrmOrgFav &organizer = showOrganizer();
        const QTreeWidgetItem &row = *organizer.ListView1->topLevelItem(0);
        QCOMPARE(row.toolTip(0), deep);
        QCOMPARE(row.toolTip(1), deep);
        QCOMPARE(organizer.ListView1->topLevelItem(1)->toolTip(0), QString());
    }

    // The remaining two move down to Fav0 and Fav1. A leftover value in Fav2 would come back from
    // storedFavourites() as a third entry and fail the comparison.
    void removeTheFirstOfThree() {
        storeFavourites({m_icons, m_tools, m_work});
        m_view->RestoreFav();
        FrmOrgFav &organizer = showOrganizer();
        clickRow(organizer, 0);
        clickButton(organizer, 2);
        QCOMPARE(storedFavourites(), (QStringList{m_tools, m_work}));
        QCOMPARE(menuTexts(*m_view), menuWith({"Tools", "Work"}));
        QCOMPARE(rows(organizer).size(), 2);
    }

    // The organizer rewrites the whole list after each change; the file is written once.
    void oneActionOverManyFavouritesWritesOnce_data() {
        // The button column is an index for clickButton(); the stored column is the expected
        // count, starting from 200 favourites: 199 after a removal, 201 after an insertion.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("stored");
        QTest::newRow("remove") << 2 << 199;
        QTest::newRow("insert a separator") << 5 << 201;
    }
    void oneActionOverManyFavouritesWritesOnce() {
        QFETCH(int, button);
        QFETCH(int, stored);
        // No failure is set on this disk; it serves as a counter of file steps. Replacing the file
        // ends in one rename, so renames count complete writes.
        FaultyFileSystem disk;
        IniSettingsStore store{FileWriter(disk)};
        useStoreForReg(store);
        Reg().setTitle(schema::Application);
        // Puts the session's store back even when a check returns early. Locals are destroyed in
        // reverse order, so the guard runs while the temporary store still exists, and Reg() is
        // not left pointing at a dead object. The title is set again after each change of store.
        const auto back = qScopeGuard([&] {
            useStoreForReg(m_session->store());
            Reg().setTitle(schema::Application);
        });
        QStringList many;
        // These 200 subfolders are not created; entries are kept as stored without having to
        // exist.
        for (int k = 0; k < 200; ++k) many << m_icons + QStringLiteral("/%1").arg(k);
        QVERIFY(writeNumberedList(Reg(), schema::Favourit, QStringLiteral("Fav"), many));
        m_view->RestoreFav();
        FrmOrgFav &organizer = showOrganizer();
        clickRow(organizer, 0);
        // Lets a write that waits for the event loop finish before the count is taken, so it is
        // not charged to the click. The same call after the click brings out the write being
        // measured.
        QCoreApplication::processEvents();
        const int before = disk.calls(FileStep::Rename);

        clickButton(organizer, button);
        QCOMPARE(readNumberedList(Reg(), schema::Favourit, QStringLiteral("Fav")).size(), stored);
        QCoreApplication::processEvents();
        QCOMPARE(disk.calls(FileStep::Rename), before + 1);
        // A second store reads the file from disk, which shows that the last entry really got
        // there: Fav198 after the removal, Fav200 after the insertion.
        IniSettingsStore file;  // what a next run reads
        QCOMPARE(file.read(schema::Application, schema::Favourit,
                           QStringLiteral("Fav%1").arg(stored - 1)),
                 Reg().GetKey(QStringLiteral("Fav%1").arg(stored - 1)));
    }

    void editing_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("answer");  // empty: Cancel
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("a folder, OK") << 0 << m_work << QStringList{m_work, QStringLiteral("<->")};
        QTest::newRow("a folder, Cancel")
            << 0 << QString() << QStringList{m_icons, QStringLiteral("<->")};
    }
    void editing() {
        QFETCH(int, row);
        QFETCH(QString, answer);
        QFETCH(QStringList, stored);
        storeFavourites({m_icons, QStringLiteral("<->")});
        m_view->RestoreFav();
        FrmOrgFav &organizer = showOrganizer();
        clickRow(organizer, row);
        QString openedOn;
        // Must be set up before the click, because the dialog blocks inside clickButton() until it
        // is answered. Command1[0] is OK and Command1[1] is Cancel. The folder is noted before it
        // is changed, and checked after the dialog has closed.
        whenModalShown([&](QWidget &) {
            DirectoryWindow &w = *forms::NewFav().form();
            openedOn = w.Dir1->path();  // the row's folder is offered
            if (!answer.isEmpty()) w.Dir1->setPath(answer);
            QTest::mouseClick(w.Command1[answer.isEmpty() ? 1 : 0], Qt::LeftButton);
        });
        clickButton(organizer, 3);
        QCOMPARE(openedOn, m_icons);
        QCOMPARE(storedFavourites(), stored);
        QCOMPARE(rows(organizer).first().path, stored.first());
        // Index 3 is the first entry after the three fixed ones.
        QCOMPARE(menuTexts(*m_view).at(3), answer.isEmpty() ? "Icons" : "Work");
    }

    void editingASeparatorOpensNoDialog() {
        storeFavourites({m_icons, QStringLiteral("<->")});
        FrmOrgFav &organizer = showOrganizer();
        // Sets up two traces a dialog would disturb: a known DirPath and no window. If editing the
        // separator opened the dialog, window() would no longer be null.
        forms::NewFav().setDirPath(m_tools);
        delete forms::NewFav().window();
        clickRow(organizer, 1);
        clickButton(organizer, 3);  // a dialog opened here would wait for an answer
        QVERIFY(!forms::NewFav().window());
        QCOMPARE(forms::NewFav().DirPath(), m_tools);
        QCOMPARE(storedFavourites(), (QStringList{m_icons, "<->"}));
    }

    // Duplicates are kept: the second round confirms the dialog unchanged, and the list, store and
    // menu must then hold the folder twice.
    void addingTheSameFolderTwice() {
        FrmOrgFav &organizer = showOrganizer();
        answerDirectoryDialog(m_tools);
        clickButton(organizer, 1);
        QCOMPARE(forms::NewFav().DirPath(), m_tools);
        QString openedOn;
        whenModalShown([&](QWidget &) {
            DirectoryWindow &w = *forms::NewFav().form();
            openedOn = w.Dir1->path();  // the folder of its last use
            QTest::mouseClick(w.Command1[0], Qt::LeftButton);
        });
        clickButton(organizer, 1);
        QCOMPARE(openedOn, m_tools);
        QCOMPARE(rows(organizer), (QList<Row>{{"Tools", m_tools, 2}, {"Tools", m_tools, 2}}));
        QCOMPARE(storedFavourites(), (QStringList{m_tools, m_tools}));
        QCOMPARE(menuTexts(*m_view), menuWith({"Tools", "Tools"}));

        answerDirectoryDialog(QString());  // Cancel adds nothing
        clickButton(organizer, 1);
        QCOMPARE(rows(organizer).size(), 2);
        QCOMPARE(storedFavourites().size(), 2);
    }

    void showMovesTheViewer() {
        storeFavourites({m_work});
        FrmOrgFav &organizer = showOrganizer();
        clickRow(organizer, 0);
        clickButton(organizer, 7);
        QCOMPARE(viewControls(*m_view).Dir1->path(), m_work);
        QCOMPARE(viewControls(*m_view).File1->selectedName(), QStringLiteral("a.ico"));
        QCOMPARE(m_view->IconPath(), m_work + QStringLiteral("/a.ico"));  // its first picture
    }

    // The place is stored at fifteen units to the pixel. Left 3000 and Top 1500 open the window at
    // (200, 100), and moving it to (240, 60) stores 240 × 15 = 3600 and 60 × 15 = 900.
    void closingSavesThePlaceAndClearsTheTick() {
        Reg().setSection(schema::FavouritFolder);
        QVERIFY(Reg().SaveKey(schema::Top, QStringLiteral("1500")));
        QVERIFY(Reg().SaveKey(schema::Left, QStringLiteral("3000")));
        FrmOrgFav &organizer = showOrganizer();
        QCOMPARE(organizer.geometry().topLeft(), QPoint(200, 100));
        organizer.setGeometry(QRect(QPoint(240, 60), organizer.size()));
        QVERIFY(organizer.close());
        QVERIFY(!viewMenus(*m_view).MnuFav[1]->isChecked());
        QVERIFY(!forms::orgFavLoaded());
        // The current section of Reg() is shared state, so it is chosen again before reading.
        Reg().setSection(schema::FavouritFolder);
        QCOMPARE(Reg().GetKey(schema::Top), QStringLiteral("900"));
        QCOMPARE(Reg().GetKey(schema::Left), QStringLiteral("3600"));

        // Shown again, it is loaded afresh from the store.
        storeFavourites({m_icons});
        FrmOrgFav &again = showOrganizer();
        QCOMPARE(rows(again), (QList<Row>{{"Icons", m_icons, 2}}));
        QCOMPARE(again.geometry().topLeft(), QPoint(240, 60));
        QVERIFY(viewMenus(*m_view).MnuFav[1]->isChecked());
    }

    // Hiding differs from closing: the form stays loaded. The favourite is stored after loading,
    // so the list that is still empty on the second showing proves that showing again does not
    // reread the store.
    void menuItemShowsAndHides() {
        FrmOrgFav &organizer = showOrganizer();
        storeFavourites({m_icons});
        viewMenus(*m_view).MnuFav[1]->trigger();
        QVERIFY(!organizer.isVisible());
        QVERIFY(forms::orgFavLoaded());  // hidden, it keeps its list
        viewMenus(*m_view).MnuFav[1]->trigger();
        QVERIFY(organizer.isVisible());
        QVERIFY(rows(organizer).isEmpty());
    }

    // MnuFav[0] adds the viewer's current folder. With the organizer visible, the list and store
    // follow at once. With it hidden, FavCount() rises to 2 while its list and the store still
    // hold one entry.
    void menuAddRefreshesOnlyAVisibleOrganizer() {
        FrmOrgFav &organizer = showOrganizer();
        viewControls(*m_view).Dir1->setPath(m_tools);
        viewMenus(*m_view).MnuFav[0]->trigger();
        QCOMPARE(rows(organizer), (QList<Row>{{"Tools", m_tools, 2}}));
        QCOMPARE(storedFavourites(), QStringList{m_tools});

        viewMenus(*m_view).MnuFav[1]->trigger();  // hidden
        viewControls(*m_view).Dir1->setPath(m_work);
        viewMenus(*m_view).MnuFav[0]->trigger();
        QCOMPARE(rows(organizer).size(), 1);
        QCOMPARE(storedFavourites(), QStringList{m_tools});
        QCOMPARE(viewerPart<FavouritesMenu>(*m_view).FavCount(), qint16(2));
    }

    // The tick records the user's choice and the visibility follows it: minimising leaves the tick
    // alone, and restoring the viewer brings the organizer back if the tick is set.
    void minimiseHidesAndRestoreShowsWhenTicked() {
        FrmOrgFav &organizer = showOrganizer();
        m_view->showMinimized();
        QVERIFY(!organizer.isVisible());
        QVERIFY(viewMenus(*m_view).MnuFav[1]->isChecked());
        m_view->showNormal();
        QVERIFY(organizer.isVisible());

        viewMenus(*m_view).MnuFav[1]->trigger();
        m_view->showMinimized();
        m_view->showNormal();
        QVERIFY(!organizer.isVisible());
    }

    void startUpOpensItUnlessTurnedOff() {
        // The truth values themselves are the actual-size window's table; here, what follows.
        storeFavourites({m_icons});
        Reg().setSection(schema::StartUp);
        QVERIFY(Reg().SaveKey(schema::ShowFavorite, QStringLiteral("0")));
        // Called directly on the viewer's part, so both settings can be tried in one session. The
        // first call must load nothing, which leaves a clean start for the second.
        viewerPart<CompanionWindows>(*m_view).showOrganizerAtStartUp();
        QVERIFY(!viewMenus(*m_view).MnuFav[1]->isChecked());
        QVERIFY(!forms::orgFavLoaded());

        Reg().DelSection(schema::StartUp);  // a first run: missing counts as on
        viewerPart<CompanionWindows>(*m_view).showOrganizerAtStartUp();
        QVERIFY(viewMenus(*m_view).MnuFav[1]->isChecked());
        QVERIFY(forms::OrgFav().isVisible());
        QCOMPARE(rows(forms::OrgFav()).size(), 1);
        QVERIFY(m_view->isActiveWindow());  // the viewer keeps the keyboard
    }
};

// Supplies a main() with a QApplication, which widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrmOrgFav)
#include "tst_frmorgfav.moc"
