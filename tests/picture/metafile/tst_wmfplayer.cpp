// SPDX-License-Identifier: MIT
// WMF pictures: mapping, device-context state, object table, text, bitmaps, clipping,
// natural size and refusals, checked on pixels of a white image.
#include <QPainter>
#include <QtTest>

#include "picture/formats.h"
#include "picture/picture.h"
#include "support/encoders.h"
#include "support/hostilepictures.h"
#include "support/metafilewriter.h"
#include "support/pixelchecks.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {
constexpr QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);

QImage render(const QByteArray &bytes, QSize size = QSize(100, 100)) {
    const Picture::Loaded loaded = loadWmf(bytes);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!loaded.ok()) return image;
    QPainter painter(&image);
    loaded.picture.paint(painter, image.rect());
    return image;
}

// A 100 x 100 window drawn without pen, so fills show their exact extent.
WmfWriter plain100() {
    WmfWriter w;
    w.setMapMode(8);
    w.setWindowOrg(QPoint(0, 0));
    w.setWindowExt(QSize(100, 100));
    w.selectObject(w.createPen(5, 0, Qt::black));
    return w;
}

}  // namespace

class TestWmfPlayer : public QObject {
    Q_OBJECT
private slots:
    void mapping_data();
    void mapping();
    void savedState();
    void lowestFreeSlot();
    void fullObjectTableDropsObjects();
    void textAlignment_data();
    void textAlignment();
    void stretchDib();
    void clipping_data();
    void clipping();
    void clipIsExactWhenZoomed();
    void manyExcludedRectangles();
    void naturalSize_data();
    void naturalSize();
    void refusals_data();
    void refusals();
    void brokenRecordDrawsWhatCameBefore();
    void paintKeepsPainterStateAndTarget();
    void rop2_data();
    void rop2();
    void blitsWithoutSource_data();
    void blitsWithoutSource();
    void deviceDependentBitmap();
    void regionWithoutScans();
    void viewportRecords_data();
    void viewportRecords();
    void windowsFacesDrawInStandIns_data();
    void windowsFacesDrawInStandIns();
    void symbolFonts_data();
    void symbolFonts();
    void transparentTextLeavesBackground_data();
    void transparentTextLeavesBackground();
    void scribbleDrawsWithoutAntialiasing();
};

void TestWmfPlayer::mapping_data() {
    QTest::addColumn<QByteArray>("wmf");
    // Each draws a red square that lands on (20, 20)-(60, 60) of a 100 x 100 target.
    const auto make = [](auto setup, QRect square) {
        WmfWriter w;
        setup(w);
        w.selectObject(w.createPen(5, 0, Qt::black));
        w.selectObject(w.createBrush(0, kRed));
        w.rectangle(square);
        return w.finish();
    };
    QTest::newRow("text mode, window 100")
        << make([](WmfWriter &w) { w.setWindowExt(QSize(100, 100)); }, QRect(20, 20, 40, 40));
    QTest::newRow("anisotropic 1000 x 500") << make(
        [](WmfWriter &w) {
            w.setMapMode(8);
            w.setWindowExt(QSize(1000, 500));
        },
        QRect(200, 100, 400, 200));
    QTest::newRow("window origin") << make(
        [](WmfWriter &w) {
            w.setMapMode(8);
            w.setWindowOrg(QPoint(-50, -50));
            w.setWindowExt(QSize(100, 100));
        },
        QRect(-30, -30, 40, 40));
    QTest::newRow("y axis up") << make(
        [](WmfWriter &w) {
            w.setMapMode(8);
            w.setWindowOrg(QPoint(0, 100));
            w.setWindowExt(QSize(100, -100));
        },
        QRect(20, 40, 40, 40));
    QTest::newRow("placeable box only") << make(
        [](WmfWriter &w) { w.setPlaceable(QRect(0, 0, 200, 200), 1440); }, QRect(40, 40, 80, 80));
    QTest::newRow("placeable box with offset")
        << make([](WmfWriter &w) { w.setPlaceable(QRect(100, 100, 200, 200), 1440); },
                QRect(140, 140, 80, 80));
}

void TestWmfPlayer::mapping() {
    QFETCH(QByteArray, wmf);
    const QImage image = render(wmf);
    const QRect ink = inkBounds(image);
    QVERIFY2(std::abs(ink.left() - 20) <= 1 && std::abs(ink.top() - 20) <= 1 &&
                 std::abs(ink.right() - 59) <= 1 && std::abs(ink.bottom() - 59) <= 1,
             qPrintable(QStringLiteral("ink at %1,%2 %3x%4")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())));
    QVERIFY(near(image.pixel(40, 40), kRed));
}

