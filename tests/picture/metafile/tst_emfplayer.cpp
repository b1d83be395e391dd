// SPDX-License-Identifier: MIT
// EMF pictures: mapping modes, world transform, paths, clipping, stock objects, text,
// bitmaps, 16-bit records, EMF+ comments, natural size and refusals, on pixels.
#include <QImageReader>
#include <QPainter>
#include <QRawFont>
#include <QtTest>
#include <limits>

#include "picture/formats.h"
#include "picture/metafile/budget.h"
#include "picture/metafile/canvas.h"
#include "picture/picture.h"
#include "support/encoders.h"
#include "support/hostilepictures.h"
#include "support/memoryuse.h"
#include "support/metafilewriter.h"
#include "support/pixelchecks.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {
constexpr QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);
// Stock handles have the top bit set: they need no create record and cannot clash with the small
// numbers the tests give their own objects.
constexpr quint32 kNullPen = 0x80000008, kNullBrush = 0x80000005, kBlackBrush = 0x80000004;

// Paints the picture over the whole image, so with the default size a 100 x 100 picture gets one
// pixel per unit. A refused file comes back plain white, so a test that looks for white needs a
// check for ink beside it.
QImage render(const QByteArray &bytes, QSize size = QSize(100, 100)) {
    const Picture::Loaded loaded = loadEmf(bytes);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!loaded.ok()) return image;
    QPainter painter(&image);
    loaded.picture.paint(painter, image.rect());
    return image;
}

// A 100 x 100 pixel picture with no pen and a red brush selected.
EmfWriter redNoPen() {
    // Handle 1 is taken by the brush, so tests that add objects number them from 2. Without a pen
    // a shape's ink ends at its fill, and its bounds can be compared with the rectangle that was
    // recorded.
    EmfWriter e(QSize(100, 100));
    e.selectObject(kNullPen);
    e.createBrush(1, 0, kRed);
    e.selectObject(1);
    return e;
}

}  // namespace

// QtTest runs the private slots in turn; a slot ending in _data fills the table first and its
// partner then runs once per row. Most tests record a small EMF with EmfWriter, draw it with
// render() and look at single pixels or the bounds of the ink.
class TestEmfPlayer : public QObject {
    Q_OBJECT
private slots:
    void mapping_data();
    void mapping();
    void penWidth_data();
    void penWidth();
    void savedStateKeepsWorldTransform();
    void paths();
    void clipPath();
    void clipRegion_data();
    void clipRegion();
    void stockAndDeletedObjects();
    void sixteenBitRecords();
    void textAlignment_data();
    void textAlignment();
    void stretchDiBits();
    void emfPlusCommentsAreSkipped();
    void arcDirection();
    void naturalSize_data();
    void naturalSize();
    void refusals_data();
    void refusals();
    void badRecordMidStream();
    void extremeObjectFields();
    void underlinedPlacedText();
    void wingdingsDrawAsUnicode_data();
    void wingdingsDrawAsUnicode();
    void samplePictures();
    void monochromeBrush();
    void workBudget();
    void gradientTriangle();
    void blitSourceTransform();
    void sourceLargerThanBitmap();
    void bitmapsHonourAllocationLimit();
    void paletteIndexedColours();
    void textInPath();
    void glyphIndexes();
    void cosmeticDotsWhenReduced();
    void hugeFontCostsNoMoreThanThePicture();
    void strokesCutToTheSurface_data();
    void strokesCutToTheSurface();
};

void TestEmfPlayer::mapping_data() {
    QTest::addColumn<QByteArray>("emf");
    // Each fills (20, 20)-(60, 60) of the 100 x 100 picture.
    {
        EmfWriter e = redNoPen();
        e.rectangle(QRect(20, 20, 40, 40));
        QTest::newRow("text") << e.finish();
    }
    {
        EmfWriter e = redNoPen();
        // Ten units make a pixel: 200 / 10 = 20 for the corner and 400 / 10 = 40 for the side.
        e.setMapMode(8);
        e.setWindowExt(QSize(1000, 1000));
        e.setViewportExt(QSize(100, 100));
        e.rectangle(QRect(200, 200, 400, 400));
        QTest::newRow("anisotropic") << e.finish();
    }
    {
        EmfWriter e = redNoPen();
        e.setMapMode(7);  // isotropic: the smaller scale wins on both axes
        // The scales are 100 / 1000 = 0.1 across and 100 / 500 = 0.2 down. With 0.1 on both axes
        // 200 to 600 becomes 20 to 60; with 0.2 the height would run from 40 to 120.
        e.setWindowExt(QSize(1000, 500));
        e.setViewportExt(QSize(100, 100));
        e.rectangle(QRect(200, 200, 400, 400));
        QTest::newRow("isotropic") << e.finish();
    }
    {
        EmfWriter e = redNoPen();
        e.setMapMode(8);
        // The window origin is taken off before scaling and the viewport origin added after: (100
        // - 100) x 4 + 20 = 20 and (110 - 100) x 4 + 20 = 60.
        e.setWindowOrg(QPoint(100, 100));
        e.setWindowExt(QSize(10, 10));
        e.setViewportOrg(QPoint(20, 20));
        e.setViewportExt(QSize(40, 40));
        e.rectangle(QRect(100, 100, 10, 10));
        QTest::newRow("origins") << e.finish();
    }
    {
        // 0.01 mm per unit, y up: 20 px is 529.17 units at 96 dpi.
        EmfWriter e = redNoPen();
        // With y up, places lower on the picture have more negative y. The far corner is 1587 x 96
        // / 2540 = 59.98 pixels.
        e.setMapMode(3);
        e.rectangle(QRect(QPoint(529, -529), QPoint(1587, -1587)));
        QTest::newRow("himetric") << e.finish();
    }
    {
        EmfWriter e = redNoPen();
        // A twip is 1/1440 inch, so 15 of them make a pixel at 96 dpi: 300 / 15 = 20 and 900 / 15
        // = 60.
        e.setMapMode(6);  // twips
        e.rectangle(QRect(QPoint(300, -300), QPoint(900, -900)));
        QTest::newRow("twips") << e.finish();
    }
    {
        EmfWriter e = redNoPen();
        // Scale comes before offset: 5 x 2 + 10 = 20 and 25 x 2 + 10 = 60.
        e.setWorldTransform(QTransform(2, 0, 0, 2, 10, 10));
        e.rectangle(QRect(5, 5, 20, 20));
        QTest::newRow("world transform") << e.finish();
    }
    {
        EmfWriter e = redNoPen();
        e.setWorldTransform(QTransform::fromScale(2, 2));
        // 5 x 2 + 10 = 20. Multiplied on the wrong side it would be (5 + 10) x 2 = 30, and the ink
        // would start 10 pixels off.
        e.modifyWorldTransform(QTransform::fromTranslate(10, 10), 3);  // right: after scaling
        e.rectangle(QRect(5, 5, 20, 20));
        QTest::newRow("world transform, right multiply") << e.finish();
    }
    {
        EmfWriter e = redNoPen();
        e.setWorldTransform(QTransform::fromScale(2, 2));
        // (5 + 5) x 2 = 20 and (25 + 5) x 2 = 60; on the wrong side the corner would land at 5 x 2
        // + 5 = 15.
        e.modifyWorldTransform(QTransform::fromTranslate(5, 5), 2);  // left: before scaling
        e.rectangle(QRect(5, 5, 20, 20));
        QTest::newRow("world transform, left multiply") << e.finish();
    }
}

