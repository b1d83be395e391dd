// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <unistd.h>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "support/encoders.h"
#include "support/folderreads.h"

using namespace pictavo;

class TestLists : public QObject {
    Q_OBJECT

    static void touch(const QString &path) { QVERIFY(testsupport::writeFile(path, "x")); }

private slots:
    void fileListMatchesPatternsWithoutCase() {
        QTemporaryDir dir;
        for (const char *name : {"b.ICO", "a.ico", "C.Cur", "d.bmp", ".hidden.ico", "e.ico.txt"})
            touch(dir.filePath(QString::fromLatin1(name)));
        QDir(dir.path()).mkdir(QStringLiteral("folder.ico"));
        QCOMPARE(listMatchingFiles(dir.path(), QStringLiteral("*.Ico;*.Cur")),
                 (QStringList{"a.ico", "b.ICO", "C.Cur"}));
        QCOMPARE(listMatchingFiles(dir.path(), QStringLiteral("*.bmp")), QStringList{"d.bmp"});
        QCOMPARE(listMatchingFiles(dir.path(), QStringLiteral("?.ICO;d*")),
                 (QStringList{"a.ico", "b.ICO", "d.bmp"}));
        QCOMPARE(listMatchingFiles(dir.path(), QString()), QStringList());
        QCOMPARE(listMatchingFiles(dir.path() + QStringLiteral("/gone"), QStringLiteral("*")),
                 QStringList());
    }

    // Names and patterns beyond ASCII list as their text does: letters of other scripts fold
    // to ASCII ones (the Kelvin sign to k, the long s to s), and bytes that are no UTF-8 show
    // as replacement characters. The count agrees with the list.
    void fileListMatchesNamesBeyondAsciiAsText_data() {
        QTest::addColumn<QList<QByteArray>>("names");  // as the file system holds them
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("accented name, ASCII suffix")
            << QList<QByteArray>{"\xc3\x84pfel.ICO", "b.ico", "c.txt"} << QStringLiteral("*.ico")
            << QStringList{"b.ico", QStringLiteral("\u00c4pfel.ICO")};
        QTest::newRow("Kelvin sign in the pattern")
            << QList<QByteArray>{"a.k", "b.K", "c.x"} << QStringLiteral("*.\u212a")
            << QStringList{"a.k", "b.K"};
        QTest::newRow("long s in the name")
            << QList<QByteArray>{"a.\xc5\xbf", "b.s", "c.x"} << QStringLiteral("*.S;*.x")
            << QStringList{QStringLiteral("a.\u017f"), "b.s", "c.x"};
        QTest::newRow("bytes that are no UTF-8")
            << QList<QByteArray>{"\xff\xfe.ico", "a.ico"} << QStringLiteral("*.Ico")
            << QStringList{"a.ico", QStringLiteral("\ufffd\ufffd.ico")};
    }
    void fileListMatchesNamesBeyondAsciiAsText() {
        QFETCH(QList<QByteArray>, names);
        QFETCH(QString, pattern);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        QList<QByteArray> made;
        // QTemporaryDir cannot remove a name that is no UTF-8.
        const auto removeMade = qScopeGuard([&made] {
            for (const QByteArray &path : std::as_const(made)) ::unlink(path.constData());
        });
        for (const QByteArray &name : names) {
            const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
            const int file = ::creat(path.constData(), 0600);
            QVERIFY2(file >= 0, path.constData());
            ::close(file);
            made.append(path);
        }
        FileList list;
        list.setPattern(pattern);
        list.setPath(dir.path());
        QStringList shown;
        for (int i = 0; i < list.listCount(); ++i) shown.append(list.entry(i));
        QCOMPARE(shown, listed);
        QCOMPARE(countMatchingFiles(dir.path(), pattern), listed.size());
    }

