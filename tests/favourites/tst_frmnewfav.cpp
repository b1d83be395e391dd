// SPDX-License-Identifier: MIT
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/forms.h"
#include "common/folderscan.h"
#include "common/twips.h"
#include "controls/drivelist.h"
#include "controls/folderlist.h"
#include "favourites/frmnewfav.h"
#include "favourites/previewframe.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/hostilepictures.h"
#include "support/memoryuse.h"
#include "support/metafilewriter.h"
#include "support/pixelchecks.h"
#include "support/viewerpictures.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

const QList<QColor> FiveColours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

// Five icons of five colours, a bitmap, two cursors, a hidden icon, a subfolder whose name
// matches the pattern, and a file that is no picture.
void makeFolder(const QString &path) {
    for (int i = 0; i < FiveColours.size(); ++i)
        QVERIFY(writeFile(path + QStringLiteral("/icon%1.ico").arg(i), solidIcon(FiveColours[i])));
    QVERIFY(writeFile(path + QStringLiteral("/picture.bmp"), solidBitmap(Qt::cyan, 8, 8)));
    QVERIFY(writeFile(path + QStringLiteral("/a.cur"), solidIcon(Qt::black)));
    QVERIFY(writeFile(path + QStringLiteral("/B.CUR"), solidIcon(Qt::black)));
    QVERIFY(writeFile(path + QStringLiteral("/.hidden.ico"), solidIcon(Qt::black)));
    QVERIFY(QDir(path).mkpath(QStringLiteral("Small.ico")));
    QVERIFY(writeFile(path + QStringLiteral("/notes.txt"), "not a picture"));
}

QString accessibleName(QObject *object) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// What the box shows, as a user sees it on screen.
QColor centre(PreviewBox &box) {
    const QImage image = box.grab().toImage();
    return image.pixelColor(image.rect().center());
}

}  // namespace