void TestEmfPlayer::mapping() {
    QFETCH(QByteArray, emf);
    const QImage image = render(emf);
    const QRect ink = inkBounds(image);
    QVERIFY2(inkAt(ink, QRect(20, 20, 40, 40)), qPrintable(describeRect(ink)));
    // The bounds alone would also fit an outline or another colour, so the middle is checked for
    // the red fill.
    QVERIFY(near(image.pixel(40, 40), kRed));
}

void TestEmfPlayer::penWidth_data() {
    QTest::addColumn<int>("mapMode");
    QTest::addColumn<int>("scale");   // logical units per pixel
    QTest::addColumn<int>("width");   // pen width, logical units
    QTest::addColumn<int>("pixels");  // thickness expected on the picture
    QTest::newRow("text, 10 wide") << 1 << 1 << 10 << 10;
    QTest::newRow("anisotropic, 100 wide at 10 per pixel") << 8 << 10 << 100 << 10;
    // Four pixels to the unit, so a pen 3 units wide is 12 pixels thick.
    QTest::newRow("anisotropic, zoomed in") << 8 << -4 << 3 << 12;
    // Width 0 stays a hairline under the same zoom, even though the pen record carries the
    // geometric flag.
    QTest::newRow("cosmetic stays one pixel") << 8 << -4 << 0 << 1;
}

void TestEmfPlayer::penWidth() {
    QFETCH(int, mapMode);
    QFETCH(int, scale);
    QFETCH(int, width);
    QFETCH(int, pixels);
    EmfWriter e(QSize(100, 100));
    e.setMapMode(mapMode);
    // A negative scale means pixels per logical unit.
    const int window = scale > 0 ? 100 * scale : 100 / -scale;
    // Scale 10 gives a window of 1000 units over 100 pixels, scale -4 one of 25 units over the
    // same 100. In the text row the window is 100 to 100, which changes nothing.
    e.setWindowExt(QSize(window, window));
    e.setViewportExt(QSize(100, 100));
    e.createPen(1, 0x00010000 | 0x200, width, kBlue);  // geometric, flat caps
    e.selectObject(1);
    e.moveTo(QPoint(0, window / 2));
    e.lineTo(QPoint(window, window / 2));
    const QImage image = render(e.finish());
    int thickness = 0;
    // Counts the blue pixels down one column in the middle of the line, away from its ends. A
    // blended edge row may or may not count as blue, hence the one pixel of leeway below.
    for (int y = 0; y < 100; ++y) thickness += near(image.pixel(50, y), kBlue);
    QVERIFY2(std::abs(thickness - pixels) <= 1, qPrintable(QString::number(thickness)));
}

// Both the transform and the brush change after the save, so the restore has to bring back both.
// With the scaling left in force the rectangle would cover the whole picture, and with the second
// brush it would be blue.
void TestEmfPlayer::savedStateKeepsWorldTransform() {
    EmfWriter e = redNoPen();
    e.setWorldTransform(QTransform::fromTranslate(20, 20));
    e.saveDc();
    e.setWorldTransform(QTransform::fromScale(5, 5));
    e.createBrush(2, 0, kBlue);
    e.selectObject(2);
    // A negative number counts back from the latest save: -1 is the one just made.
    e.restoreDc(-1);
    e.rectangle(QRect(0, 0, 40, 40));
    const QImage image = render(e.finish());
    QVERIFY2(inkAt(inkBounds(image), QRect(20, 20, 40, 40)),
             qPrintable(describeRect(inkBounds(image))));
    QVERIFY(near(image.pixel(40, 40), kRed));
}