    void fileListReadsTheFolderOnlyWhenItMust() {
        QTemporaryDir dir;
        for (const char *name : {"a.ico", "b.ico", "c.bmp"})
            touch(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(testsupport::ageModificationTime(dir.path()));
        testsupport::FolderReadCounter counter;
        FileList list;
        list.setPath(dir.path());  // the empty pattern matches nothing
        QCOMPARE(list.listCount(), 0);
        QCOMPARE(listMatchingFiles(dir.path(), QStringLiteral(" ; ")), QStringList());
        QCOMPARE(counter.totalReads(), 0);

        list.setPattern(QStringLiteral("*.ico"));
        QCOMPARE(counter.reads(dir.path()), 1);
        list.setListIndex(1);
        list.setPath(dir.path());  // the same path: nothing changes
        list.setPattern(QStringLiteral("*.ico"));
        QCOMPARE(list.selectedName(), QStringLiteral("b.ico"));
        // Another pattern on the unchanged folder filters what was read.
        list.setPattern(QStringLiteral("*.bmp"));
        QCOMPARE(list.entry(0), QStringLiteral("c.bmp"));
        QCOMPARE(list.listIndex(), -1);
        QCOMPARE(counter.reads(dir.path()), 1);

        // A file added since is found: the folder has changed.
        touch(dir.filePath(QStringLiteral("d.bmp")));
        list.setPattern(QStringLiteral("*.BMP"));
        QCOMPARE(counter.reads(dir.path()), 2);
        QCOMPARE(list.listCount(), 2);
    }

    void fileListSelectionRaisesClickOnce() {
        QTemporaryDir dir;
        for (const char *name : {"a.ico", "b.ico", "c.ico"})
            touch(dir.filePath(QString::fromLatin1(name)));
        FileList list;
        list.setPattern(QStringLiteral("*.ico"));
        QSignalSpy clicks(&list, &FileList::clicked);
        list.setPath(dir.path());
        QCOMPARE(list.listIndex(), -1);
        QCOMPARE(clicks.count(), 0);  // setting the path raises nothing

        list.setListIndex(1);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.last().at(0).toInt(), 1);
        list.setListIndex(1);  // the same entry: nothing
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(list.selectedName(), QStringLiteral("b.ico"));
    }