void TestWmfPlayer::savedState() {
    WmfWriter w = plain100();
    w.selectObject(w.createBrush(0, kRed));
    w.saveDc();
    w.selectObject(w.createBrush(0, kBlue));
    w.intersectClipRect(QRect(0, 0, 10, 10));
    w.setWindowExt(QSize(200, 200));
    w.restoreDc(-1);
    // Brush, clip and window all come back: a red square over the right area.
    w.rectangle(QRect(20, 20, 40, 40));
    const QImage image = render(w.finish());
    QVERIFY(near(image.pixel(40, 40), kRed));
    QVERIFY(near(image.pixel(58, 58), kRed));
    QCOMPARE(image.pixel(65, 65), kWhite);
}

void TestWmfPlayer::lowestFreeSlot() {
    WmfWriter w = plain100();                    // the null pen is slot 0
    const int red = w.createBrush(0, kRed);      // 1
    const int green = w.createBrush(0, kGreen);  // 2
    QCOMPARE(red, 1);
    QCOMPARE(green, 2);
    w.deleteObject(red);
    const int blue = w.createBrush(0, kBlue);  // takes the freed slot 1
    QCOMPARE(blue, 1);
    w.selectObject(1);
    w.rectangle(QRect(0, 0, 50, 100));
    w.selectObject(2);
    w.rectangle(QRect(50, 0, 50, 100));
    const QImage image = render(w.finish());
    QVERIFY(near(image.pixel(25, 50), kBlue));
    QVERIFY(near(image.pixel(75, 50), kGreen));
}

void TestWmfPlayer::fullObjectTableDropsObjects() {
    WmfWriter w = plain100();
    w.selectObject(w.createBrush(0, kRed));  // slots 0 and 1: the header says 2
    QByteArray bytes = w.finish();
    // One more brush than the table holds; it must not replace the red one.
    WmfWriter extra;
    extra.recordBytes(0x02FC, QByteArray("\0\0\0\0\xFF\0\0\0", 8));  // blue solid brush
    extra.selectObject(1);
    extra.rectangle(QRect(20, 20, 40, 40));
    QByteArray tail = extra.finish().mid(18);  // its records, EOF included
    bytes.chop(6);                             // drop our EOF
    bytes.append(tail);
    const QImage image = render(bytes);
    QVERIFY(near(image.pixel(40, 40), kRed));
}

void TestWmfPlayer::textAlignment_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("horizontal");  // -1 ink left of x, 0 both sides, 1 right
    QTest::addColumn<int>("vertical");    // -1 ink above y, 1 below
    QTest::newRow("left top") << 0 << 1 << 1;
    QTest::newRow("right top") << 2 << -1 << 1;
    QTest::newRow("centre top") << 6 << 0 << 1;
    QTest::newRow("left bottom") << 8 << 1 << -1;
    QTest::newRow("left baseline") << 24 << 1 << -1;
    QTest::newRow("right baseline") << 26 << -1 << -1;
}

void TestWmfPlayer::textAlignment() {
    QFETCH(int, align);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    WmfWriter w;
    w.setMapMode(8);
    w.setWindowExt(QSize(200, 200));
    w.selectObject(w.createFont(-30, "Liberation Sans", 700));
    w.setBkMode(1);
    w.setTextAlign(align);
    w.textOut(QPoint(100, 100), "HHHH");
    const QRect ink = inkBounds(render(w.finish(), QSize(200, 200)));
    QVERIFY(!ink.isEmpty());
    if (horizontal > 0) QVERIFY(ink.left() >= 98 && ink.right() > 130);
    if (horizontal < 0) QVERIFY(ink.right() <= 102 && ink.left() < 70);
    if (horizontal == 0) QVERIFY(ink.left() < 85 && ink.right() > 115);
    if (vertical > 0) QVERIFY(ink.top() >= 98 && ink.bottom() > 110);
    if (vertical < 0) QVERIFY(ink.bottom() <= 102 && ink.top() < 90);
}