void TestEmfPlayer::paths() {
    EmfWriter e = redNoPen();
    e.beginPath();
    e.moveTo(QPoint(10, 10));
    e.lineTo(QPoint(50, 10));
    e.lineTo(QPoint(50, 50));
    e.lineTo(QPoint(10, 50));
    e.closeFigure();
    // Shapes inside the bracket join the path instead of being drawn.
    e.rectangle(QRect(60, 60, 30, 30));
    // Red is still the selected brush up to here, so anything drawn inside the bracket would show
    // as red. Blue is chosen after it, and blue in both figures shows that they were painted by
    // the fill, with the brush selected at that time.
    e.endPath();
    e.createBrush(2, 0, kBlue);
    e.selectObject(2);
    e.fillPath();
    const QImage image = render(e.finish());
    QVERIFY(near(image.pixel(30, 30), kBlue));
    QVERIFY(near(image.pixel(75, 75), kBlue));
    QCOMPARE(image.pixel(5, 5), kWhite);
    // This point lies in the gap between the two figures, and would be painted if they had been
    // joined into one.
    QCOMPARE(image.pixel(55, 55), kWhite);
}

void TestEmfPlayer::clipPath() {
    EmfWriter e = redNoPen();
    e.beginPath();
    e.ellipse(QRect(0, 0, 100, 100));
    e.endPath();
    e.selectClipPath(5);  // RGN_COPY
    e.rectangle(QRect(0, 0, 100, 100));
    const QImage image = render(e.finish());
    QVERIFY(near(image.pixel(50, 50), kRed));
    // The corner is about 66 pixels from the centre of a circle of radius 50, so it has to stay
    // outside the clip.
    QCOMPARE(image.pixel(3, 3), kWhite);
    QCOMPARE(image.pixel(96, 96), kWhite);
}

void TestEmfPlayer::clipRegion_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("inside");   // (30, 30), in the region
    QTest::addColumn<bool>("outside");  // (80, 80)
    // No clip is set before the region, so intersecting with it and copying it give the same
    // picture; taking it away gives the opposite one.
    QTest::newRow("and") << 1 << true << false;
    QTest::newRow("diff") << 4 << false << true;
    QTest::newRow("copy") << 5 << true << false;
}

void TestEmfPlayer::clipRegion() {
    QFETCH(int, mode);
    QFETCH(bool, inside);
    QFETCH(bool, outside);
    EmfWriter e = redNoPen();
    // The two rectangles make an L. The fill covers the whole picture, so whether a point is red
    // depends on the clip alone.
    e.extSelectClipRgn({QRect(20, 20, 20, 20), QRect(20, 40, 40, 10)}, mode);
    e.rectangle(QRect(0, 0, 100, 100));
    const QImage image = render(e.finish());
    QCOMPARE(near(image.pixel(30, 30), kRed), inside);
    QCOMPARE(near(image.pixel(80, 80), kRed), outside);
}

void TestEmfPlayer::stockAndDeletedObjects() {
    EmfWriter e(QSize(100, 100));
    e.selectObject(kNullPen);
    e.selectObject(kBlackBrush);
    e.rectangle(QRect(0, 0, 50, 50));
    // With no brush the second rectangle leaves its middle white, which tells the null brush from
    // the black one selected before it.
    e.selectObject(kNullBrush);
    e.createPen(1, 0, 4, kBlue);
    e.selectObject(1);
    e.rectangle(QRect(50, 50, 40, 40));  // outline only
    // A deleted pen stays selected until replaced; selecting a deleted handle changes nothing.
    e.deleteObject(1);
    // If this dropped the pen, or fell back to a default one, the line below would not be blue.
    e.selectObject(1);
    e.moveTo(QPoint(0, 95));
    e.lineTo(QPoint(100, 95));
    const QImage image = render(e.finish());
    QVERIFY(near(image.pixel(25, 25), Qt::black));
    QCOMPARE(image.pixel(70, 70), kWhite);
    QVERIFY(near(image.pixel(50, 70), kBlue));
    QVERIFY(near(image.pixel(10, 95), kBlue));
}

void TestEmfPlayer::sixteenBitRecords() {
    EmfWriter e = redNoPen();
    e.polygon16(QPolygon({QPoint(0, 0), QPoint(40, 0), QPoint(40, 40), QPoint(0, 40)}));
    e.polyPolygon16({QPolygon({QPoint(60, 0), QPoint(100, 0), QPoint(100, 40), QPoint(60, 40)}),
                     QPolygon({QPoint(0, 60), QPoint(40, 60), QPoint(40, 100), QPoint(0, 100)})});
    // The blue pen comes after the polygons, which are therefore drawn without an outline.
    e.createPen(2, 0, 3, kBlue);
    e.selectObject(2);
    e.polyline16(QPolygon({QPoint(60, 80), QPoint(100, 80)}));
    // The four points share y = 60, so the curve is a straight line and has to pass through (75,
    // 60).
    e.polyBezier16(QPolygon({QPoint(60, 60), QPoint(70, 60), QPoint(80, 60), QPoint(100, 60)}));
    const QImage image = render(e.finish());
    QVERIFY(near(image.pixel(20, 20), kRed));
    QVERIFY(near(image.pixel(80, 20), kRed));
    QVERIFY(near(image.pixel(20, 80), kRed));
    QVERIFY(near(image.pixel(80, 80), kBlue));
    QVERIFY(near(image.pixel(75, 60), kBlue));
    QCOMPARE(image.pixel(50, 50), kWhite);
}

void TestEmfPlayer::textAlignment_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("horizontal");  // -1 ink left of x, 0 both sides, 1 right
    QTest::addColumn<int>("vertical");    // -1 ink above y, 1 below
    QTest::addColumn<bool>("advances");
    // The alignment is a sum of flags: 2 is right, 6 centre, 8 bottom and 24 baseline, so 30 is
    // centre on the baseline and 10 is right and bottom.
    QTest::newRow("left top") << 0 << 1 << 1 << false;
    QTest::newRow("right top") << 2 << -1 << 1 << false;
    // Capital H has no part below the baseline, so its ink ends at the reference line.
    QTest::newRow("centre baseline") << 30 << 0 << -1 << false;
    QTest::newRow("right bottom, advances") << 10 << -1 << -1 << true;
    QTest::newRow("left top, advances") << 0 << 1 << 1 << true;
}

