// SPDX-License-Identifier: MIT
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include "app/forms.h"
#include "dialogs/frmicon.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "settings/settingsstore.h"
#include "support/encoders.h"
#include "support/guitest.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

// Tests the tool window that shows a picture at its natural size: how it is sized around the
// picture's box, how it loads and how its position is stored. The window and the settings are
// reached through global accessors, so each test begins with the window discarded and a fresh
// in-memory store. Two units meet here, pixels on the widgets and twips in the sizing rule and the
// store, at 15 twips to the pixel.
Picture loaded(const QByteArray &bytes) {
    const Picture::Loaded result = Picture::fromBytes(bytes);
    return result.picture;
}

// The window's client size in twips, by the sizing rule with the style's own metrics.
QSize ruleSizeFor(FrmIcon &icon) {
    // A 34 x 34 box becomes 510 x 510 twips; with a border of 1 and a caption of 18 pixels the
    // rule then gives 600 x 870.
    const QSize box(icon.Image1->width() * 15, icon.Image1->height() * 15);
    return actualSizeWindowTwips(box, icon.borderMetric(), icon.captionMetric());
}

QSize twipsOf(const QSize &pixels) {
    return pixels * 15;
}

}  // namespace

class TestFrmIcon : public QObject {
    Q_OBJECT

    std::unique_ptr<MemorySettingsStore> m_store;

private slots:
    void init() {
        // The window goes first, so none is left that was loaded from the previous test's store.
        forms::discardIcon();
        m_store = std::make_unique<MemorySettingsStore>();
        useStoreForReg(*m_store);
        Reg().setTitle(schema::Application);
    }
    void cleanup() { forms::discardIcon(); }

    // The rows fit one rule: the width adds 60 twips plus 30 for each border pixel, and the height
    // adds the same plus 15 for each caption pixel. In the first row the width is 510 + 60 + 30 =
    // 600 and the height is 510 + 60 + 30 + 270 = 870.
    void sizingRule_data() {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("caption");
        QTest::addColumn<QSize>("window");
        QTest::newRow("32 x 32 icon, thin border") << QSize(510, 510) << 1 << 18 << QSize(600, 870);
        QTest::newRow("100 x 20 bitmap") << QSize(1530, 330) << 1 << 18 << QSize(1620, 690);
        QTest::newRow("wider border, taller caption")
            << QSize(510, 510) << 2 << 20 << QSize(630, 930);
        QTest::newRow("no metrics") << QSize(30, 30) << 0 << 0 << QSize(90, 90);
    }
    void sizingRule() {
        QFETCH(QSize, box);
        QFETCH(int, border);
        QFETCH(int, caption);
        QFETCH(QSize, window);
        QCOMPARE(actualSizeWindowTwips(box, border, caption), window);
    }