void TestWmfPlayer::stretchDib() {
    // Four colours in quadrants; the DIB is stored bottom-up.
    const QImage quad = quadrants();
    for (int bits : {24, 4}) {
        WmfWriter w = plain100();
        w.stretchDib(QRect(20, 20, 40, 40), QRect(0, 0, 2, 2), encodeDib(quad, bits));
        const QImage image = render(w.finish());
        QVERIFY(near(image.pixel(30, 30), kRed));
        QVERIFY(near(image.pixel(50, 30), kGreen));
        QVERIFY(near(image.pixel(30, 50), kBlue));
        QVERIFY(near(image.pixel(50, 50), QColor(255, 255, 0)));
        QCOMPARE(image.pixel(10, 10), kWhite);
        QCOMPARE(image.pixel(70, 70), kWhite);
    }
}

void TestWmfPlayer::clipping_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inside");   // is (30, 30) painted
    QTest::addColumn<bool>("outside");  // is (80, 80) painted
    QTest::newRow("intersect") << 0 << true << false;
    QTest::newRow("exclude") << 1 << false << true;
    QTest::newRow("region") << 2 << true << false;
}

void TestWmfPlayer::clipping() {
    QFETCH(int, kind);
    QFETCH(bool, inside);
    QFETCH(bool, outside);
    WmfWriter w = plain100();
    w.selectObject(w.createBrush(0, kRed));
    const QRect box(20, 20, 30, 30);
    if (kind == 0) w.intersectClipRect(box);
    if (kind == 1) w.excludeClipRect(box);
    if (kind == 2) w.selectClipRegion(w.createRegion(box));
    w.rectangle(QRect(0, 0, 100, 100));
    const QImage image = render(w.finish());
    QCOMPARE(near(image.pixel(30, 30), kRed), inside);
    QCOMPARE(near(image.pixel(80, 80), kRed), outside);
}

void TestWmfPlayer::clipIsExactWhenZoomed() {
    // A 7-unit window on 100 pixels: the clip's edges fall inside reference units.
    WmfWriter w;
    w.setMapMode(8);
    w.setWindowExt(QSize(7, 7));
    w.selectObject(w.createPen(5, 0, Qt::black));
    w.selectObject(w.createBrush(0, kRed));
    w.intersectClipRect(QRect(2, 2, 3, 3));  // 28.6 to 71.4 pixels
    w.rectangle(QRect(0, 0, 7, 7));
    const QRect ink = inkBounds(render(w.finish()));
    QVERIFY2(std::abs(ink.left() - 29) <= 1 && std::abs(ink.right() - 71) <= 1,
             qPrintable(QStringLiteral("%1..%2").arg(ink.left()).arg(ink.right())));
}

void TestWmfPlayer::manyExcludedRectangles() {
    // A checkerboard of holes, one record each; every hole must stay unpainted.
    WmfWriter w = plain100();
    w.selectObject(w.createBrush(0, kRed));
    for (int y = 0; y < 10; ++y)
        for (int x = y % 2; x < 10; x += 2) w.excludeClipRect(QRect(x * 10, y * 10, 10, 10));
    w.rectangle(QRect(0, 0, 100, 100));
    const QImage image = render(w.finish());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            QCOMPARE(near(image.pixel(x * 10 + 5, y * 10 + 5), kRed), (x + y) % 2 == 1);
}

void TestWmfPlayer::naturalSize_data() {
    QTest::addColumn<QByteArray>("wmf");
    QTest::addColumn<QSize>("size");
    WmfWriter placeable;
    placeable.setPlaceable(QRect(0, 0, 2880, 1440), 1440);
    QTest::newRow("placeable 2 x 1 inch") << placeable.finish() << QSize(192, 96);
    WmfWriter placeable600;
    placeable600.setPlaceable(QRect(-300, 0, 300, 600), 600);
    QTest::newRow("placeable at 600 per inch") << placeable600.finish() << QSize(48, 96);
    WmfWriter window;
    window.setWindowOrg(QPoint(10, 10));
    window.setWindowExt(QSize(300, 200));
    window.rectangle(QRect(0, 0, 1000, 1000));
    QTest::newRow("window extent") << window.finish() << QSize(300, 200);
    WmfWriter flipped;
    flipped.setWindowExt(QSize(300, -200));
    QTest::newRow("window extent going up") << flipped.finish() << QSize(300, 200);
    WmfWriter drawing;
    drawing.rectangle(QRect(10, 20, 120, 60));
    drawing.ellipse(QRect(0, 0, 40, 40));
    QTest::newRow("drawing's extent") << drawing.finish() << QSize(130, 80);
}

void TestWmfPlayer::naturalSize() {
    QFETCH(QByteArray, wmf);
    QFETCH(QSize, size);
    const Picture::Loaded loaded = Picture::fromBytes(wmf);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.picture.kind(), PictureKind::Metafile);
    QCOMPARE(loaded.picture.naturalSize(), size);
}