class TestFrmNewFav : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;
    FrmNewFav *m_dialog = nullptr;

    DirectoryWindow &form() { return *m_dialog->form(); }
    QString count() { return form().Label1[1]->text(); }

    // The window shown modeless, active, so keys and focus behave as for a user.
    void showActive() {
        form().show();
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

    // The window active, its pattern box's text replaced by what the user types.
    QComboBox &typeInPatternBox(const QString &typed) {
        showActive();
        QComboBox &combo = *form().Combo1;
        combo.setFocus();
        [&] { QTRY_VERIFY(combo.hasFocus()); }();
        combo.lineEdit()->selectAll();
        QTest::keyClicks(&combo, typed);
        return combo;
    }

private slots:
    void initTestCase() {
        m_folder = QDir::cleanPath(m_dir.path());
        makeFolder(m_folder);
    }
    void init() {
        m_dialog = &forms::NewFav();
        m_dialog->setDirPath(QString());
        m_dialog->setPreview(false);
    }
    void cleanup() {
        if (QDialog *window = m_dialog->window()) delete window;
        QVERIFY(!QGuiApplication::overrideCursor());  // the busy pointer is always restored
    }

    void scanCountsOrdinaryMatchingFiles_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("count");
        QTest::newRow("icons, not the hidden one nor the folder") << "*.ico" << 5;
        QTest::newRow("any case") << "*.CuR" << 2;
        QTest::newRow("wildcards") << "icon?.*" << 5;
        QTest::newRow("everything") << "*" << 9;
        QTest::newRow("nothing matches") << "*.wmf" << 0;
        QTest::newRow("empty pattern") << "" << 0;
        QTest::newRow("no reaching outside") << "../*" << 0;
    }
    void scanCountsOrdinaryMatchingFiles() {
        QFETCH(QString, pattern);
        QFETCH(int, count);
        const FolderScan names = scanFolder(m_folder, pattern, true);
        QCOMPARE(names.count, count);
        QCOMPARE(names.names.size(), count);
        const FolderScan counted = scanFolder(m_folder, pattern, false);
        QCOMPARE(counted.count, count);
        QVERIFY(counted.names.isEmpty());
        QCOMPARE(scanFolder(m_folder + QStringLiteral("/gone"), pattern, true).count, 0);
    }

    void loadsNarrowTopMostAndCentred() {
        DirectoryWindow &w = *static_cast<DirectoryWindow *>(m_dialog->window());
        QCOMPARE(w.windowTitle(), QStringLiteral("Directory Dialog"));
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(w.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(!w.isVisible());
        QCOMPARE(w.size(), QSize(twipsToPixels(FrmNewFav::NarrowWidth), twipsToPixels(2730)));
        // Centred at the designed width, then grown to the right.
        const QRect screen = w.screen()->geometry();
        QCOMPARE(w.x(), screen.left() + (screen.width() - twipsToPixels(4125)) / 2);
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("*.ico"));
        QCOMPARE(w.Combo1->count(), 3);
        for (QPushButton *button : w.Command1)
            QVERIFY(!button->isDefault() && !button->autoDefault());
    }

    void fiveFilesPreviewedPageByPage() {
        m_dialog->setDirPath(m_folder);
        QCOMPARE(form().Dir1->path(), m_folder);
        QCOMPARE(count(), QStringLiteral("5"));
        // Preview off: counted, but nothing listed and the scroll bar left as designed.
        QVERIFY(form().Frame1->iList1().isEmpty());
        QCOMPARE(form().Frame1->VScroll1->maximum(), 10);

        QTest::mouseClick(form().Command1[2], Qt::LeftButton);
        QVERIFY(m_dialog->Preview());
        QCOMPARE(form().width(), twipsToPixels(FrmNewFav::WideWidth));
        QCOMPARE(form().Command1[2]->text(), QStringLiteral("&Preview >>"));
        QCOMPARE(count(), QStringLiteral("5"));
        const QStringList names = form().Frame1->iList1();
        QCOMPARE(names.size(), 5);
        QScrollBar &bar = *form().Frame1->VScroll1;
        QCOMPARE(bar.minimum(), 1);
        QCOMPARE(bar.maximum(), 2);
        QCOMPARE(bar.value(), 1);

        const auto &boxes = form().Frame1->Image1;
        const auto colourOf = [&](const QString &name) {
            return FiveColours[name.mid(4, 1).toInt()];
        };
        for (int i = 0; i < 16; ++i) {
            if (i < 5) {
                QCOMPARE(centre(*boxes[i]), colourOf(names[i]));
                QCOMPARE(boxes[i]->size(), QSize(32, 32));  // stretched to the box
                QCOMPARE(accessibleName(boxes[i]), names[i]);
                QCOMPARE(QAccessible::queryAccessibleInterface(boxes[i])->role(),
                         QAccessible::Graphic);
            } else {
                QVERIFY(boxes[i]->isEmpty());
            }
        }

        bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);  // one row down
        QCOMPARE(bar.value(), 2);
        QCOMPARE(centre(*boxes[0]), colourOf(names[4]));
        QCOMPARE(accessibleName(boxes[0]), names[4]);
        for (int i = 1; i < 16; ++i) QVERIFY(boxes[i]->isEmpty());

        // Turning it off narrows the window; the button keeps its caption.
        QTest::mouseClick(form().Command1[2], Qt::LeftButton);
        QVERIFY(!m_dialog->Preview());
        QCOMPARE(form().width(), twipsToPixels(FrmNewFav::NarrowWidth));
    }

    void scrollRangeFollowsTheCount_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("maximum");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("5") << 5 << 2;
        QTest::newRow("6: half to even") << 6 << 2;
        QTest::newRow("10: half to even") << 10 << 4;
        QTest::newRow("16") << 16 << 5;
        QTest::newRow("18") << 18 << 6;
    }
    void scrollRangeFollowsTheCount() {
        QFETCH(int, files);
        QFETCH(int, maximum);
        QTemporaryDir dir;
        for (int i = 0; i < files; ++i)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("f%1.ico").arg(i)), "not decoded"));
        m_dialog->setDirPath(dir.path());
        m_dialog->setPreview(true);
        QCOMPARE(count(), QString::number(files));
        QCOMPARE(form().Frame1->VScroll1->maximum(), maximum);
        // Files that are no pictures are counted and listed, and leave their boxes empty.
        QCOMPARE(form().Frame1->iList1().size(), files);
        QVERIFY(form().Frame1->Image1[0]->isEmpty());
        QCOMPARE(accessibleName(form().Frame1->Image1[0]),
                 files ? QStringLiteral("Unreadable: ") + form().Frame1->iList1().first()
                       : QStringLiteral("Empty"));
    }

    // A box whose file could not be read is marked, so it is not taken for the list's end.
    void anUnreadableFileIsMarked() {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("broken.ico")), "not a picture"));
        m_dialog->setDirPath(dir.path());
        m_dialog->setPreview(true);
        PreviewBox &marked = *form().Frame1->Image1[0];
        PreviewBox &empty = *form().Frame1->Image1[1];
        QCOMPARE(accessibleName(&marked), QStringLiteral("Unreadable: broken.ico"));
        QCOMPARE(marked.toolTip(), QStringLiteral("Unreadable: broken.ico"));
        QCOMPARE(accessibleName(&empty), QStringLiteral("Empty"));
        QCOMPARE(empty.toolTip(), QString());
        QVERIFY(marked.grab().toImage() != empty.grab().toImage());

        // Another pattern matches no file: the mark goes.
        form().Combo1->setEditText(QStringLiteral("*.bmp"));
        m_dialog->FileRefresh();
        QCOMPARE(accessibleName(&marked), QStringLiteral("Empty"));
        QCOMPARE(marked.grab().toImage(), empty.grab().toImage());
    }

    // The pattern is used as typed, never completed from the list.
    void patternIsUsedAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("counted");
        QTest::newRow("*") << "*"
                           << "9";
        QTest::newRow("*.b") << "*.b"
                             << "0";
    }
    void patternIsUsedAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, counted);
        m_dialog->setDirPath(m_folder);
        QComboBox &combo = typeInPatternBox(typed);
        QCOMPARE(combo.currentText(), typed);
        QTest::keyClick(&combo, Qt::Key_Tab);
        QTRY_VERIFY(!combo.hasFocus());
        QCOMPARE(combo.currentText(), typed);
        QCOMPARE(count(), counted);
    }

    // The preview's scroll bar is reached with Tab; PgUp, PgDn, Home and End page it.
    void previewPagesFromTheKeyboard() {
        QTemporaryDir dir;
        for (int i = 0; i < 40; ++i)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("i%1.ico").arg(i, 2, 10, QChar(u'0'))),
                              solidIcon(Qt::red)));
        m_dialog->setDirPath(dir.path());
        m_dialog->setPreview(true);
        showActive();
        QScrollBar &bar = *form().Frame1->VScroll1;
        QVERIFY(tabReaches(bar));
        const QStringList names = form().Frame1->iList1();
        const auto firstShown = [&] { return accessibleName(form().Frame1->Image1[0]); };
        QCOMPARE(bar.maximum(), 11);
        QTest::keyClick(&bar, Qt::Key_End);
        QCOMPARE(bar.value(), 11);
        QTest::keyClick(&bar, Qt::Key_PageUp);
        QCOMPARE(bar.value(), 6);
        QCOMPARE(firstShown(), names[20]);
        QTest::keyClick(&bar, Qt::Key_Home);
        QCOMPARE(bar.value(), 1);
        QTest::keyClick(&bar, Qt::Key_PageDown);
        QCOMPARE(bar.value(), 6);
        QCOMPARE(firstShown(), names[20]);
        QCOMPARE(unnamedOrEmptyButtons(form()), QStringList());
    }

    // A metafile too slow to paint at once shows its first part in its box, then the whole;
    // a page scrolled away before its pictures are finished stays empty.
    void slowMetafileShowsThePartThenTheWhole() {
        const TinyWindowShare share;
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a.emf")), halvesEmf(Qt::red, 2000)));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("b.emf")), halvesEmf(Qt::blue, 4000)));
        form().Combo1->setEditText(QStringLiteral("*.emf"));
        m_dialog->setDirPath(dir.path());
        m_dialog->setPreview(true);
        PreviewBox &first = *form().Frame1->Image1[0];
        PreviewBox &second = *form().Frame1->Image1[1];
        QCOMPARE(halvesIn(first.rendered(), Qt::red), QStringLiteral("L-"));
        QCOMPARE(halvesIn(second.rendered(), Qt::blue), QStringLiteral("L-"));
        form().Frame1->VScroll1->setValue(2);  // the next page: no files
        QVERIFY(first.rendered().isNull() && second.rendered().isNull());
        drainRenderers();
        QVERIFY(first.rendered().isNull() && second.rendered().isNull());

        form().Frame1->VScroll1->setValue(1);
        QTRY_COMPARE(halvesIn(first.rendered(), Qt::red), QStringLiteral("LR"));
        QTRY_COMPARE(halvesIn(second.rendered(), Qt::blue), QStringLiteral("LR"));
        QCOMPARE(centre(second), QColor(Qt::blue));  // and on screen
    }

    // Sixteen 1 KB bitmaps of 5792 x 5792 pixels (128 MB each decoded): the page keeps
    // sixteen box-sized renderings, not the pictures.
    void previewKeepsOnlyTheBoxes() {
        if (ResidentCountsFreedMemory) QSKIP("AddressSanitizer keeps freed memory resident");
        QTemporaryDir dir;
        const QByteArray bitmap = largeRleBitmap(QSize(5792, 5792));
        QVERIFY(bitmap.size() < 1200);
        for (int i = 0; i < 16; ++i)
            QVERIFY(writeFile(
                dir.filePath(QStringLiteral("large%1.bmp").arg(i, 2, 10, QChar(u'0'))), bitmap));
        form().Combo1->setEditText(QStringLiteral("*.bmp"));
        const qint64 before = residentBytes();
        m_dialog->setDirPath(dir.path());
        m_dialog->setPreview(true);
        const qint64 held = residentBytes() - before;
        for (PreviewBox *box : form().Frame1->Image1) QVERIFY(!box->isEmpty());
        // One decoded picture may stay: the loader keeps the file it loaded last.
        constexpr qint64 Picture = 5792LL * 5792 * 4;
        QVERIFY2(held < 2 * Picture, qPrintable(QStringLiteral("%1 MB held").arg(held >> 20)));
    }

    void typedPatternCountsWhenTheFocusLeaves() {
        m_dialog->setDirPath(m_folder);
        QComboBox &combo = typeInPatternBox(QStringLiteral("*.cur"));
        QTest::keyClick(&combo, Qt::Key_Return);
        QCOMPARE(combo.currentText(), QStringLiteral("*.cur"));
        QCOMPARE(count(), QStringLiteral("5"));  // still the icons
        QVERIFY(form().isVisible());             // Enter closed nothing
        QCOMPARE(combo.count(), 3);              // nor added an item

        QTest::keyClick(&combo, Qt::Key_Tab);
        QTRY_VERIFY(!combo.hasFocus());
        QCOMPARE(count(), QStringLiteral("2"));
    }

    void choosingAPatternFromTheListCounts() {
        m_dialog->setDirPath(m_folder);
        form().Combo1->setCurrentIndex(1);  // chosen from code: no click
        QCOMPARE(count(), QStringLiteral("5"));
        emit form().Combo1->activated(1);
        QCOMPARE(form().Combo1->currentText(), QStringLiteral("*.bmp"));
        QCOMPARE(count(), QStringLiteral("1"));
    }

    void okGivesTheOpenFolderCancelGivesEmpty_data() {
        QTest::addColumn<int>("button");  // -1: the close box
        QTest::addColumn<bool>("highlightSubfolder");
        QTest::addColumn<QString>("expected");  // "open", "before" or empty
        QTest::newRow("OK") << 0 << false << "open";
        QTest::newRow("OK with a subfolder highlighted") << 0 << true << "open";
        QTest::newRow("Cancel") << 1 << false << "";
        QTest::newRow("close box") << -1 << false << "before";
    }
    void okGivesTheOpenFolderCancelGivesEmpty() {
        QFETCH(int, button);
        QFETCH(bool, highlightSubfolder);
        QFETCH(QString, expected);
        const QString before = QStringLiteral("/some/earlier/choice");
        m_dialog->setDirPath(before);
        m_dialog->setDirPath(QString());  // nothing to open: the lists stay where they were
        m_dialog->setDirPath(m_folder + QStringLiteral("/Small.ico"));
        if (m_dialog->window()) delete m_dialog->window();
        m_dialog->setDirPath(before);  // stored, although it opens nothing
        QCOMPARE(m_dialog->DirPath(), before);

        bool wasModal = false;
        whenModalShown([&](QWidget &shown) {
            DirectoryWindow &w = form();
            wasModal = &shown == &w && w.isModal();
            w.Dir1->setPath(m_folder);
            if (highlightSubfolder) {
                const int last = w.Dir1->count() - 1;
                QVERIFY(w.Dir1->item(last)->text().trimmed() == QStringLiteral("Small.ico"));
                QTest::mouseClick(w.Dir1->viewport(), Qt::LeftButton, {},
                                  w.Dir1->visualItemRect(w.Dir1->item(last)).center());
                QCOMPARE(w.Dir1->currentRow(), last);
            }
            // Neither key answers the dialog.
            QTest::keyClick(&w, Qt::Key_Escape);
            QTest::keyClick(&w, Qt::Key_Return);
            QVERIFY(w.isVisible());
            if (button < 0)
                w.close();
            else
                QTest::mouseClick(w.Command1[size_t(button)], Qt::LeftButton);
        });
        m_dialog->showModal();
        QVERIFY(wasModal);
        QVERIFY(!m_dialog->window());  // unloaded
        if (expected == QLatin1String("open"))
            QCOMPARE(m_dialog->DirPath(), m_folder);
        else if (expected == QLatin1String("before"))
            QCOMPARE(m_dialog->DirPath(), before);
        else
            QCOMPARE(m_dialog->DirPath(), QString());
    }

    void reopensNarrowOnTheLastFolder() {
        m_dialog->setDirPath(m_folder);
        whenModalShown([&](QWidget &) {
            QTest::mouseClick(form().Command1[2], Qt::LeftButton);
            QCOMPARE(form().width(), twipsToPixels(FrmNewFav::WideWidth));
            QTest::mouseClick(form().Command1[0], Qt::LeftButton);
        });
        m_dialog->showModal();
        QVERIFY(m_dialog->Preview());  // the value outlives the window

        bool narrow = false;
        QString opened, shownCount;
        whenModalShown([&](QWidget &) {
            narrow = form().width() == twipsToPixels(FrmNewFav::NarrowWidth);
            opened = form().Dir1->path();
            shownCount = count();
            form().reject();
        });
        m_dialog->showModal();
        QVERIFY(narrow);
        QVERIFY(!m_dialog->Preview());
        QCOMPARE(opened, m_folder);  // the folder of its last use
        QCOMPARE(shownCount, QStringLiteral("5"));
    }

    void screenReaderNames() {
        m_dialog->setDirPath(m_folder);
        DirectoryWindow &w = form();
        QCOMPARE(accessibleName(w.Label1[1]), QStringLiteral("Files Count : 5"));
        QCOMPARE(accessibleName(w.Dir1), QStringLiteral("Folder"));
        // The combo boxes say what they are for; what they hold is their value.
        QCOMPARE(accessibleName(w.Combo1), QStringLiteral("File pattern"));
        QCOMPARE(QAccessible::queryAccessibleInterface(w.Combo1)->text(QAccessible::Value),
                 QStringLiteral("*.ico"));
        QCOMPARE(QAccessible::queryAccessibleInterface(w.Combo1)->role(), QAccessible::ComboBox);
        QCOMPARE(accessibleName(w.Drive1), QStringLiteral("Drive"));
        QCOMPARE(QAccessible::queryAccessibleInterface(w.Drive1)->text(QAccessible::Value),
                 w.Drive1->currentText());
        QCOMPARE(accessibleName(w.Command1[2]), QStringLiteral("Preview >>"));
        QCOMPARE(accessibleName(w.Frame1), QStringLiteral("Preview Window"));
        QVERIFY(!accessibleName(w.Frame1->VScroll1).isEmpty());
    }
};

QTEST_MAIN(TestFrmNewFav)
#include "tst_frmnewfav.moc"
