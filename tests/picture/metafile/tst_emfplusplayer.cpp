// SPDX-License-Identifier: MIT
// EMF+ pictures: which records draw in a dual file, objects (brushes, pens, paths, fonts,
// images), transforms, clipping and saved states, checked on pixels.
#include <QImageReader>
#include <QPainter>
#include <QScopeGuard>
#include <QtTest>
#include <atomic>

#include "picture/formats.h"
#include "picture/metafile/budget.h"
#include "picture/picture.h"
#include "support/hostilepictures.h"
#include "support/metafilewriter.h"
#include "support/pixelchecks.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {
constexpr QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);

QImage render(const QByteArray &bytes) {
    const Picture::Loaded loaded = loadEmf(bytes);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!loaded.ok()) return image;
    QPainter painter(&image);
    loaded.picture.paint(painter, image.rect());
    return image;
}

// A 100 x 100 pixel picture: a blue plain rectangle over all of it, then the EMF+ records
// the setup gives (after a header), then another plain rectangle.
QByteArray dual(const std::function<void(EmfPlusWriter &)> &setup) {
    EmfWriter e(QSize(100, 100));
    EmfPlusWriter plus;
    plus.header();
    e.emfPlus(plus.take());
    e.selectObject(0x80000008);  // no pen
    e.createBrush(1, 0, kBlue);
    e.selectObject(1);
    e.rectangle(QRect(0, 0, 100, 100));
    setup(plus);
    e.emfPlus(plus.take());
    e.rectangle(QRect(0, 0, 100, 100));
    plus.endOfFile();
    e.emfPlus(plus.take());
    return e.finish();
}

// Which of count stripes across the picture hold ink ('X') and which are left white ('-').
QString stripes(const QImage &image, int count) {
    QString marks;
    for (int i = 0; i < count; ++i)
        marks += image.pixel(int((i + 0.5) * image.width() / count), 50) == kWhite ? u'-' : u'X';
    return marks;
}
}  // namespace

class TestEmfPlusPlayer : public QObject {
    Q_OBJECT
private slots:
    void plainRecordsGiveWay();
    void getDcHandsOver();
    void plusOnly();
    void paths();
    void lines();
    void curves();
    void worldTransform();
    void clipAndSavedState();
    void text();
    void textWraps_data();
    void textWraps();
    void image();
    void textureBrush_data();
    void textureBrush();
    void pathGradientBrush();
    void arrowCap();
    void imagesAreChargedBeforeDecoding_data();
    void imagesAreChargedBeforeDecoding();
    void recordsInOneCommentCountEach();
};

void TestEmfPlusPlayer::plainRecordsGiveWay() {
    const QImage image =
        render(dual([](EmfPlusWriter &p) { p.fillRects(kRed, {QRectF(20, 20, 40, 40)}); }));
    QVERIFY(near(image.pixel(40, 40), kRed));
    QCOMPARE(image.pixel(80, 80), kWhite);  // the plain blue rectangles are not drawn
}

void TestEmfPlusPlayer::getDcHandsOver() {
    // Plain records after GetDC are drawn, until the next EMF+ record.
    EmfWriter e(QSize(100, 100));
    EmfPlusWriter plus;
    plus.header();
    plus.getDc();
    e.emfPlus(plus.take());
    e.selectObject(0x80000008);
    e.createBrush(1, 0, kBlue);
    e.selectObject(1);
    e.rectangle(QRect(0, 0, 50, 100));
    plus.fillRects(kRed, {QRectF(80, 80, 10, 10)});
    e.emfPlus(plus.take());
    e.rectangle(QRect(50, 0, 50, 50));
    const QImage image = render(e.finish());
    QVERIFY(near(image.pixel(25, 50), kBlue));
    QVERIFY(near(image.pixel(85, 85), kRed));
    QCOMPARE(image.pixel(75, 25), kWhite);
}