void TestWmfPlayer::refusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LoadError>("error");
    WmfWriter w = plain100();
    w.rectangle(QRect(0, 0, 10, 10));
    const QByteArray good = w.finish();
    QTest::newRow("header cut short") << good.left(12) << LoadError::Truncated;
    QByteArray badHeader = good;
    badHeader[2] = 10;  // header size must be 9 words
    QTest::newRow("wrong header size") << badHeader << LoadError::Corrupt;
    QByteArray firstTooLong = good;
    firstTooLong[18] = char(0xFF);  // first record claims more words than there are
    firstTooLong[19] = char(0xFF);
    QTest::newRow("first record past the end") << firstTooLong << LoadError::Truncated;
    QByteArray firstTooShort = good;
    firstTooShort[18] = 2;  // less than a record's own header
    firstTooShort[19] = 0;
    QTest::newRow("first record too short") << firstTooShort << LoadError::Corrupt;
    WmfWriter placeable;
    placeable.setPlaceable(QRect(0, 0, 10, 10), 1440);
    QTest::newRow("placeable header alone") << placeable.finish().left(22) << LoadError::Truncated;
}

void TestWmfPlayer::refusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(LoadError, error);
    const Picture::Loaded loaded = loadWmf(bytes);
    QVERIFY(!loaded.ok());
    QCOMPARE(loaded.error, error);
}

void TestWmfPlayer::brokenRecordDrawsWhatCameBefore() {
    WmfWriter w = plain100();
    w.selectObject(w.createBrush(0, kRed));
    w.rectangle(QRect(0, 0, 50, 100));
    QByteArray bytes = w.finish();
    bytes.chop(6);  // no EOF: a record that runs past the end instead
    WmfWriter tail;
    tail.rectangle(QRect(50, 0, 50, 100));
    QByteArray broken = tail.finish().mid(18, 14);
    broken[0] = 100;  // claims 100 words
    bytes.append(broken);
    const Picture::Loaded loaded = loadWmf(bytes);
    QVERIFY(loaded.ok());
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    loaded.picture.paint(painter, image.rect());
    painter.end();
    QVERIFY(near(image.pixel(25, 50), kRed));
    QCOMPARE(image.pixel(75, 50), kWhite);
}

void TestWmfPlayer::paintKeepsPainterStateAndTarget() {
    WmfWriter w = plain100();
    w.selectObject(w.createBrush(0, kRed));
    w.intersectClipRect(QRect(0, 0, 100, 100));
    w.rectangle(QRect(-1000, -1000, 3000, 3000));  // far past the frame
    const Picture::Loaded loaded = loadWmf(w.finish());
    QVERIFY(loaded.ok());
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPen pen(Qt::green, 3);
    painter.setPen(pen);
    painter.setBrush(Qt::blue);
    painter.setTransform(QTransform::fromTranslate(5, 5));
    loaded.picture.paint(painter, QRect(20, 20, 40, 40));
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), QBrush(Qt::blue));
    QCOMPARE(painter.transform(), QTransform::fromTranslate(5, 5));
    QVERIFY(!painter.hasClipping());
    QCOMPARE(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
    painter.end();
    QCOMPARE(inkBounds(image), QRect(25, 25, 40, 40));
}

void TestWmfPlayer::rop2_data() {
    QTest::addColumn<int>("rop");
    QTest::addColumn<QColor>("expected");  // over white, with a red brush
    QTest::newRow("copy pen") << 13 << kRed;
    QTest::newRow("not") << 6 << QColor(Qt::black);
    QTest::newRow("nop") << 11 << QColor(Qt::white);
    QTest::newRow("black") << 1 << QColor(Qt::black);
    QTest::newRow("xor pen") << 7 << QColor(0, 255, 255);
}

void TestWmfPlayer::rop2() {
    QFETCH(int, rop);
    QFETCH(QColor, expected);
    WmfWriter w = plain100();
    w.selectObject(w.createBrush(0, kRed));
    w.setRop2(rop);
    w.rectangle(QRect(20, 20, 40, 40));
    const QImage image = render(w.finish());
    QVERIFY2(near(image.pixel(40, 40), expected), qPrintable(QColor(image.pixel(40, 40)).name()));
    QCOMPARE(image.pixel(80, 80), kWhite);
}