void TestEmfPlayer::textAlignment() {
    QFETCH(int, align);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(bool, advances);
    EmfWriter e(QSize(200, 200));
    // A negative height gives the size of the characters themselves, without the line's extra
    // spacing.
    e.createFont(1, -30, QStringLiteral("Liberation Sans"), 700);
    e.selectObject(1);
    e.setBkMode(1);
    e.setTextAlign(align);
    // Advances spread the letters to 20 units each: 80 in all.
    e.extTextOutW(QPoint(100, 100), QStringLiteral("HHHH"),
                  advances ? QList<qint32>{20, 20, 20, 20} : QList<qint32>{});
    const QRect ink = inkBounds(render(e.finish(), QSize(200, 200)));
    QVERIFY(!ink.isEmpty());
    // Two pixels of leeway on the side of the reference point cover blended edges. The far limit
    // makes sure the text really runs that way and is not a speck beside the point.
    if (horizontal > 0) QVERIFY(ink.left() >= 98 && ink.right() > 130);
    if (horizontal < 0) QVERIFY(ink.right() <= 102 && ink.left() < 70);
    if (horizontal == 0) QVERIFY(ink.left() < 85 && ink.right() > 115);
    if (vertical > 0) QVERIFY(ink.top() >= 98 && ink.bottom() > 110);
    if (vertical < 0) QVERIFY(ink.bottom() <= 102 && ink.top() < 90);
    // The last H starts at 100 + 3 x 20 = 160, so its ink has to reach past 170.
    if (advances && horizontal > 0)
        QVERIFY2(ink.left() + ink.width() > 170, qPrintable(describeRect(ink)));
}

void TestEmfPlayer::stretchDiBits() {
    const QImage quad = quadrants();
    for (int bits : {32, 8, 1}) {
        EmfWriter e(QSize(100, 100));
        // In black and white the four colours are gone and what is left depends on the conversion,
        // so for 1 bit neither the colours nor the extent are checked.
        const QImage source = bits == 1 ? quad.convertToFormat(QImage::Format_Mono) : quad;
        e.stretchDiBits(QRect(20, 20, 40, 40), QRect(0, 0, 2, 2), encodeDib(source, bits));
        const QImage image = render(e.finish());
        if (bits != 1) {
            // Each source pixel becomes a 20 x 20 block; 30 and 50 are the block centres on both
            // axes.
            QVERIFY(near(image.pixel(30, 30), kRed));
            QVERIFY(near(image.pixel(50, 30), kGreen));
            QVERIFY(near(image.pixel(30, 50), kBlue));
            QVERIFY(near(image.pixel(50, 50), QColor(255, 255, 0)));
        }
        QVERIFY2(inkAt(inkBounds(image), QRect(20, 20, 40, 40)) || bits == 1,
                 qPrintable(describeRect(inkBounds(image))));
        QCOMPARE(image.pixel(10, 10), kWhite);
    }
}

void TestEmfPlayer::emfPlusCommentsAreSkipped() {
    EmfWriter e = redNoPen();
    QByteArray plus("EMF+");
    plus.append(QByteArray(28, '\x01'));  // an EMF+ record the player has no use for
    // One such comment comes before the rectangle and one after it, so neither may stop the
    // playback or disturb the drawing.
    e.comment(plus);
    e.rectangle(QRect(20, 20, 40, 40));
    e.comment(plus);
    const QImage image = render(e.finish());
    QVERIFY(inkAt(inkBounds(image), QRect(20, 20, 40, 40)));
}

void TestEmfPlayer::arcDirection() {
    // A pie from the right-hand point to the top point: counter-clockwise is the top-right
    // quarter, clockwise the other three.
    for (int direction : {1, 2}) {
        EmfWriter e = redNoPen();
        e.setArcDirection(direction);
        e.arc(47, QRect(0, 0, 100, 100), QPoint(100, 50), QPoint(50, 0));
        const QImage image = render(e.finish());
        // Both points are looked at in both directions: (70, 30) lies in the top-right quarter,
        // (30, 70) in the bottom-left, and exactly one of them is red each time.
        QCOMPARE(near(image.pixel(70, 30), kRed), direction == 1);
        QCOMPARE(near(image.pixel(30, 70), kRed), direction == 2);
    }
}

void TestEmfPlayer::naturalSize_data() {
    QTest::addColumn<QByteArray>("emf");
    QTest::addColumn<QSize>("size");
    // The other rows' rectangles are one unit wider than their measure, because a QRect's right
    // edge is left + width - 1: 5081 wide ends at 5080, and 5080 x 96 / 2540 = 192.
    QTest::newRow("pixels") << EmfWriter(QSize(123, 45)).finish() << QSize(123, 45);
    // 50.8 x 25.4 mm is 2 x 1 inches: 192 x 96 pixels.
    QTest::newRow("frame in mm") << EmfWriter::withFrame(QRect(0, 0, 5081, 2541)).finish()
                                 << QSize(192, 96);
    // The frame runs from 1000 to 3540, which is 2540 units or one inch. Taking the right edge for
    // the width would give 134 pixels in place of 96.
    QTest::newRow("frame off origin")
        << EmfWriter::withFrame(QRect(1000, 1000, 2541, 2541)).finish() << QSize(96, 96);
}

void TestEmfPlayer::naturalSize() {
    QFETCH(QByteArray, emf);
    QFETCH(QSize, size);
    // Goes through Picture::fromBytes, so the file also has to be recognised as an EMF, which
    // loadEmf() takes for granted.
    const Picture::Loaded loaded = Picture::fromBytes(emf);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.picture.naturalSize(), size);
}