    void loadsAsACaptionlessTopMostToolWindow() {
        FrmIcon &icon = forms::Icon();
        QVERIFY(!icon.isVisible());  // loading does not show it
        const Qt::WindowFlags flags = icon.windowFlags();
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(!(flags & Qt::WindowTitleHint));
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        // Designed place; the size is the rule's around the designed 510 x 510 box.
        QCOMPARE(icon.geometry().topLeft(), QPoint(238, 188));
        QCOMPARE(icon.Image1->geometry(), QRect(0, 2, 34, 34));
        QCOMPARE(twipsOf(icon.size()), ruleSizeFor(icon));
        // Both metrics come from the running style, so the window's size can differ between styles
        // while the rule still holds.
        QCOMPARE(icon.borderMetric(), icon.style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
        QCOMPARE(icon.captionMetric(), icon.style()->pixelMetric(QStyle::PM_TitleBarHeight));

        // No close box: a close request from the desktop leaves it open.
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        // close() returns false when the window refuses the close event.
        QVERIFY(!icon.close());
        QVERIFY(icon.isVisible());
    }

    // Up to the limit, each box is the natural size plus a one-pixel border on either side, so 32
    // becomes 34.
    void fitsAroundThePicture_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("box");
        QTest::newRow("32 x 32 icon") << solidIcon(Qt::red, 32) << QSize(32, 32) << QSize(34, 34);
        QTest::newRow("16 x 16 icon") << solidIcon(Qt::red, 16) << QSize(16, 16) << QSize(18, 18);
        QTest::newRow("100 x 20 bitmap")
            << solidBitmap(Qt::red, 100, 20) << QSize(100, 20) << QSize(102, 22);
        // Past the largest side the box clips rather than grow without bound.
        QTest::newRow("3000 x 10 bitmap") << solidBitmap(Qt::red, 3000, 10) << QSize(3000, 10)
                                          << QSize(NaturalImageBox::MaxSide + 2, 12);
    }
    void fitsAroundThePicture() {
        QFETCH(QByteArray, file);
        QFETCH(QSize, natural);
        QFETCH(QSize, box);
        const Picture picture = loaded(file);
        QCOMPARE(picture.naturalSize(), natural);

        FrmIcon &icon = forms::Icon();
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        // Moved off the designed place first, so the position check below can tell keeping the
        // place from returning to the design.
        icon.setGeometry(QRect(QPoint(300, 140), icon.size()));
        icon.ShowImage(picture);

        QCOMPARE(icon.Image1->size(), box);
        QCOMPARE(icon.Image1->pos(), QPoint(0, 2));
        QCOMPARE(twipsOf(icon.size()), ruleSizeFor(icon));
        QCOMPARE(icon.geometry().topLeft(), QPoint(300, 140));
        QCOMPARE(icon.minimumSize(), icon.maximumSize());  // not resizable by the user

        // Drawn at natural size inside the one-pixel border.
        const QImage shown = icon.Image1->grab().toImage();
        QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::red));
        // The far corner just inside the border: the last column is width - 1, so width - 2 is the
        // last one that belongs to the picture.
        QCOMPARE(shown.pixelColor(box.width() - 2, box.height() - 2), QColor(Qt::red));
        QVERIFY(shown.pixelColor(0, 0) != QColor(Qt::red));
    }

    void emptyPictureKeepsTheBox() {
        FrmIcon &icon = forms::Icon();
        icon.ShowImage(loaded(solidBitmap(Qt::blue, 40, 10)));
        const QSize before = icon.size();
        // The 40 x 10 picture has set a 42 x 12 box, which an empty picture must leave as it is.
        icon.ShowImage(Picture());
        QCOMPARE(icon.Image1->size(), QSize(42, 12));
        QCOMPARE(icon.size(), before);
    }

    void positionRestoredAndSaved() {
        Reg().setSection(schema::FormIcon);
        QVERIFY(Reg().SaveKey(schema::Top, QStringLiteral("4500")));
        QVERIFY(Reg().SaveKey(schema::Left, QStringLiteral("6000")));
        FrmIcon &icon = forms::Icon();
        // Twips divided by 15: Left 6000 gives x = 400 and Top 4500 gives y = 300.
        QCOMPARE(icon.geometry().topLeft(), QPoint(400, 300));

        icon.setGeometry(QRect(QPoint(123, 45), icon.size()));
        // Unloading is what writes the position: y 45 * 15 = 675 and x 123 * 15 = 1845.
        forms::unloadIcon();
        QVERIFY(!forms::iconLoaded());
        Reg().setSection(schema::FormIcon);
        QCOMPARE(Reg().GetKey(schema::Top), QStringLiteral("675"));
        QCOMPARE(Reg().GetKey(schema::Left), QStringLiteral("1845"));

        // The next load stands where the last one was left.
        QCOMPARE(forms::Icon().geometry().topLeft(), QPoint(123, 45));
    }

    void unreadablePositionKeepsTheDesign() {
        Reg().setSection(schema::FormIcon);
        QVERIFY(Reg().SaveKey(schema::Top, QStringLiteral("abc")));
        QVERIFY(Reg().SaveKey(schema::Left, QStringLiteral("1500")));
        // Each coordinate falls back alone: Left gives 1500 / 15 = 100, while the unreadable Top
        // keeps the designed 188.
        QCOMPARE(forms::Icon().geometry().topLeft(), QPoint(100, 188));
    }

    void unloadingAnUnloadedWindowWritesNothing() {
        // With no window loaded there is no position to write, so the key stays absent from the
        // fresh store.
        forms::unloadIcon();
        Reg().setSection(schema::FormIcon);
        QCOMPARE(Reg().GetKey(schema::Top), QString());
    }
};

QTEST_MAIN(TestFrmIcon)
#include "tst_frmicon.moc"