void TestEmfPlusPlayer::plusOnly() {
    EmfWriter e(QSize(100, 100));
    EmfPlusWriter plus;
    plus.header(false);
    plus.fillRects(kGreen, {QRectF(10, 10, 20, 20), QRectF(60, 60, 20, 20)});
    plus.endOfFile();
    e.emfPlus(plus.take());
    const QImage image = render(e.finish());
    QVERIFY(near(image.pixel(20, 20), kGreen));
    QVERIFY(near(image.pixel(70, 70), kGreen));
    QCOMPARE(image.pixel(45, 45), kWhite);
}

void TestEmfPlusPlayer::paths() {
    const QImage image = render(dual([](EmfPlusWriter &p) {
        p.path(3, QPolygonF({QPointF(10, 10), QPointF(90, 10), QPointF(10, 90)}));
        p.fillPath(3, kRed);
    }));
    QVERIFY(near(image.pixel(20, 20), kRed));
    QCOMPARE(image.pixel(80, 80), kWhite);
    QVERIFY(inkAt(inkBounds(image), QRect(10, 10, 80, 80)));
}

void TestEmfPlusPlayer::lines() {
    const QImage image = render(dual([](EmfPlusWriter &p) {
        p.pen(2, 6, kBlue);
        p.drawLines(2, QPolygonF({QPointF(10, 50), QPointF(90, 50)}));
    }));
    QVERIFY(near(image.pixel(50, 50), kBlue));
    QVERIFY(near(image.pixel(50, 48), kBlue));
    QCOMPARE(image.pixel(50, 40), kWhite);
}

void TestEmfPlusPlayer::curves() {
    // A cardinal spline of tension 0.5 through three points bows out where lines would not:
    // halfway along its first span it passes (27.5, 27.5), 5 pixels above the straight line.
    const QImage open = render(dual([](EmfPlusWriter &p) {
        p.pen(2, 2, kRed);
        p.drawCurve(2, QPolygonF({QPointF(10, 50), QPointF(50, 10), QPointF(90, 50)}), 0.5);
    }));
    QVERIFY(near(open.pixel(27, 27), kRed));
    QCOMPARE(open.pixel(27, 33), kWhite);
    // Closed through a triangle's corners, the fill bulges past its top edge.
    const QImage closed = render(dual([](EmfPlusWriter &p) {
        p.fillClosedCurve(kRed, QPolygonF({QPointF(20, 20), QPointF(80, 20), QPointF(50, 80)}),
                          0.5);
    }));
    QVERIFY(near(closed.pixel(50, 15), kRed));
    QVERIFY(near(closed.pixel(50, 40), kRed));
    QCOMPARE(closed.pixel(50, 10), kWhite);
}

void TestEmfPlusPlayer::worldTransform() {
    const QImage image = render(dual([](EmfPlusWriter &p) {
        p.translate(30, 10);
        p.fillRects(kRed, {QRectF(0, 0, 20, 20)});
    }));
    QVERIFY(inkAt(inkBounds(image), QRect(30, 10, 20, 20)));
}

void TestEmfPlusPlayer::clipAndSavedState() {
    const QImage image = render(dual([](EmfPlusWriter &p) {
        p.save(1);
        p.setClipRect(QRectF(0, 0, 50, 100), 0);
        p.translate(40, 0);
        p.fillRects(kRed, {QRectF(0, 0, 100, 50)});  // only x 40..50 inside the clip
        p.restore(1);
        p.fillRects(kGreen, {QRectF(80, 80, 10, 10)});  // clip and transform gone
    }));
    QVERIFY(near(image.pixel(45, 25), kRed));
    QCOMPARE(image.pixel(60, 25), kWhite);
    QCOMPARE(image.pixel(20, 25), kWhite);
    QVERIFY(near(image.pixel(85, 85), kGreen));
}

void TestEmfPlusPlayer::text() {
    const QImage image = render(dual([](EmfPlusWriter &p) {
        p.font(4, 30, QStringLiteral("Liberation Sans"));
        p.drawString(4, kRed, QStringLiteral("HH"), QRectF(10, 20, 0, 0));
    }));
    const QRect ink = inkBounds(image);
    QVERIFY(ink.left() >= 10 && ink.left() < 16 && ink.top() >= 20 && ink.top() < 30);
    QVERIFY(ink.width() > 30 && ink.height() > 15);
    QVERIFY(near(image.pixel(ink.left() + 1, ink.center().y()), kRed));
}