void TestEmfPlayer::refusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LoadError>("error");
    EmfWriter e = redNoPen();
    e.rectangle(QRect(0, 0, 10, 10));
    // The rows below damage copies of this file; writing to a copied QByteArray detaches it, so
    // the good bytes stay whole for the next row.
    const QByteArray good = e.finish();
    QTest::newRow("header cut short") << good.left(60) << LoadError::Truncated;
    QByteArray headerTooBig = good;
    // The size is little-endian at offset 4. Setting its second byte turns 88 into 88 + 4096 =
    // 4184, far more than the file holds.
    headerTooBig[5] = 0x10;  // header record claims 4 KiB
    QTest::newRow("header past the end") << headerTooBig << LoadError::Truncated;
    QByteArray oddSize = good;
    // The header takes 88 bytes, and a record starts with a 4-byte type followed by its 4-byte
    // size.
    oddSize[88 + 4] = 13;  // first record's size not a multiple of 4
    QTest::newRow("unaligned first record") << oddSize << LoadError::Corrupt;
    QByteArray tiny = good;
    // 4 is a multiple of 4, so the alignment rule lets it pass; it fails because type and size
    // alone take 8 bytes.
    tiny[88 + 4] = 4;
    QTest::newRow("first record smaller than its header") << tiny << LoadError::Corrupt;
    // The cut falls exactly at the end of the header: the header is whole, but not one record
    // follows it.
    QTest::newRow("header only, cut") << good.left(88) << LoadError::Truncated;
}

// Damage in the header or the first record refuses the whole file. Damage further on keeps what
// was drawn before it, as badRecordMidStream() checks.
void TestEmfPlayer::refusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(LoadError, error);
    const Picture::Loaded loaded = loadEmf(bytes);
    QVERIFY(!loaded.ok());
    QCOMPARE(loaded.error, error);
}

void TestEmfPlayer::extremeObjectFields() {
    // The most negative 32-bit pen width and text angle have no positive counterpart: they
    // are drawn as far as they make sense, without arithmetic past the type (found by the
    // fuzzer; the sanitizer build checks it).
    constexpr int kMin = std::numeric_limits<qint32>::min();
    EmfWriter e(QSize(100, 100));
    e.createPen(1, 0, kMin, kRed);
    e.selectObject(1);
    e.moveTo(QPoint(0, 50));
    e.lineTo(QPoint(100, 50));
    e.createFont(2, -30, QStringLiteral("Liberation Sans"), 400, kMin);
    e.selectObject(2);
    e.extTextOutW(QPoint(50, 50), QStringLiteral("Hi"));
    // Ink from either the line or the text is enough here.
    QVERIFY(!inkBounds(render(e.finish())).isEmpty());
}

void TestEmfPlayer::underlinedPlacedText() {
    // Characters placed by their advances keep their font's underline.
    EmfWriter e(QSize(100, 100));
    e.createFont(1, -30, QStringLiteral("Liberation Sans"), 400, 0, true);
    e.selectObject(1);
    e.setBkMode(1);
    e.setTextAlign(24);  // baseline
    // An advance of 35 is several times the width of an i, so the letters stand apart and have to
    // be placed one by one.
    e.extTextOutW(QPoint(10, 50), QStringLiteral("iii"), {35, 35, 35});
    const QImage image = render(e.finish());
    // Under the first letter, below the baseline where an i has no ink of its own.
    bool underlined = false;
    // The baseline is at y = 50. A single dark pixel in this strip of 8 x 6 is enough, so the
    // exact place and thickness of the underline are left to the font.
    for (int y = 51; y < 57; ++y)
        for (int x = 10; x < 18; ++x) underlined |= qGray(image.pixel(x, y)) < 128;
    QVERIFY(underlined);
}

void TestEmfPlayer::wingdingsDrawAsUnicode_data() {
    QTest::addColumn<QString>("codes");  // as wide records give them, in the private range
    QTest::addColumn<QString>("unicode");
    // The codes are the font's own byte values raised by 0xF000: 0x81 is written as U+F081.
    QTest::newRow("circled numbers")
        << QStringLiteral("\uF081\uF08A\uF08C") << QStringLiteral("①⑩❶");
    QTest::newRow("arrows") << QStringLiteral("\uF0E8\uF0DF\uF0F0") << QStringLiteral("➔←⇨");
    QTest::newRow("marks") << QStringLiteral("\uF0FC\uF0FE\uF0AB") << QStringLiteral("✓☑★");
}

void TestEmfPlayer::wingdingsDrawAsUnicode() {
    // Wingdings' codes draw as the Unicode symbols they stand for, in the font standing in.
    QFETCH(QString, codes);
    QFETCH(QString, unicode);
    const auto picture = [](const QString &face, const QString &text) {
        EmfWriter e(QSize(100, 40));
        e.createFont(1, -24, face);
        e.selectObject(1);
        e.setBkMode(1);
        e.extTextOutW(QPoint(5, 5), text);
        return render(e.finish(), QSize(100, 40));
    };
    const QImage symbols = picture(QStringLiteral("Wingdings"), codes);
    // Two blank pictures would be equal as well, so this has to come before the comparison.
    QVERIFY(!inkBounds(symbols).isEmpty());
    // The pictures are compared pixel by pixel, so the font that stands in has to be DejaVu Sans;
    // choosing another one means changing this line too.
    QCOMPARE(symbols, picture(QStringLiteral("DejaVu Sans"), unicode));
}

