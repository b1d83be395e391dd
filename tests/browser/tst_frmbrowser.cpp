// SPDX-License-Identifier: MIT
// The multi icon browser as a user meets it: opened from the viewer's View menu, paged with
// its toolbar, its slots hovered, pressed and clicked, its folders kept in the store.
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "app/forms.h"
#include "browser/browserslot.h"
#include "browser/cborder3d.h"
#include "browser/frmbrowser.h"
#include "controls/drawingsurface.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "support/directorydialog.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/hostilepictures.h"
#include "support/memoryuse.h"
#include "support/viewerparts.h"
#include "support/viewerpictures.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"
#include "viewer/shownpicture.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

QAction *browserItem(FrmView &view) {
    return viewMenus(view).MnuView[ViewItem::Browser];
}

void clickButton(FrmBrowser &browser, int index) {
    QWidget *button = browser.Toolbar1->widgetForAction(browser.Toolbar1Buttons[index]);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

int filledSlots(const FrmBrowser &browser) {
    int filled = 0;
    for (const BrowserSlot *slot : browser.Image1) filled += slot->isEmpty() ? 0 : 1;
    return filled;
}

// With no window manager the pointer finds the first window under it, whatever stays on top:
// keep the browser clear of the viewer for the mouse to reach it.
void clearOfTheViewer(FrmBrowser &browser) {
    browser.setGeometry(QRect(QPoint(700, 500), browser.size()));
}

void storeFolders(const QStringList &folders, int firstNumber = 0) {
    Reg().setSection(schema::Browser);
    for (int i = 0; i < folders.size(); ++i)
        QVERIFY(Reg().SaveKey(QStringLiteral("Dir%1").arg(firstNumber + i), folders[i]));
}

QString storedKey(const QString &key) {
    Reg().setSection(schema::Browser);
    return Reg().GetKey(key);
}

// The colours of the frame pixels around a slot at (left, 4) on the browser's surface: the
// top-left corner, the top-right corner and the bottom-right corner of the frame.
struct FrameCorners {
    QRgb topLeft, topRight, bottomRight;
    bool operator==(const FrameCorners &) const = default;
};
char *toString(const FrameCorners &c) {
    return qstrdup(QStringLiteral("%1 %2 %3")
                       .arg(c.topLeft, 0, 16)
                       .arg(c.topRight, 0, 16)
                       .arg(c.bottomRight, 0, 16)
                       .toLatin1());
}
FrameCorners frameAround(FrmBrowser &browser, int slot) {
    const QRect place = browser.Image1[size_t(slot)]->geometry();
    const QImage &image = browser.Picture1->image();
    const int x1 = place.left() - 3, y1 = place.top() - 3;
    const int x2 = place.right() + 3, y2 = place.bottom() + 3;
    return {image.pixel(x1, y1), image.pixel(x2, y1), image.pixel(x2, y2)};
}

// Where a part of the scroll bar lies, as its style draws it.
QRect scrollBarPart(const QScrollBar &bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

}  // namespace

class TestFrmBrowser : public ViewerSessionTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A folder holding the given number of icons, each a different colour.
    QString iconFolder(const QString &name, int count) {
        const QString folder = m_dir->filePath(name);
        [&] { QVERIFY(QDir().mkpath(folder)); }();
        for (int i = 0; i < count; ++i)
            [&] {
                QVERIFY(writeFile(folder + QStringLiteral("/icon%1.ico").arg(i),
                                  solidIcon(QColor::fromHsv(i * 40 % 360, 255, 200))));
            }();
        return folder;
    }

    FrmBrowser &openBrowser() {
        QAction *item = browserItem(*m_view);
        if (!item->isChecked()) item->trigger();
        FrmBrowser &browser = forms::Browser();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&browser)); }();
        return browser;
    }

    static QRgb light() { return QGuiApplication::palette().color(QPalette::Light).rgb(); }
    static QRgb dark() { return QGuiApplication::palette().color(QPalette::Dark).rgb(); }
    static QRgb face() { return QGuiApplication::palette().color(QPalette::Button).rgb(); }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        ViewerSessionTest::init();
    }
    void cleanup() {
        ViewerSessionTest::cleanup();
        m_dir.reset();
    }

    void firstOpeningWithAnEmptyStore() {
        FrmBrowser &browser = openBrowser();
        QVERIFY(browserItem(*m_view)->isChecked());
        QCOMPARE(browser.windowTitle(), QStringLiteral("Multi Icon Browser"));
        const Qt::WindowFlags flags = browser.windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(browser.geometry(), QRect(95, 97, 294, 70));
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&browser);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Multi Icon Browser"));
        QCOMPARE(browser.Picture1->geometry(), QRect(0, 26, 276, 44));
        for (int i = 0; i < 7; ++i)
            QCOMPARE(browser.Image1[size_t(i)]->geometry(), QRect(4 + 38 * i, 4, 32, 32));

        QCOMPARE(filledSlots(browser), 0);
        QVERIFY(browser.VS1->isHidden());
        QCOMPARE(browser.VS1->value(), 1);
        clickButton(browser, FrmBrowser::NextButton);
        clickButton(browser, FrmBrowser::PreviousButton);
        QCOMPARE(browser.VS1->value(), 1);
        QCOMPARE(filledSlots(browser), 0);
        QVERIFY(browser.lists().DirList().isEmpty());
    }

    void toolbarButtonsSayWhatTheyDo() {
        FrmBrowser &browser = openBrowser();
        const QMap<int, QString> tips{{1, "Browse ..."},
                                      {2, "Append ..."},
                                      {4, "Previous Page"},
                                      {5, "Next Page"},
                                      {7, "Close"}};
        for (auto it = tips.cbegin(); it != tips.cend(); ++it) {
            QAction *action = browser.Toolbar1Buttons[it.key()];
            QCOMPARE(action->toolTip(), it.value());
            QWidget *button = browser.Toolbar1->widgetForAction(action);
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Button);
            QVERIFY2(it.value().startsWith(accessible->text(QAccessible::Name)),
                     qPrintable(accessible->text(QAccessible::Name)));
            QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        }
        QVERIFY(browser.Toolbar1Buttons[3]->isSeparator());
        QVERIFY(browser.Toolbar1Buttons[6]->isSeparator());
    }

    void pages_data() {
        QTest::addColumn<int>("icons");
        QTest::addColumn<bool>("scrollBar");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("onLastPage");
        QTest::newRow("6 icons: one page") << 6 << false << 1 << 6;
        QTest::newRow("7 icons: an empty second page") << 7 << true << 2 << 0;
        QTest::newRow("8 icons: one on page 2") << 8 << true << 2 << 1;
        QTest::newRow("14 icons: an empty third page") << 14 << true << 3 << 0;
    }
    void pages() {
        QFETCH(int, icons);
        QFETCH(bool, scrollBar);
        QFETCH(int, pages);
        QFETCH(int, onLastPage);
        storeFolders({iconFolder(QStringLiteral("icons"), icons)});
        FrmBrowser &browser = openBrowser();
        QCOMPARE(browser.lists().imgCount(), icons);
        QCOMPARE(filledSlots(browser), qMin(icons, 7));
        QCOMPARE(browser.VS1->isVisible(), scrollBar);
        QCOMPARE(browser.VS1->minimum(), 1);
        QCOMPARE(browser.VS1->maximum(), pages);
        // Slot j shows picture j of the list.
        for (int j = 0; j < qMin(icons, 7); ++j)
            QCOMPARE(browser.Image1[size_t(j)]->fileName(), browser.lists().imgName(j));

        for (int page = 2; page <= pages; ++page) clickButton(browser, FrmBrowser::NextButton);
        QCOMPARE(browser.VS1->value(), pages);
        QCOMPARE(filledSlots(browser), onLastPage);
        clickButton(browser, FrmBrowser::NextButton);  // past the last page: nothing
        QCOMPARE(browser.VS1->value(), pages);
        QCOMPARE(filledSlots(browser), onLastPage);

        // The scroll bar turns the pages too.
        browser.VS1->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(browser.VS1->value(), 1);
        QCOMPARE(filledSlots(browser), qMin(icons, 7));
    }

    void theFirstFileFoundComesFirst() {
        const QString folder = iconFolder(QStringLiteral("icons"), 3);
        storeFolders({folder});
        FrmBrowser &browser = openBrowser();
        const QStringList listed = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
        QCOMPARE(browser.Image1[0]->fileName(), listed.first());
    }

    void onlyIconFilesAreBrowsed() {
        const QString folder = iconFolder(QStringLiteral("mixed"), 1);
        QVERIFY(writeFile(folder + QStringLiteral("/UPPER.ICO"), solidIcon(Qt::red)));
        QVERIFY(writeFile(folder + QString::fromUtf8("/\u00d1and\u00fa \u20ac.ico"),
                          solidIcon(Qt::red)));
        QVERIFY(writeFile(folder + QStringLiteral("/broken.Ico"), "not a picture"));
        QVERIFY(writeFile(folder + QStringLiteral("/cursor.cur"), solidIcon(Qt::blue)));
        QVERIFY(writeFile(folder + QStringLiteral("/.hidden.ico"), solidIcon(Qt::green)));
        QVERIFY(writeFile(folder + QStringLiteral("/icon.ico.bak"), solidIcon(Qt::green)));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("folder.ico")));
        storeFolders({folder});
        FrmBrowser &browser = openBrowser();

        QStringList names;
        for (qsizetype k = 0; k < browser.lists().imgCount(); ++k)
            names.append(browser.lists().imgName(k));
        names.sort();
        // A name beyond ASCII reads as written, and its picture loads by it.
        QCOMPARE(names, (QStringList{"UPPER.ICO", "broken.Ico", "icon0.ico",
                                     QString::fromUtf8("\u00d1and\u00fa \u20ac.ico")}));
        // The file that is no picture is listed but leaves its slot empty.
        QCOMPARE(filledSlots(browser), 3);
        for (const BrowserSlot *slot : browser.Image1)
            QVERIFY(slot->fileName() != QLatin1String("broken.Ico"));
    }

    void aClickHandsThePictureToTheViewer() {
        storeFolders({iconFolder(QStringLiteral("icons"), 8)});
        FrmBrowser &browser = openBrowser();
        BrowserSlot *first = browser.Image1[0];
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(16, 16));
        // The slot keeps only its rendering; the viewer gets the picture of the slot's file.
        QVERIFY(!viewerPart<ShownPicture>(*m_view).picture().isEmpty());
        QCOMPARE(viewPixel(*m_view, 10, 10), first->rendered().pixel(16, 16));
        QCOMPARE(panelText(*m_view, 1), QStringLiteral("Browser Icon [0]"));
        QVERIFY(m_view->windowTitle().startsWith(QStringLiteral("Browser Icon [0]")));

        // Page 2: one picture in slot 0; an empty slot's click still sets the text.
        clickButton(browser, FrmBrowser::NextButton);
        QTest::mouseClick(browser.Image1[0], Qt::LeftButton, {}, QPoint(16, 16));
        QCOMPARE(panelText(*m_view, 1), QStringLiteral("Browser Icon [7]"));
        const Picture shown = viewerPart<ShownPicture>(*m_view).picture();
        clearOfTheViewer(browser);
        QTest::mouseMove(browser.Image1[2], QPoint(16, 16));
        QCOMPARE(frameAround(browser, 2), (FrameCorners{face(), face(), face()}));
        QCOMPARE(browser.Border3D().Style3D(), 0);
        QTest::mouseMove(browser.Image1[0], QPoint(16, 16));  // a filled one frames
        QCOMPARE(frameAround(browser, 0), (FrameCorners{light(), light(), dark()}));
        QTest::mouseClick(browser.Image1[2], Qt::LeftButton, {}, QPoint(16, 16));
        QCOMPARE(panelText(*m_view, 1), QStringLiteral("Browser Icon [9]"));
        QVERIFY(viewerPart<ShownPicture>(*m_view).picture() == shown);
    }

    // Seven 1 KB files of 5792 x 5792 pixels (128 MB each decoded) fill a page: the slots
    // keep their renderings, not the pictures.
    void slotsKeepOnlyTheirRenderings() {
        if (ResidentCountsFreedMemory) QSKIP("AddressSanitizer keeps freed memory resident");
        const QString folder = m_dir->filePath(QStringLiteral("large"));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray bitmap = largeRleBitmap(QSize(5792, 5792));
        for (int i = 0; i < 7; ++i)
            QVERIFY(writeFile(folder + QStringLiteral("/large%1.ico").arg(i), bitmap));
        storeFolders({folder});
        const qint64 before = residentBytes();
        FrmBrowser &browser = openBrowser();
        const qint64 held = residentBytes() - before;
        QCOMPARE(filledSlots(browser), 7);
        // One decoded picture may stay: the loader keeps the file it loaded last.
        constexpr qint64 Picture = 5792LL * 5792 * 4;
        QVERIFY2(held < 2 * Picture, qPrintable(QStringLiteral("%1 MB held").arg(held >> 20)));
    }

    void hoverRaisesPressSinksReleaseErases() {
        storeFolders({iconFolder(QStringLiteral("icons"), 3)});
        FrmBrowser &browser = openBrowser();
        const FrameCorners none{face(), face(), face()};
        const FrameCorners raised{light(), light(), dark()};
        const FrameCorners sunken{dark(), light(), light()};
        BrowserSlot *slot = browser.Image1[0];
        clearOfTheViewer(browser);

        QTest::mouseMove(slot, QPoint(10, 10));
        QCOMPARE(frameAround(browser, 0), raised);
        QCOMPARE(browser.Border3D().Style3D(), 2);
        QTest::mousePress(slot, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(slot, QPoint(12, 12));
        QCOMPARE(frameAround(browser, 0), sunken);
        QCOMPARE(browser.Border3D().Style3D(), 1);
        QTest::mouseRelease(slot, Qt::LeftButton, {}, QPoint(12, 12));
        QCOMPARE(frameAround(browser, 0), none);
        QCOMPARE(browser.Border3D().Style3D(), 0);
        QCOMPARE(panelText(*m_view, 1), QStringLiteral("Browser Icon [0]"));  // the click followed

        // Over the gap the frame goes; on the next slot it comes up there.
        QTest::mouseMove(slot, QPoint(20, 20));
        QCOMPARE(frameAround(browser, 0), raised);
        QTest::mouseMove(browser.Picture1, QPoint(38, 20));
        QCOMPARE(frameAround(browser, 0), none);
        QTest::mouseMove(browser.Image1[1], QPoint(5, 20));
        QCOMPARE(frameAround(browser, 1), raised);
        // Straight on to the next slot, with no move over the gap: leaving the first slot
        // puts its frame away all the same.
        QTest::mouseMove(browser.Image1[2], QPoint(5, 20));
        QCOMPARE(frameAround(browser, 1), none);
        QCOMPARE(frameAround(browser, 2), raised);
        // The window's own background puts it away too.
        QTest::mouseMove(&browser, QPoint(285, 60));
        QCOMPARE(frameAround(browser, 1), none);
    }

    void browseAfterAppendsStartsAfresh() {
        const QString a = iconFolder(QStringLiteral("a"), 3);
        const QString b = iconFolder(QStringLiteral("b"), 9);
        const QString fresh = iconFolder(QStringLiteral("fresh"), 2);
        storeFolders({a});
        FrmBrowser &browser = openBrowser();
        answerDirectoryDialog(b);
        clickButton(browser, FrmBrowser::AppendButton);
        answerDirectoryDialog(a);  // the same folder twice: its pictures twice
        clickButton(browser, FrmBrowser::AppendButton);
        QCOMPARE(browser.lists().DirList(), (QStringList{a, b, a}));
        QCOMPARE(browser.lists().imgCount(), 15);
        QCOMPARE(browser.lists().imgFolder(14), 2);
        clickButton(browser, FrmBrowser::NextButton);

        answerDirectoryDialog(QString());  // Cancel changes nothing
        clickButton(browser, FrmBrowser::BrowseButton);
        QCOMPARE(browser.lists().imgCount(), 15);
        QCOMPARE(browser.VS1->value(), 2);

        answerDirectoryDialog(fresh);
        clickButton(browser, FrmBrowser::BrowseButton);
        QCOMPARE(browser.lists().DirList(), QStringList{fresh});
        QCOMPARE(browser.lists().imgCount(), 2);
        QCOMPARE(browser.lists().imgFolder(1), 0);
        QCOMPARE(browser.VS1->value(), 1);
        QVERIFY(browser.VS1->isHidden());
        QCOMPARE(filledSlots(browser), 2);
        QCOMPARE(browser.Image1[0]->fileName(), browser.lists().imgName(0));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(browser.Toolbar1Buttons[FrmBrowser::BrowseButton]->isEnabled());
        QVERIFY(browser.Toolbar1Buttons[FrmBrowser::AppendButton]->isEnabled());
    }

    void appendStaysOnTheCurrentPage() {
        storeFolders({iconFolder(QStringLiteral("twenty"), 20)});
        FrmBrowser &browser = openBrowser();
        clickButton(browser, FrmBrowser::NextButton);
        clickButton(browser, FrmBrowser::NextButton);
        QCOMPARE(browser.VS1->value(), 3);
        QCOMPARE(filledSlots(browser), 6);

        answerDirectoryDialog(iconFolder(QStringLiteral("five"), 5));
        clickButton(browser, FrmBrowser::AppendButton);
        QCOMPARE(browser.VS1->value(), 3);
        QCOMPARE(browser.VS1->maximum(), 4);
        QCOMPARE(filledSlots(browser), 7);  // the first of the new folder joined page 3
        QCOMPARE(browser.Image1[6]->fileName(), browser.lists().imgName(20));
    }

    void closingStoresTheFoldersAndThePlace_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Close button") << false;
        QTest::newRow("close box") << true;
    }
    void closingStoresTheFoldersAndThePlace() {
        QFETCH(bool, closeBox);
        const QStringList folders{iconFolder(QStringLiteral("b"), 2),
                                  iconFolder(QStringLiteral("a"), 3),
                                  iconFolder(QStringLiteral("c"), 4)};
        storeFolders(folders);
        FrmBrowser *browser = &openBrowser();
        QCOMPARE(browser->lists().DirList(), folders);
        // The section held five folder keys before.
        storeFolders({m_dir->path(), m_dir->path()}, 3);
        clickButton(*browser, FrmBrowser::NextButton);
        browser->setGeometry(QRect(QPoint(300, 200), browser->size()));

        if (closeBox)
            QVERIFY(browser->close());
        else
            clickButton(*browser, FrmBrowser::CloseButton);
        QVERIFY(!forms::browserLoaded());
        QVERIFY(!browserItem(*m_view)->isChecked());
        for (int i = 0; i < 3; ++i) QCOMPARE(storedKey(QStringLiteral("Dir%1").arg(i)), folders[i]);
        QCOMPARE(storedKey(QStringLiteral("Dir3")), QString());
        QCOMPARE(storedKey(QStringLiteral("Dir4")), QString());
        QCOMPARE(storedKey(schema::Top), QStringLiteral("3000"));
        QCOMPARE(storedKey(schema::Left), QStringLiteral("4500"));

        browser = &openBrowser();
        QVERIFY(browserItem(*m_view)->isChecked());
        QCOMPARE(browser->lists().DirList(), folders);
        QCOMPARE(browser->lists().imgCount(), 9);
        QCOMPARE(browser->VS1->value(), 1);
        QCOMPARE(browser->geometry().topLeft(), QPoint(300, 200));
    }

    void aStoredGapEndsTheList() {
        const QString first = iconFolder(QStringLiteral("first"), 1);
        storeFolders({first});
        storeFolders({iconFolder(QStringLiteral("third"), 1)}, 2);
        FrmBrowser &browser = openBrowser();
        QCOMPARE(browser.lists().DirList(), QStringList{first});
    }

    void aVanishedFolderIsKeptWithNoPictures() {
        const QString gone = m_dir->filePath(QStringLiteral("gone"));
        const QString there = iconFolder(QStringLiteral("there"), 2);
        storeFolders({gone, there});
        FrmBrowser &browser = openBrowser();
        QCOMPARE(browser.lists().DirList(), (QStringList{gone, there}));
        QCOMPARE(browser.lists().imgCount(), 2);
        QCOMPARE(browser.lists().imgFolder(0), 1);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(browser.Toolbar1Buttons[FrmBrowser::BrowseButton]->isEnabled());
        QVERIFY(browser.Toolbar1Buttons[FrmBrowser::AppendButton]->isEnabled());
        browser.close();
        QCOMPARE(storedKey(QStringLiteral("Dir0")), gone);
    }

    void menuTickMinimiseAndRestore() {
        storeFolders({iconFolder(QStringLiteral("icons"), 9)});
        FrmBrowser &browser = openBrowser();
        clickButton(browser, FrmBrowser::NextButton);
        QAction *item = browserItem(*m_view);

        item->trigger();  // hidden, not closed: the page stays
        QVERIFY(!item->isChecked());
        QVERIFY(!browser.isVisible());
        item->trigger();
        QVERIFY(browser.isVisible());
        QCOMPARE(&forms::Browser(), &browser);
        QCOMPARE(browser.VS1->value(), 2);

        m_view->showMinimized();
        QVERIFY(!browser.isVisible());
        QVERIFY(item->isChecked());
        m_view->showNormal();
        QVERIFY(browser.isVisible());

        item->trigger();
        m_view->showMinimized();
        m_view->showNormal();
        QVERIFY(!browser.isVisible());
    }

    void minimisingLoadsTheBrowserHidden() {
        QVERIFY(!forms::browserLoaded());
        m_view->showMinimized();
        QVERIFY(forms::browserLoaded());
        QVERIFY(!forms::Browser().isVisible());
    }

    // Whatever was raised goes when the pointer leaves the window, or the page turns.
    void noFrameIsLeftBehind() {
        storeFolders({iconFolder(QStringLiteral("icons"), 9)});
        FrmBrowser &browser = openBrowser();
        clearOfTheViewer(browser);
        const FrameCorners none{face(), face(), face()};
        const FrameCorners raised{light(), light(), dark()};

        // Out of the window in one move from a slot.
        QTest::mouseMove(browser.Image1[3], QPoint(16, 16));
        QCOMPARE(frameAround(browser, 3), raised);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(browser.windowHandle(), &leave);
        QCOMPARE(frameAround(browser, 3), none);
        QCOMPARE(browser.Border3D().Style3D(), 0);

        // Paged with the toolbar, then another slot hovered: one frame, not two.
        QTest::mouseMove(browser.Image1[5], QPoint(16, 16));
        QCOMPARE(frameAround(browser, 5), raised);
        clickButton(browser, FrmBrowser::NextButton);
        QTest::mouseMove(browser.Image1[0], QPoint(16, 16));
        QCOMPARE(frameAround(browser, 0), raised);
        QCOMPARE(frameAround(browser, 5), none);  // an empty slot on this page

        // Paged from the keyboard with the pointer resting on a slot.
        browser.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&browser));
        QTest::keyClick(&browser, Qt::Key_PageUp);
        QCOMPARE(browser.VS1->value(), 1);
        QCOMPARE(frameAround(browser, 0), none);
        QCOMPARE(browser.Border3D().Style3D(), 0);
    }

    // Only the left button clicks; the others neither hand the picture over nor set the text.
    void otherButtonsDoNotClick_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void otherButtonsDoNotClick() {
        QFETCH(Qt::MouseButton, button);
        storeFolders({iconFolder(QStringLiteral("icons"), 2)});
        FrmBrowser &browser = openBrowser();
        clearOfTheViewer(browser);
        const Picture shown = viewerPart<ShownPicture>(*m_view).picture();
        const QString status = panelText(*m_view, 1);
        QTest::mouseClick(browser.Image1[1], button, {}, QPoint(16, 16));
        QVERIFY(viewerPart<ShownPicture>(*m_view).picture() == shown);
        QCOMPARE(panelText(*m_view, 1), status);
        QTest::mouseClick(browser.Image1[1], Qt::LeftButton, {}, QPoint(16, 16));
        QCOMPARE(panelText(*m_view, 1), QStringLiteral("Browser Icon [1]"));
    }

    // Focus shows as a frame around the picture; the picture keeps its colours.
    void focusLeavesThePicturesColours() {
        const QString folder = m_dir->filePath(QStringLiteral("yellow"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(folder + QStringLiteral("/yellow.ico"), solidIcon(QColor(255, 255, 0))));
        storeFolders({folder});
        FrmBrowser &browser = openBrowser();
        browser.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&browser));
        BrowserSlot &slot = *browser.Image1[0];
        const QImage unfocused = slot.grab().toImage();
        // Styles show focus only once the keyboard moved it, as the desktop tells the window.
        browser.setAttribute(Qt::WA_KeyboardFocusChange);
        QVERIFY(tabReaches(slot));
        const QImage focused = slot.grab().toImage();
        for (int y = 2; y < 30; ++y)
            for (int x = 2; x < 30; ++x) QCOMPARE(focused.pixelColor(x, y), QColor(255, 255, 0));
        QVERIFY(focused != unfocused);  // the focus shows
    }

    // PgUp, PgDn, Home and End page the browser; Tab reaches its toolbar.
    void keyboardPagesAndReachesTheToolbar() {
        storeFolders({iconFolder(QStringLiteral("icons"), 30)});
        FrmBrowser &browser = openBrowser();
        browser.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&browser));
        QCOMPARE(browser.VS1->maximum(), 5);
        QTest::keyClick(&browser, Qt::Key_End);
        QCOMPARE(browser.VS1->value(), 5);
        QTest::keyClick(&browser, Qt::Key_PageUp);
        QCOMPARE(browser.VS1->value(), 4);
        QTest::keyClick(&browser, Qt::Key_Home);
        QCOMPARE(browser.VS1->value(), 1);
        QTest::keyClick(&browser, Qt::Key_PageDown);
        QCOMPARE(browser.VS1->value(), 2);
        QCOMPARE(browser.Image1[0]->fileName(), browser.lists().imgName(7));

        for (int index : {1, 2, 4, 5, 7}) {
            QWidget *button = browser.Toolbar1->widgetForAction(browser.Toolbar1Buttons[index]);
            QVERIFY2(tabReaches(*button), qPrintable(browser.Toolbar1Buttons[index]->toolTip()));
            if (index == FrmBrowser::NextButton) {
                QTest::keyClick(button, Qt::Key_Space);
                QCOMPARE(browser.VS1->value(), 3);
            }
        }
        QCOMPARE(unnamedOrEmptyButtons(browser), QStringList());
    }

    // Ten thousand icons: the thumb can still be dragged, and the bar tells the page.
    void aLongListHasAUsableScrollBar() {
        const QString folder = m_dir->filePath(QStringLiteral("many"));
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < 10000; ++i)
            QVERIFY(writeFile(folder + QStringLiteral("/%1.ico").arg(i), "names only"));
        storeFolders({folder});
        FrmBrowser &browser = openBrowser();
        clearOfTheViewer(browser);
        QScrollBar &bar = *browser.VS1;
        QCOMPARE(bar.maximum(), 1429);

        // Dragged from the top to the bottom of its track, the thumb reaches the end.
        const QRect track = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
        const QRect thumbPlace = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
        QVERIFY2(thumbPlace.height() < track.height(), "the thumb fills its track");
        const QPoint thumb = thumbPlace.center();
        QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(&bar, QPoint(thumb.x(), bar.height() - 1));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(thumb.x(), bar.height() - 1));
        QCOMPARE(bar.value(), 1429);

        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&bar);
        QCOMPARE(face->role(), QAccessible::ScrollBar);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Pages"));
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("Page 1429 of 1429"));
        QCOMPARE(bar.toolTip(), QStringLiteral("Page 1429 of 1429"));
        QCOMPARE(QAccessible::queryAccessibleInterface(browser.Image1[0])->text(QAccessible::Name),
                 QStringLiteral("Unreadable: ") + browser.lists().imgName(9996));
        bar.triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("Page 1 of 1429"));
        QCOMPARE(bar.toolTip(), QStringLiteral("Page 1 of 1429"));
    }

    // A slot whose file could not be read says so, rather than pass for the list's end.
    void anUnreadableFileIsMarked() {
        const QString folder = m_dir->filePath(QStringLiteral("broken"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(folder + QStringLiteral("/broken.ico"), "not a picture"));
        storeFolders({folder});
        FrmBrowser &browser = openBrowser();
        BrowserSlot &marked = *browser.Image1[0];
        BrowserSlot &empty = *browser.Image1[1];
        const auto nameOf = [](QWidget *widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(nameOf(&marked), QStringLiteral("Unreadable: broken.ico"));
        QCOMPARE(marked.toolTip(), QStringLiteral("Unreadable: broken.ico"));
        QCOMPARE(nameOf(&empty), QStringLiteral("Empty"));
        QVERIFY(marked.grab().toImage() != empty.grab().toImage());
        // It is empty all the same: a click hands nothing over.
        const Picture shown = viewerPart<ShownPicture>(*m_view).picture();
        QTest::mouseClick(&marked, Qt::LeftButton, {}, QPoint(16, 16));
        QVERIFY(viewerPart<ShownPicture>(*m_view).picture() == shown);
        QCOMPARE(panelText(*m_view, 1), QStringLiteral("Browser Icon [0]"));
    }

    void slotAreaIsNamed() {
        FrmBrowser &browser = openBrowser();
        QAccessibleInterface *area = QAccessible::queryAccessibleInterface(browser.Picture1);
        QCOMPARE(area->text(QAccessible::Name), QStringLiteral("Pictures"));
    }

    void slotsAreNamedAfterTheirFiles() {
        storeFolders({iconFolder(QStringLiteral("icons"), 2)});
        FrmBrowser &browser = openBrowser();
        for (int j = 0; j < 7; ++j) {
            QAccessibleInterface *accessible =
                QAccessible::queryAccessibleInterface(browser.Image1[size_t(j)]);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name),
                     j < 2 ? browser.lists().imgName(j) : QStringLiteral("Empty"));
        }
        // A screen reader's press is a click, and so is Space on the slot with the focus.
        QAccessibleInterface *second = QAccessible::queryAccessibleInterface(browser.Image1[1]);
        second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(panelText(*m_view, 1), QStringLiteral("Browser Icon [1]"));
        QVERIFY(browser.Image1[0]->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(browser.Image1[0], Qt::Key_Space);
        QCOMPARE(panelText(*m_view, 1), QStringLiteral("Browser Icon [0]"));
    }
};

QTEST_MAIN(TestFrmBrowser)
#include "tst_frmbrowser.moc"