void TestEmfPlusPlayer::textWraps_data() {
    // "HH HH HH" at 20 pixels is about 100 wide; its layout rectangle from x 10 is 60 wide,
    // room for one "HH" (about 30) a line.
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<int>("align");
    QTest::addColumn<QRect>("within");  // where the ink must lie
    QTest::addColumn<int>("minHeight");
    QTest::newRow("wraps") << 0u << 0 << QRect(10, 10, 60, 90) << 50;
    QTest::newRow("wraps centred") << 0u << 1 << QRect(20, 10, 40, 90) << 50;
    QTest::newRow("no wrap") << 0x1000u << 0 << QRect(10, 10, 90, 25) << 10;
}

void TestEmfPlusPlayer::textWraps() {
    QFETCH(quint32, flags);
    QFETCH(int, align);
    QFETCH(QRect, within);
    QFETCH(int, minHeight);
    const QImage image = render(dual([&](EmfPlusWriter &p) {
        p.font(4, 20, QStringLiteral("Liberation Sans"));
        p.stringFormat(5, flags, align, 0);
        p.drawString(4, kRed, QStringLiteral("HH HH HH"), QRectF(10, 10, 60, 80), 5);
    }));
    const QRect ink = inkBounds(image);
    QVERIFY2(within.contains(ink) && ink.height() >= minHeight, qPrintable(describeRect(ink)));
    if (flags & 0x1000) QVERIFY2(ink.right() > 90, qPrintable(describeRect(ink)));
}

void TestEmfPlusPlayer::image() {
    const QImage quad = quadrants();
    const QImage image = render(dual([&](EmfPlusWriter &p) {
        p.bitmap(5, quad);
        p.drawImage(5, QRectF(0, 0, 2, 2), QRectF(20, 20, 40, 40));
    }));
    QVERIFY(near(image.pixel(25, 25), kRed));
    QVERIFY(near(image.pixel(55, 25), kGreen));
    QVERIFY(near(image.pixel(25, 55), kBlue));
    QVERIFY(near(image.pixel(55, 55), QColor(255, 255, 0)));
    QCOMPARE(image.pixel(10, 10), kWhite);
}

void TestEmfPlusPlayer::textureBrush_data() {
    // The quadrants image ten times its size: 20-unit tiles from the origin, red, green /
    // blue, yellow. The tile right of the first and the one below it show the wrap mode.
    QTest::addColumn<int>("wrapMode");
    QTest::addColumn<QColor>("right");
    QTest::addColumn<QColor>("below");
    QTest::newRow("tile") << 0 << kRed << kRed;
    QTest::newRow("flip x") << 1 << kGreen << kRed;
    QTest::newRow("flip y") << 2 << kRed << kBlue;
    QTest::newRow("flip both") << 3 << kGreen << kBlue;
}

void TestEmfPlusPlayer::textureBrush() {
    QFETCH(int, wrapMode);
    QFETCH(QColor, right);
    QFETCH(QColor, below);
    const QImage image = render(dual([&](EmfPlusWriter &p) {
        p.textureBrush(6, quadrants(), wrapMode, QTransform::fromScale(10, 10));
        p.fillRectsWith(6, {QRectF(0, 0, 60, 60)});
    }));
    QVERIFY(near(image.pixel(5, 5), kRed));
    QVERIFY(near(image.pixel(15, 5), kGreen));
    QVERIFY(near(image.pixel(5, 15), kBlue));
    QVERIFY(near(image.pixel(15, 15), QColor(255, 255, 0)));
    QVERIFY(near(image.pixel(25, 5), right));
    QVERIFY(near(image.pixel(5, 25), below));
    QCOMPARE(image.pixel(70, 70), kWhite);
}