void TestEmfPlayer::badRecordMidStream() {
    EmfWriter e = redNoPen();
    e.rectangle(QRect(0, 0, 50, 100));
    e.rectangle(QRect(50, 0, 50, 100));
    QByteArray bytes = e.finish();
    // The second rectangle: after the header, select (12), brush (24), select (12), rectangle (24).
    const int second = 88 + 12 + 24 + 12 + 24;
    // Type 43 is the rectangle record. The check fails here if the writer's record sizes change,
    // before the wrong bytes get overwritten.
    QCOMPARE(quint8(bytes[second]), quint8(43));
    // The two bytes turn the size from 24 into 0xFFF0 = 65,520: still a multiple of 4, but far
    // past the end of the file.
    bytes[second + 4] = char(0xF0);
    bytes[second + 5] = char(0xFF);
    const QImage image = render(bytes);
    QVERIFY(near(image.pixel(25, 50), kRed));
    QCOMPARE(image.pixel(75, 50), kWhite);
}

void TestEmfPlayer::samplePictures() {
    // The pictures the program ships as samples load through the sniffer and draw.
    const auto samples = sampleMetafiles();
    // Adding or removing a sample means changing this number.
    QCOMPARE(samples.size(), 4);
    for (const auto &[name, bytes] : samples) {
        const Picture::Loaded loaded = Picture::fromBytes(bytes);
        QVERIFY2(loaded.ok(), qPrintable(name));
        QImage image(loaded.picture.naturalSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        loaded.picture.paint(painter, image.rect());
        painter.end();
        // Asks for ink over more than half the width, so a sample of which only a corner was drawn
        // fails.
        QVERIFY2(inkBounds(image).width() > image.width() / 2, qPrintable(name));
    }
}

void TestEmfPlayer::monochromeBrush() {
    // 1 bits take the background colour, 0 bits the text colour, both as they stand when
    // the brush draws.
    QImage pattern(8, 8, QImage::Format_RGB32);
    // The top four rows become white, the 1 bits, and the bottom four stay black, the 0 bits.
    pattern.fill(Qt::black);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) pattern.setPixel(x, y, qRgb(255, 255, 255));
    EmfWriter e(QSize(100, 100));
    e.selectObject(kNullPen);
    e.createMonoBrush(1, pattern);
    e.selectObject(1);
    // Both colours are set after the brush was made and selected, so a brush that fixed its
    // colours at either moment would fail.
    e.setTextColor(kRed);
    e.setBkColor(kBlue);
    e.rectangle(QRect(0, 0, 100, 100));
    const QImage image = render(e.finish());
    // The pattern repeats every 8 pixels: 1, 9 and 41 all fall on its row 1, and 5, 13 and 45
    // below on its row 5.
    for (int y : {1, 9, 41})
        QVERIFY2(near(image.pixel(50, y), kBlue), qPrintable(QColor(image.pixel(50, y)).name()));
    for (int y : {5, 13, 45})
        QVERIFY2(near(image.pixel(50, y), kRed), qPrintable(QColor(image.pixel(50, y)).name()));
}