void TestWmfPlayer::blitsWithoutSource_data() {
    QTest::addColumn<int>("function");
    QTest::newRow("BitBlt") << 0x0922;
    QTest::newRow("DIB BitBlt") << 0x0940;
    QTest::newRow("StretchBlt") << 0x0B23;
    QTest::newRow("DIB StretchBlt") << 0x0B41;
}

void TestWmfPlayer::blitsWithoutSource() {
    // A brush blit (PATCOPY) lands where it says, the size it says.
    QFETCH(int, function);
    WmfWriter w = plain100();
    w.selectObject(w.createBrush(0, kBlue));
    w.blitNoSource(quint16(function), QRect(20, 30, 40, 10), 0x00F00021);
    const QRect ink = inkBounds(render(w.finish()));
    QCOMPARE(ink, QRect(20, 30, 40, 10));
}

void TestWmfPlayer::deviceDependentBitmap() {
    // A monochrome bitmap takes the background colour for its 1 bits and the text colour
    // for its 0 bits.
    QImage mono(2, 1, QImage::Format_RGB32);
    mono.setPixel(0, 0, qRgb(255, 255, 255));
    mono.setPixel(1, 0, qRgb(0, 0, 0));
    WmfWriter w = plain100();
    w.setTextColor(kRed);
    w.setBkColor(kBlue);
    w.stretchBltBitmap16(QRect(20, 20, 40, 40), QRect(0, 0, 2, 1), mono);
    const QImage image = render(w.finish());
    QVERIFY(near(image.pixel(30, 40), kBlue));
    QVERIFY(near(image.pixel(50, 40), kRed));
    QCOMPARE(inkBounds(image), QRect(20, 20, 40, 40));
}

void TestWmfPlayer::regionWithoutScans() {
    WmfWriter w = plain100();
    const int region = w.createEmptyRegion(QRect(20, 20, 40, 40));
    const int brush = w.createBrush(0, kRed);
    w.record(0x0228, {qint16(region), qint16(brush)});  // FillRegion
    const QImage image = render(w.finish());
    QVERIFY(inkAt(inkBounds(image), QRect(20, 20, 40, 40)));
}

void TestWmfPlayer::viewportRecords_data() {
    QTest::addColumn<QByteArray>("wmf");
    QTest::addColumn<QRect>("expected");
    // The frame is 100 x 100 units on 100 x 100 pixels; the viewport moves and scales it.
    const auto make = [](auto setup) {
        WmfWriter w = plain100();
        setup(w);
        w.selectObject(w.createBrush(0, kRed));
        w.rectangle(QRect(20, 20, 40, 40));
        return w.finish();
    };
    QTest::newRow("origin") << make([](WmfWriter &w) { w.setViewportOrg(QPoint(10, 5)); })
                            << QRect(30, 25, 40, 40);
    QTest::newRow("offset twice") << make([](WmfWriter &w) {
        w.offsetViewportOrg(QPoint(5, 5));
        w.offsetViewportOrg(QPoint(5, 0));
    }) << QRect(30, 25, 40, 40);
    QTest::newRow("extent halves")
        << make([](WmfWriter &w) { w.setViewportExt(QSize(50, 50)); }) << QRect(10, 10, 20, 20);
    QTest::newRow("scaled extent") << make([](WmfWriter &w) {
        w.record(0x0412, {2, 1, 2, 1});  // ScaleViewportExt by 1/2 on both axes
    }) << QRect(10, 10, 20, 20);
}

void TestWmfPlayer::viewportRecords() {
    QFETCH(QByteArray, wmf);
    QFETCH(QRect, expected);
    const QRect ink = inkBounds(render(wmf));
    QVERIFY2(inkAt(ink, expected), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(ink.x())
                                                  .arg(ink.y())
                                                  .arg(ink.width())
                                                  .arg(ink.height())));
}

namespace {
QImage textPicture(const QByteArray &face, int charSet, const QByteArray &text) {
    WmfWriter w;
    w.setMapMode(8);
    w.setWindowExt(QSize(400, 100));
    w.selectObject(w.createFont(-40, face, 400, false, 0, charSet));
    w.setBkMode(1);
    w.textOut(QPoint(10, 20), text);
    return render(w.finish(), QSize(400, 100));
}
}  // namespace

void TestWmfPlayer::windowsFacesDrawInStandIns_data() {
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<QString>("standIn");
    QTest::newRow("Arial") << QByteArray("Arial") << QStringLiteral("Liberation Sans");
    QTest::newRow("Times New Roman")
        << QByteArray("Times New Roman") << QStringLiteral("Liberation Serif");
    QTest::newRow("Courier New") << QByteArray("Courier New") << QStringLiteral("Liberation Mono");
    QTest::newRow("Calibri") << QByteArray("Calibri") << QStringLiteral("Carlito");
    QTest::newRow("Cambria") << QByteArray("Cambria") << QStringLiteral("Caladea");
}