void TestEmfPlusPlayer::pathGradientBrush() {
    // Red at the centre of a square boundary, blue at its inscribed circle; nothing is
    // painted outside the boundary though the filled rectangle covers it all.
    const QImage image = render(dual([](EmfPlusWriter &p) {
        p.pathGradientBrush(
            7, kRed, QPointF(50, 50), kBlue,
            QPolygonF({QPointF(20, 20), QPointF(80, 20), QPointF(80, 80), QPointF(20, 80)}));
        p.fillRectsWith(7, {QRectF(0, 0, 100, 100)});
    }));
    QVERIFY(near(image.pixel(50, 50), kRed));
    QVERIFY(near(image.pixel(50, 21), kBlue));
    QVERIFY(near(image.pixel(78, 78), kBlue));
    const QRgb halfway = image.pixel(50, 35);
    QVERIFY(qRed(halfway) > 80 && qRed(halfway) < 180 && qBlue(halfway) > 80 &&
            qBlue(halfway) < 180);
    QCOMPARE(image.pixel(10, 10), kWhite);
    QVERIFY(inkAt(inkBounds(image), QRect(20, 20, 60, 60)));
}

void TestEmfPlusPlayer::arrowCap() {
    // A line 2 wide ending in an arrow 5 pen widths wide and long: the head spans 10 pixels
    // across from x 70 to its tip at 80; the start has no cap.
    const QImage image = render(dual([](EmfPlusWriter &p) {
        p.arrowPen(2, 2, kRed, QSizeF(5, 5));
        p.drawLines(2, QPolygonF({QPointF(10, 50), QPointF(80, 50)}));
    }));
    QVERIFY(near(image.pixel(73, 47), kRed));
    QVERIFY(near(image.pixel(73, 52), kRed));
    QVERIFY(near(image.pixel(40, 50), kRed));
    QCOMPARE(image.pixel(12, 47), kWhite);
    QCOMPARE(image.pixel(66, 46), kWhite);
    QVERIFY(inkAt(inkBounds(image), QRect(10, 45, 71, 11)));
}

void TestEmfPlusPlayer::imagesAreChargedBeforeDecoding_data() {
    QTest::addColumn<bool>("distinctSlots");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("drawn");
    // Under an allocation limit of 1 MB a bitmap may have 262,144 pixels and a playback
    // decode four times that: four of eight 500 x 500 images.
    QTest::newRow("one slot, decoded one by one") << false << false << "XXXX----";
    // The object table holds one such bitmap's pixels: the second image is not kept.
    QTest::newRow("a slot each, all kept") << true << false << "X-------";
    // A worker asked to stop decodes no further image.
    QTest::newRow("cancelled") << false << true << "--------";
}

void TestEmfPlusPlayer::imagesAreChargedBeforeDecoding() {
    QFETCH(bool, distinctSlots);
    QFETCH(bool, cancelled);
    QFETCH(QString, drawn);
    const QByteArray emf = plusImagesEmf(8, QSize(500, 500), distinctSlots);
    const int saved = QImageReader::allocationLimit();
    const auto restore = qScopeGuard([&] { QImageReader::setAllocationLimit(saved); });
    QImageReader::setAllocationLimit(1);
    const std::atomic<bool> stop{cancelled};
    const metafile::BudgetScope scope(metafile::playbackBudget(), &stop);
    QCOMPARE(stripes(render(emf), 8), drawn);
}

void TestEmfPlusPlayer::recordsInOneCommentCountEach() {
    // One comment: the left half filled, 200 records that draw nothing, the right half.
    EmfWriter e(QSize(100, 100));
    EmfPlusWriter plus;
    plus.header(false);
    plus.fillRects(kGreen, {QRectF(0, 0, 50, 100)});
    for (int i = 0; i < 200; ++i) plus.translate(0, 0);
    plus.fillRects(kGreen, {QRectF(50, 0, 50, 100)});
    plus.endOfFile();
    e.emfPlus(plus.take());
    const QByteArray emf = e.finish();
    QCOMPARE(stripes(render(emf), 2), QStringLiteral("XX"));
    const metafile::BudgetScope scope({50, 60'000});
    QCOMPARE(stripes(render(emf), 2), QStringLiteral("X-"));
    QVERIFY(scope.cut());
}

QTEST_MAIN(TestEmfPlusPlayer)
#include "tst_emfplusplayer.moc"