void TestEmfPlayer::workBudget() {
    // A playback stops where its budget ends, with what came before drawn.
    EmfWriter e = redNoPen();
    e.rectangle(QRect(0, 0, 50, 100));
    // These records draw nothing but still use up the budget. The first rectangle is the 4th
    // record after the header and the second the 105th, so a budget of 50 ends between them.
    for (int i = 0; i < 100; ++i) e.setBkMode(1);
    e.rectangle(QRect(50, 0, 50, 100));
    const QByteArray bytes = e.finish();
    const metafile::PlaybackBudget saved = metafile::playbackBudget();
    metafile::setPlaybackBudget({50, 10'000});
    const QImage cut = render(bytes);
    // The budget outlives this test, and a failing QVERIFY returns at once, so it is put back
    // before the first check.
    metafile::setPlaybackBudget(saved);
    QVERIFY(near(cut.pixel(25, 50), kRed));
    QCOMPARE(cut.pixel(75, 50), kWhite);
    // The same bytes under the usual budget show that it was the budget that held back the second
    // rectangle.
    const QImage whole = render(bytes);
    QVERIFY(near(whole.pixel(75, 50), kRed));
}

void TestEmfPlayer::gradientTriangle() {
    EmfWriter e(QSize(100, 100));
    e.gradientFill({{QPoint(0, 0), kRed}, {QPoint(100, 0), kGreen}, {QPoint(0, 100), kBlue}},
                   {{0, 1, 2}}, 2);
    const QImage image = render(e.finish());
    QVERIFY(near(image.pixel(3, 3), kRed));
    QVERIFY(near(image.pixel(94, 2), kGreen));
    QVERIFY(near(image.pixel(2, 94), kBlue));
    // Halfway along the top edge red and green are mixed in equal parts, with almost no blue.
    QVERIFY(near(image.pixel(48, 2), QColor(128, 128, 0)));
    // The slanted edge is the line x + y = 100, so (80, 80) is outside the triangle.
    QCOMPARE(image.pixel(80, 80), kWhite);
}

void TestEmfPlayer::blitSourceTransform() {
    // The source rectangle is in units a tenth of the bitmap's pixels: the right column.
    EmfWriter e(QSize(100, 100));
    // A tenth of (10, 0, 10, 20) is (1, 0, 1, 2): one pixel wide and two high, green above yellow.
    // That column fills the whole target.
    e.stretchBlt(QRect(20, 20, 40, 40), QRect(10, 0, 10, 20), QTransform::fromScale(0.1, 0.1),
                 encodeDib(quadrants(), 24));
    const QImage image = render(e.finish());
    QVERIFY(near(image.pixel(30, 30), kGreen));
    QVERIFY(near(image.pixel(50, 50), QColor(255, 255, 0)));
}

void TestEmfPlayer::sourceLargerThanBitmap() {
    EmfWriter e(QSize(100, 100));
    // The source asks for 4 x 4 pixels of a bitmap of 2 x 2. The checks expect the bitmap over the
    // whole target, as with a 2 x 2 source; drawn at the asked scale it would end at (40, 40) and
    // leave (50, 50) white.
    e.stretchDiBits(QRect(20, 20, 40, 40), QRect(0, 0, 4, 4), encodeDib(quadrants(), 24));
    const QImage image = render(e.finish());
    QVERIFY(near(image.pixel(30, 30), kRed));
    QVERIFY(near(image.pixel(50, 50), QColor(255, 255, 0)));
}

void TestEmfPlayer::bitmapsHonourAllocationLimit() {
    // The process's image allocation limit bounds a metafile's bitmaps as it bounds the
    // pictures the raster decoders read: 700 x 700 pixels take about 1.9 MB.
    QImage big(700, 700, QImage::Format_Mono);
    big.fill(0);
    EmfWriter e(QSize(100, 100));
    e.stretchDiBits(QRect(0, 0, 100, 100), QRect(0, 0, 700, 700), encodeDib(big, 1));
    const QByteArray bytes = e.finish();
    // Drawn once without the limit, so that the white pixel at the end can be put down to the
    // limit.
    QVERIFY(!near(render(bytes).pixel(50, 50), Qt::white));
    const int saved = QImageReader::allocationLimit();
    // The limit is in megabytes. The 1-bit rows take about 60 KB in the file, so it has to be the
    // decoded size, 700 x 700 x 4 bytes, that is held against it.
    QImageReader::setAllocationLimit(1);
    const QImage limited = render(bytes);
    // The setting belongs to the whole process and a failing check returns at once, so it is
    // restored first.
    QImageReader::setAllocationLimit(saved);
    QCOMPARE(limited.pixel(50, 50), kWhite);
}

void TestEmfPlayer::paletteIndexedColours() {
    // A two-colour DIB whose table gives palette entries 1 and 0 in place of colours.
    QByteArray info;
    for (quint32 v : {40u, 2u, 1u}) put32(info, v);
    put16(info, 1);
    put16(info, 1);
    for (quint32 v : {0u, 0u, 0u, 0u, 2u, 0u}) put32(info, v);
    // Each table entry is a 16-bit index and not a 4-byte colour. Entry 0 names palette colour 1,
    // blue, and entry 1 names colour 0, red; the swap shows whether the indexes are followed.
    put16(info, 1);
    put16(info, 0);
    QByteArray bits;
    // The low byte is stored first, so the row starts with the bits 01 and the remaining bytes pad
    // it to 4.
    put32(bits, 0x40);  // pixel 0 uses entry 0, pixel 1 entry 1
    EmfWriter e(QSize(100, 100));
    e.createPalette(1, {kRed, kBlue});
    e.selectPalette(1);
    // The last argument says that the table holds palette indexes. Left to right the picture is
    // then blue and red.
    e.stretchDiBits(QRect(0, 0, 100, 100), QRect(0, 0, 2, 1), info, bits, 1);
    const QImage image = render(e.finish());
    QVERIFY2(near(image.pixel(25, 50), kBlue), qPrintable(QColor(image.pixel(25, 50)).name()));
    QVERIFY2(near(image.pixel(75, 50), kRed), qPrintable(QColor(image.pixel(75, 50)).name()));
}

void TestEmfPlayer::textInPath() {
    // Text between BeginPath and EndPath becomes outlines the fill paints.
    EmfWriter e = redNoPen();
    // Handle 1 is the red brush, which has to stay selected for the fill.
    e.createFont(2, -80, QStringLiteral("Liberation Sans"), 700);
    e.selectObject(2);
    e.setBkMode(1);
    e.beginPath();
    e.extTextOutW(QPoint(10, 10), QStringLiteral("H"));
    e.endPath();
    e.fillPath();
    const QImage image = render(e.finish());
    const QRect ink = inkBounds(image);
    QVERIFY2(ink.width() > 30 && ink.height() > 40, qPrintable(describeRect(ink)));
    // Three pixels in from the left edge is inside the H's left stem. Text drawn directly would
    // have the text colour, not the brush's red.
    QVERIFY(near(image.pixel(ink.left() + 3, ink.center().y()), kRed));
}

void TestEmfPlayer::glyphIndexes() {
    // Glyph numbers mean something only in the font they come from. They are read from Liberation
    // Sans while the record names Arial, so the test relies on Arial being drawn with Liberation
    // Sans.
    const QRawFont raw = QRawFont::fromFont(QFont(QStringLiteral("Liberation Sans")));
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("HH"));
    QCOMPARE(glyphs.size(), 2);
    QString indexes;
    // Each index travels as one 16-bit character of the record's string.
    for (quint32 g : glyphs) indexes.append(QChar(char16_t(g)));
    EmfWriter e(QSize(100, 100));
    e.createFont(1, -40, QStringLiteral("Arial"));
    e.selectObject(1);
    e.setBkMode(1);
    e.extTextOutW(QPoint(10, 10), indexes, {}, 0x10);  // ETO_GLYPH_INDEX
    const QRect ink = inkBounds(render(e.finish()));
    QVERIFY2(ink.width() > 30 && ink.height() > 20, qPrintable(describeRect(ink)));
}

void TestEmfPlayer::cosmeticDotsWhenReduced() {
    // Dots of a hairline pen, each a tenth of a pixel long once the picture is drawn.
    EmfWriter e(QSize(100, 100));
    e.setMapMode(8);
    e.setWindowExt(QSize(1000, 1000));
    e.setViewportExt(QSize(100, 100));
    e.createPen(1, 0, 0, Qt::black);
    e.selectObject(1);
    for (int x = 100; x < 900; x += 100) {
        // y = 505 is 50.5 pixels, the middle of pixel row 50.
        e.moveTo(QPoint(x, 505));
        e.lineTo(QPoint(x + 1, 505));
    }
    const QImage image = render(e.finish());
    for (int x = 10; x < 90; x += 10) {
        int darkest = 255;
        // Looks at the 3 x 3 pixels around the spot, since rounding may put the dot in a
        // neighbour. A dot shaded by its true length would cover a tenth of a pixel and stay far
        // lighter than 128.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                darkest = std::min(darkest, qGray(image.pixel(x + dx, 50 + dy)));
        QVERIFY2(darkest < 128, qPrintable(QString::number(darkest)));
    }
}

// Expands to main(), which runs the slots declared in the class, so the tests defined below it run
// as well.
QTEST_MAIN(TestEmfPlayer)
void TestEmfPlayer::hugeFontCostsNoMoreThanThePicture() {
    // Height -63,488 and width 33,554,432 in one short text record: its glyphs are drawn as
    // outlines, costing the picture's pixels, not an image of each glyph.
    const QByteArray emf = hugeFontEmf();
    const Picture::Loaded loaded = loadEmf(emf);
    QVERIFY(loaded.ok());
    for (const int side : {256, 512, 1024, 2048}) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Comes after the image is made and filled, so its own memory already counts in the figure
        // taken next and not in the growth.
        resetPeakResident();
        const qint64 before = residentBytes();
        {
            QPainter painter(&image);
            loaded.picture.paint(painter, image.rect());
        }
        const qint64 grown = peakResidentBytes() - before;
        // The allowance is twice the image plus 16 MB: 16.5 MB at 256 pixels a side, 48 MB at
        // 2048.
        QVERIFY2(grown < 2 * image.sizeInBytes() + (16 << 20),
                 qPrintable(QStringLiteral("%1 px: %2 MB").arg(side).arg(grown >> 20)));
        // Skipping the text would also keep the memory low, so there has to be ink.
        QVERIFY(!inkBounds(image).isEmpty());
    }
}