void TestWmfPlayer::windowsFacesDrawInStandIns() {
    // Text in a Windows face is as wide as in its metric-compatible font.
    QFETCH(QByteArray, face);
    QFETCH(QString, standIn);
    if (QFontInfo(QFont(standIn)).family() != standIn)
        QFAIL(qPrintable(standIn + QStringLiteral(" is not installed: run scripts/setup")));
    const QByteArray text("iiiiWWWWmmmm");
    QFont font(standIn);
    font.setPixelSize(40);
    const qreal expected = QFontMetricsF(font).horizontalAdvance(QString::fromLatin1(text));
    const QRect ink = inkBounds(textPicture(face, 0, text));
    // The ink stops short of the advance by the side bearings only.
    QVERIFY2(ink.width() <= expected + 2 && ink.width() > expected - 8,
             qPrintable(QStringLiteral("%1 against %2").arg(ink.width()).arg(expected)));
}

void TestWmfPlayer::symbolFonts_data() {
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<QByteArray>("greek");  // the same in windows-1253, drawn as Unicode
    QTest::newRow("Symbol letters")
        << QByteArray("Symbol") << QByteArray("abgp") << QByteArray("\xE1\xE2\xE3\xF0");
    QTest::newRow("Symbol capitals")
        << QByteArray("Symbol") << QByteArray("DSW") << QByteArray("\xC4\xD3\xD9");
}

void TestWmfPlayer::symbolFonts() {
    // Symbol's codes stand for Greek letters: drawn as the letters, not as Latin ones.
    QFETCH(QByteArray, face);
    QFETCH(QByteArray, codes);
    QFETCH(QByteArray, greek);
    const QImage symbol = textPicture(face, 2, codes);
    const QImage latin = textPicture("Liberation Serif", 0, codes);
    const QImage letters = textPicture("Liberation Serif", 161, greek);
    QVERIFY(symbol != latin);
    QCOMPARE(inkBounds(symbol), inkBounds(letters));
    // Drawn in the serif the mapping names, not in the default font.
    QVERIFY(letters != textPicture("DejaVu Sans", 161, greek));
}

void TestWmfPlayer::transparentTextLeavesBackground_data() {
    QTest::addColumn<bool>("advances");
    QTest::newRow("run") << false;
    QTest::newRow("placed characters") << true;
}

void TestWmfPlayer::transparentTextLeavesBackground() {
    // A shape drawn in opaque mode before must not make later transparent text opaque.
    QFETCH(bool, advances);
    WmfWriter w = plain100();
    w.selectObject(w.createBrush(0, kBlue));
    w.rectangle(QRect(0, 0, 100, 100));
    w.selectObject(w.createFont(-40, "Liberation Sans", 700));
    w.setBkMode(1);
    w.extTextOut(QPoint(5, 20), "Hi W", 0, {},
                 advances ? QList<qint16>{25, 25, 25, 25} : QList<qint16>{});
    const QImage image = render(w.finish());
    QVERIFY(inkBounds(image) == image.rect());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) != kWhite,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

// A polyline crossing every row thousands of times would take Qt's antialiasing seconds: it
// is drawn plainly, every pixel the pen's colour or the paper's. A wide ordinary shape keeps
// its smooth edges.
void TestWmfPlayer::scribbleDrawsWithoutAntialiasing() {
    const auto blendedPixels = [](const QImage &image) {
        int blended = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                blended += pixel != kWhite && pixel != kRed.rgb();
            }
        return blended;
    };
    const QImage scribble = render(scribbleWmf(), QSize(256, 256));
    QVERIFY(!inkBounds(scribble).isEmpty());
    QCOMPARE(blendedPixels(scribble), 0);

    WmfWriter w;
    w.setPlaceable(QRect(0, 0, 1000, 1000), 1000);
    w.selectObject(w.createPen(0, 20, kRed));
    w.selectObject(w.createBrush(1, Qt::black));  // hollow
    w.ellipse(QRect(100, 100, 800, 800));
    QVERIFY(blendedPixels(render(w.finish(), QSize(256, 256))) > 100);
}

QTEST_MAIN(TestWmfPlayer)
#include "tst_wmfplayer.moc"