    void fileListArrowKeysCountAsClicks() {
        QTemporaryDir dir;
        for (const char *name : {"a.ico", "b.ico", "c.ico"})
            touch(dir.filePath(QString::fromLatin1(name)));
        FileList list;
        list.setPattern(QStringLiteral("*.ico"));
        list.setPath(dir.path());
        list.resize(150, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setListIndex(0);
        QSignalSpy clicks(&list, &FileList::clicked);
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(list.listIndex(), 1);

        const QRect third = list.visualRect(list.model()->index(2, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(list.selectedName(), QStringLiteral("c.ico"));
    }

    void folderListOpensOnDoubleClickOrEnterOnly() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Alpha"));
        QDir(dir.path()).mkpath(QStringLiteral("beta"));
        FolderList list;
        list.resize(200, 300);
        QSignalSpy changes(&list, &FolderList::pathChanged);
        QVERIFY(list.setPath(dir.path()));
        QCOMPARE(changes.count(), 1);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        // The chain from the root down to the open folder, then its subfolders.
        const int chain = int(QDir::cleanPath(dir.path()).count(u'/')) + 1;
        QCOMPARE(list.count(), chain + 2);
        QCOMPARE(list.item(chain)->text().trimmed(), QStringLiteral("Alpha"));

        const QRect alpha = list.visualItemRect(list.item(chain));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, alpha.center());
        QCOMPARE(changes.count(), 1);  // a single click only highlights
        QCOMPARE(list.path(), QDir::cleanPath(dir.path()));

        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, alpha.center());
        QCOMPARE(changes.count(), 2);
        QCOMPARE(list.path(), QDir::cleanPath(dir.filePath(QStringLiteral("Alpha"))));

        list.setCurrentRow(chain - 1);  // Alpha's parent, one row above it in the chain
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.path(), QDir::cleanPath(dir.path()));
    }

    // Tab into the list, or activate its window: the item view makes a row current, which
    // must neither raise the click nor count as the chosen file.
    void focusArrivingInFileListChoosesNothing_data() {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::newRow("tab") << Qt::TabFocusReason;
        QTest::newRow("window activated") << Qt::ActiveWindowFocusReason;
    }
    void focusArrivingInFileListChoosesNothing() {
        QFETCH(Qt::FocusReason, reason);
        QTemporaryDir dir;
        for (const char *name : {"a.ico", "b.ico"}) touch(dir.filePath(QString::fromLatin1(name)));
        QWidget window;
        auto *before = new QLineEdit(&window);
        auto *list = new FileList(&window);
        auto *column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(list);
        list->setPattern(QStringLiteral("*.ico"));
        list->setPath(dir.path());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QSignalSpy clicks(list, &FileList::clicked);

        if (reason == Qt::TabFocusReason) {
            QTest::keyClick(before, Qt::Key_Tab);
        } else {
            list->setFocus(reason);
        }
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(list->listIndex(), -1);
        QCOMPARE(list->selectedName(), QString());

        // The first arrow key or a click on the first row then chooses it.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(list->selectedName(), QStringLiteral("a.ico"));
    }

    void fileListClickOnRowMadeCurrentByFocusChoosesIt() {
        QTemporaryDir dir;
        for (const char *name : {"a.ico", "b.ico"}) touch(dir.filePath(QString::fromLatin1(name)));
        FileList list;
        list.setPattern(QStringLiteral("*.ico"));
        list.setPath(dir.path());
        list.resize(150, 200);
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        list.setFocus(Qt::TabFocusReason);
        QSignalSpy clicks(&list, &FileList::clicked);
        const QRect first = list.visualRect(list.model()->index(0, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(list.listIndex(), 0);
    }

    // Entries carry the bare folder name; the chain's indent is drawn.
    void folderListEntriesAreBareNamesFoundByTyping() {
        QTemporaryDir dir;
        for (const char *name : {"alpha", "more", "zeta"})
            QVERIFY(QDir(dir.path()).mkpath(QString::fromLatin1(name)));
        FolderList list;
        list.resize(200, 300);
        QVERIFY(list.setPath(dir.path()));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const int chain = int(QDir::cleanPath(dir.path()).count(u'/')) + 1;
        QCOMPARE(list.item(chain - 1)->text(), QFileInfo(dir.path()).fileName());
        QCOMPARE(list.item(chain + 1)->text(), QStringLiteral("more"));

        QTest::keyClicks(&list, QStringLiteral("mo"));
        QCOMPARE(list.currentRow(), chain + 1);

        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(&list);
        QVERIFY(access);
        QStringList names;
        for (int i = 0; i < access->childCount(); ++i)
            names.append(access->child(i)->text(QAccessible::Name));
        QVERIFY2(names.contains(QStringLiteral("more")), qPrintable(names.join(u'|')));
        for (const QString &name : std::as_const(names)) QVERIFY(!name.startsWith(u' '));
    }

    // Stepping down a long list, what is on screen is always what a fresh paint shows: the
    // scroll bar skips repaints only while its slider stays on the same pixels, and repaints
    // only around the slider while it moves within the groove; in both styles.
    void fileListOnScreenMatchesAFreshPaintWhileStepping_data() {
        QTest::addColumn<QString>("styleName");
        for (const char *style : {"fusion", "windows"}) QTest::newRow(style) << style;
    }
    void fileListOnScreenMatchesAFreshPaintWhileStepping() {
        QFETCH(QString, styleName);
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        QVERIFY(style);
        QTemporaryDir dir;
        testsupport::FolderReadCounter counter;
        QStringList names;
        for (int i = 0; i < 600; ++i)
            names.append(QStringLiteral("p%1.ico").arg(i, 3, 10, QChar(u'0')));
        counter.pretend(dir.path(), names);
        FileList list;
        list.setPattern(QStringLiteral("*.ico"));
        list.setPath(dir.path());
        list.setStyle(style.get());
        for (QWidget *child : list.findChildren<QWidget *>()) child->setStyle(style.get());
        list.resize(150, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const auto picture = [](const QPixmap &pixmap) {
            return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        };
        QList<int> indexes = {0, 1, 2, 3, 10, 11};
        for (int index = 290; index <= 310; ++index) indexes.append(index);  // the slider moves
        indexes.append({598, 599, 0});
        for (const int index : std::as_const(indexes)) {
            list.setListIndex(index);
            QCoreApplication::processEvents();
            const QImage onScreen = picture(list.screen()->grabWindow(list.winId()));
            QCOMPARE(onScreen.size(), list.size());
            QVERIFY2(onScreen == picture(list.grab()), qPrintable(QString::number(index)));
        }
    }

    // One read of a folder feeds both lists: the folder list takes its subfolders (links to
    // folders too, hidden ones not), the file list its files.
    void folderAndFileListShareOneRead() {
        QTemporaryDir dir;
        const QDir root(dir.path());
        for (const char *name : {"beta", "Alpha", ".hidden"})
            QVERIFY(root.mkpath(QString::fromLatin1(name)));
        for (const char *name : {"b.ico", "A.ico"}) touch(root.filePath(QString::fromLatin1(name)));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("beta")),
                            root.filePath(QStringLiteral("linked"))));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("b.ico")),
                            root.filePath(QStringLiteral("c.ico"))));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("gone")),
                            root.filePath(QStringLiteral("d.ico"))));
        QVERIFY(testsupport::ageModificationTime(dir.path()));
        testsupport::FolderReadCounter counter;
        FolderList folders;
        FileList files;
        files.setPattern(QStringLiteral("*"));
        QVERIFY(folders.setPath(dir.path()));
        files.setPath(folders.path());
        QCOMPARE(counter.reads(dir.path()), 1);
        const int chain = int(QDir::cleanPath(dir.path()).count(u'/')) + 1;
        QStringList subfolders;
        for (int row = chain; row < folders.count(); ++row)
            subfolders.append(folders.item(row)->text());
        QCOMPARE(subfolders, (QStringList{"Alpha", "beta", "linked"}));
        QStringList names;
        for (int row = 0; row < files.listCount(); ++row) names.append(files.entry(row));
        QCOMPARE(names, (QStringList{"A.ico", "b.ico", "c.ico"}));
    }

    // Each volume keeps the last folder opened on it; choosing the drive goes back there.
    void driveChangeOpensTheVolumesLastFolder() {
        QTemporaryDir onRoot;
        QTemporaryDir onOther(QStringLiteral("/dev/shm/pictavo-XXXXXX"));
        if (!onOther.isValid() ||
            DriveList::driveOf(onOther.path()) == DriveList::driveOf(onRoot.path()))
            QSKIP("needs a second writable volume at /dev/shm");
        const QString deep = QDir(onOther.path()).filePath(QStringLiteral("deep"));
        QVERIFY(QDir().mkpath(deep));
        const QString otherRoot = DriveList::driveOf(deep);

        const QString root = DriveList::driveOf(onRoot.path());
        DriveList drives(nullptr, [&] { return QStringList{root, otherRoot}; });
        FolderList folders;
        connect(&drives, &DriveList::driveChanged, &folders,
                [&] { folders.setPath(drives.currentFolder()); });
        QVERIFY(folders.setPath(deep));
        QVERIFY(folders.setPath(onRoot.path()));
        drives.setDrive(onRoot.path());
        QCOMPARE(folders.path(), QDir::cleanPath(onRoot.path()));

        drives.setCurrentIndex(drives.findData(otherRoot));  // as the user picks it
        QCOMPARE(drives.drive(), otherRoot);
        QCOMPARE(folders.path(), QDir::cleanPath(deep));
        QCOMPARE(driveFolder(QStringLiteral("/no/such/volume")), QStringLiteral("/no/such/volume"));
    }

    // A screen reader reads what the drive list is for, and the drive as its value.
    void driveListIsNamedByItsPurpose() {
        DriveList drives(nullptr, [] { return QStringList{QStringLiteral("/")}; });
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&drives);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Drives"));
        QCOMPARE(face->text(QAccessible::Value), drives.currentText());
        QVERIFY(!drives.currentText().isEmpty());
    }

    void folderListRefusesWhatIsNoFolder() {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("file.ico")));
        FolderList list;
        QVERIFY(list.setPath(dir.path()));
        QSignalSpy changes(&list, &FolderList::pathChanged);
        QVERIFY(!list.setPath(dir.filePath(QStringLiteral("file.ico"))));
        QVERIFY(!list.setPath(dir.filePath(QStringLiteral("gone"))));
        QVERIFY(!list.setPath(QString()));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(list.path(), QDir::cleanPath(dir.path()));
    }
};

QTEST_MAIN(TestLists)
#include "tst_lists.moc"