// A wide pen on a shape reaching thousands of pixels past the surface is outlined and cut to
// the surface before it is filled: what lands on the surface is what Qt's stroke draws on a
// surface holding the whole shape. (Qt's own stroke on the small surface shifts the dashes of
// a cosmetic pen: it skips the ones it finds off the surface.)
void TestEmfPlayer::strokesCutToTheSurface_data() {
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<bool>("opaque");
    const QPen solid(kRed, 60, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    QPen dashed = solid;
    dashed.setStyle(Qt::DashLine);
    QPen custom(kRed, 40, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Dash lengths are in pen widths: at 40 wide, 1 is 40 units and 0.5 is 20, and the offset of
    // 0.7 is 28.
    custom.setDashPattern({1, 0.5, 3, 0.5});
    custom.setDashOffset(0.7);
    QPen tooFine = solid;
    // Dashes and gaps of 0.0001 x 60 = 0.006 units, well under a pixel even where the transform
    // stretches 40 times.
    tooFine.setDashPattern({0.0001, 0.0001});
    QLinearGradient gradient(0, 0, 400, 0);
    gradient.setColorAt(0, kRed);
    gradient.setColorAt(1, kBlue);
    QPen shaded(QBrush(gradient), 60, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    QTest::newRow("solid, mitred") << solid << false;
    QTest::newRow("dashed, flat ends") << dashed << false;
    QTest::newRow("dashed on an opaque background") << dashed << true;
    QTest::newRow("own dashes, round") << custom << false;
    QTest::newRow("dashes too fine to see") << tooFine << false;
    QTest::newRow("gradient") << shaded << false;
    QPen cosmetic(kRed, 3, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
    // A cosmetic pen keeps its 3 pixels whatever the transform; the other pens are stretched along
    // with the shape.
    cosmetic.setCosmetic(true);
    QTest::newRow("cosmetic, 3 pixels, dashed") << cosmetic << false;
}

void TestEmfPlayer::strokesCutToTheSurface() {
    QFETCH(QPen, pen);
    QFETCH(bool, opaque);
    QPainterPath path;
    path.addEllipse(QRectF(100, 100, 300, 200));
    path.moveTo(50, 80);
    path.lineTo(420, 330);
    // Stretched and turned: the shape runs about 10,000 pixels down past a 60 x 40 surface.
    const QTransform stretched(0.08, 0.0135, -0.014, 40, 4, -4000);
    // The whole surface lies this far down one that holds the whole shape, pen and all.
    constexpr int below = 4000;
    // Draws the same stroke in two ways: cut, with strokeInView() on a 60 x 40 image, or in full,
    // with Qt's own stroke on an image 16,000 high of which the 40 rows from 4000 on are kept.
    // Clip, background and transform have to match in both.
    const auto draw = [&](bool cut) {
        QImage image(60, cut ? 40 : 16000, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Set before the transform, so the rectangle is in device pixels. It leaves a border of 2
        // pixels that has to stay white in both images.
        painter.setClipRect(QRect(2, cut ? 2 : below + 2, 56, 36));
        painter.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        painter.setBackground(kGreen);
        // The move is multiplied on the right, so it applies after the stretching and shifts by
        // whole device pixels.
        painter.setTransform(stretched * QTransform::fromTranslate(0, cut ? 0 : below));
        if (cut)
            metafile::strokeInView(painter, path, pen);
        else
            painter.strokePath(path, pen);
        painter.end();
        return cut ? image : image.copy(0, below, 60, 40);
    };
    const QImage expected = draw(false);
    const QImage actual = draw(true);
    // Without this, two images left blank would count as a match.
    QVERIFY(!inkBounds(expected).isEmpty());
    int worst = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                              std::abs(qBlue(a) - qBlue(e))});
        }
    // A difference of 8 in 255 leaves room for rounding along blended edges; a dash out of place
    // would change a channel by far more.
    QVERIFY2(worst <= 8, qPrintable(QStringLiteral("a channel differs by %1").arg(worst)));
}

#include "tst_emfplayer.moc"
