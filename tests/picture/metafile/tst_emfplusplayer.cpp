// SPDX-License-Identifier: MIT
// EMF+ pictures: which records draw in a dual file, objects (brushes, pens, paths, fonts,
// images), transforms, clipping and saved states, checked on pixels.
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QScopeGuard>
#include <QtTest>
#include <atomic>

#include "picture/formats.h"
#include "picture/metafile/budget.h"
#include "picture/picture.h"
#include "support/encoders.h"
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

constexpr quint32 kNullPen = 0x80000008;
using Presets = QList<QPair<qreal, QColor>>;  // a gradient's colours at their positions
using Factors = QList<QPair<qreal, qreal>>;   // a gradient's blend at its positions

// The picture the metafile images hold, 20 x 20 units: red in the top left quarter, blue in
// the bottom right, nothing elsewhere. Type as EMF+ image objects name metafiles: 1 WMF,
// 2 placeable WMF, 3 EMF, 4 EMF+ only, 5 dual (whose plain records draw green, unseen).
QByteArray quartersMetafile(int type) {
    if (type <= 2) {
        WmfWriter w;
        if (type == 2) {
            w.setPlaceable(QRect(0, 0, 20, 20), 96);
        } else {
            w.setWindowOrg(QPoint(0, 0));
            w.setWindowExt(QSize(20, 20));
        }
        w.selectObject(w.createPen(5, 0, Qt::black));  // no pen
        w.selectObject(w.createBrush(0, kRed));
        w.rectangle(QRect(0, 0, 11, 11));
        w.selectObject(w.createBrush(0, kBlue));
        w.rectangle(QRect(10, 10, 11, 11));
        return w.finish();
    }
    EmfWriter e(QSize(20, 20));
    EmfPlusWriter plus;
    if (type >= 4) {
        plus.header(type == 5);
        plus.fillRects(kRed, {QRectF(0, 0, 10, 10)});
        plus.fillRects(kBlue, {QRectF(10, 10, 10, 10)});
        e.emfPlus(plus.take());
    }
    if (type != 4) {
        e.selectObject(kNullPen);
        e.createBrush(1, 0, type == 5 ? kGreen : kRed);
        e.selectObject(1);
        e.rectangle(QRect(0, 0, 11, 11));
        e.createBrush(2, 0, type == 5 ? kGreen : kBlue);
        e.selectObject(2);
        e.rectangle(QRect(10, 10, 11, 11));
    }
    if (type >= 4) {
        plus.endOfFile();
        e.emfPlus(plus.take());
    }
    return e.finish();
}

// The quarters picture's red and blue, where it is drawn on (20, 20, 40, 40) as it is
// ("as is"), mirrored left to right ("mirrored"), or not at all ("-").
QString quartersSeen(const QImage &image) {
    const bool red = near(image.pixel(30, 30), kRed), blue = near(image.pixel(50, 50), kBlue);
    const bool redMirrored = near(image.pixel(50, 30), kRed),
               blueMirrored = near(image.pixel(30, 50), kBlue);
    const bool outside = image.pixel(10, 10) == kWhite && image.pixel(70, 70) == kWhite &&
                         image.pixel(70, 30) == kWhite;
    if (red && blue && !redMirrored && !blueMirrored && outside) return QStringLiteral("as is");
    if (redMirrored && blueMirrored && !red && !blue && outside) return QStringLiteral("mirrored");
    if (inkBounds(image).isEmpty()) return QStringLiteral("-");
    return QStringLiteral("ink at ") + describeRect(inkBounds(image));
}

// Pixels that differ by more than antialiasing would make them, as a share of all.
qreal differingShare(const QImage &a, const QImage &b) {
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!near(a.pixel(x, y), QColor::fromRgb(b.pixel(x, y)))) ++differing;
    return qreal(differing) / (qint64(a.width()) * a.height());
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
    void imageWithUnusableSourceIsSkipped_data();
    void imageWithUnusableSourceIsSkipped();
    void textureBrush_data();
    void textureBrush();
    void pathGradientBrush();
    void arrowCap();
    void imagesAreChargedBeforeDecoding_data();
    void imagesAreChargedBeforeDecoding();
    void recordsInOneCommentCountEach();
    void metafileImage_data();
    void metafileImage();
    void metafileImagePlacement_data();
    void metafileImagePlacement();
    void nestedPicturesShareOneBudget();
    void nestingStopsAtItsDepth();
    void bitmapPixelFormats_data();
    void bitmapPixelFormats();
    void compressedImages_data();
    void compressedImages();
    void officeFileAroundAPlacedPicture();
    void dualFallsBackToPlainRecords_data();
    void dualFallsBackToPlainRecords();
    void lineStopsUnderItsArrowHead();
    void customLineCaps_data();
    void customLineCaps();
    void textClippedToItsLayout_data();
    void textClippedToItsLayout();
    void linearGradientBlends_data();
    void linearGradientBlends();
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
    QTest::newRow("no wrap, no clipping") << 0x5000u << 0 << QRect(10, 10, 90, 25) << 10;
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

void TestEmfPlusPlayer::imageWithUnusableSourceIsSkipped_data() {
    QTest::addColumn<QRectF>("source");
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    QTest::newRow("NaN corner") << QRectF(nan, 0, 2, 2);
    QTest::newRow("infinite width") << QRectF(0, 0, inf, 2);
    QTest::newRow("huge corner") << QRectF(-1e30, 0, 2, 2);
}

// Qt's raster engine reads outside the image for such a source; the image is left out.
void TestEmfPlusPlayer::imageWithUnusableSourceIsSkipped() {
    QFETCH(QRectF, source);
    const QImage image = render(dual([&](EmfPlusWriter &p) {
        p.bitmap(5, quadrants());
        p.drawImage(5, source, QRectF(20, 20, 40, 40));
        p.drawImage(5, QRectF(0, 0, 2, 2), QRectF(60, 60, 20, 20));
    }));
    QCOMPARE(image.pixel(30, 30), kWhite);
    QVERIFY(near(image.pixel(62, 62), kRed));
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

void TestEmfPlusPlayer::metafileImage_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("pieceSize");  // the object written in pieces of this size, or whole
    QTest::newRow("WMF") << 1 << 0;
    QTest::newRow("placeable WMF") << 2 << 0;
    QTest::newRow("EMF") << 3 << 0;
    QTest::newRow("EMF+ only") << 4 << 0;
    QTest::newRow("dual") << 5 << 0;
    QTest::newRow("EMF in pieces") << 3 << 100;
}

void TestEmfPlusPlayer::metafileImage() {
    QFETCH(int, type);
    QFETCH(int, pieceSize);
    const QByteArray inner = quartersMetafile(type);
    QCOMPARE(quartersSeen(render(dual([&](EmfPlusWriter &p) {
                 p.splitObjectsOver(pieceSize);
                 p.metafileImage(5, type, inner);
                 p.drawImage(5, QRectF(0, 0, 20, 20), QRectF(20, 20, 40, 40));
             }))),
             QStringLiteral("as is"));
}

void TestEmfPlusPlayer::metafileImagePlacement_data() {
    // Each case places the quarters picture (an EMF) on (20, 20, 40, 40) one way.
    QTest::addColumn<std::function<void(EmfPlusWriter &)>>("place");
    QTest::addColumn<QString>("seen");
    QTest::newRow("parallelogram, mirrored") << std::function([](EmfPlusWriter &p) {
        p.drawImagePoints(5, QRectF(0, 0, 20, 20),
                          QPolygonF({QPointF(60, 20), QPointF(20, 20), QPointF(60, 60)}));
    }) << "mirrored";
    QTest::newRow("world transform") << std::function([](EmfPlusWriter &p) {
        p.translate(10, 10);
        p.drawImage(5, QRectF(0, 0, 20, 20), QRectF(10, 10, 40, 40));
    }) << "as is";
    // The source's right 8 units at twice their size: the red quarter, left of the source,
    // stays outside though the picture's space reaches there, and so does the blue's left.
    QTest::newRow("source rectangle") << std::function([](EmfPlusWriter &p) {
        p.drawImage(5, QRectF(12, 0, 8, 20), QRectF(44, 20, 16, 40));
    }) << "blue alone";
    QTest::newRow("clipped") << std::function([](EmfPlusWriter &p) {
        p.setClipRect(QRectF(0, 0, 45, 100), 0);
        p.drawImage(5, QRectF(0, 0, 20, 20), QRectF(20, 20, 40, 40));
    }) << "clipped at 45";
}

void TestEmfPlusPlayer::metafileImagePlacement() {
    QFETCH(std::function<void(EmfPlusWriter &)>, place);
    QFETCH(QString, seen);
    const QImage image = render(dual([&](EmfPlusWriter &p) {
        p.metafileImage(5, 3, quartersMetafile(3));
        place(p);
    }));
    if (seen == u"blue alone") {
        QVERIFY2(inkAt(inkBounds(image), QRect(44, 40, 16, 20)),
                 qPrintable(describeRect(inkBounds(image))));
        QVERIFY(near(image.pixel(50, 50), kBlue));
    } else if (seen == u"clipped at 45") {
        QVERIFY(near(image.pixel(30, 30), kRed));
        QVERIFY(near(image.pixel(43, 50), kBlue));
        QCOMPARE(image.pixel(50, 50), kWhite);
    } else {
        QCOMPARE(quartersSeen(image), seen);
    }
}

void TestEmfPlusPlayer::nestedPicturesShareOneBudget() {
    // The picture halves drawn twice, on the left and the right half: some 30 records each.
    // Under a budget of 50 the second playback is cut, which it would not be on a budget
    // of its own.
    const QByteArray halves = halvesEmf(kGreen, 20);
    EmfWriter e(QSize(100, 100));
    EmfPlusWriter plus;
    plus.header(false);
    plus.metafileImage(0, 3, halves);
    plus.drawImage(0, QRectF(0, 0, 100, 100), QRectF(0, 0, 50, 100));
    plus.drawImage(0, QRectF(0, 0, 100, 100), QRectF(50, 0, 50, 100));
    plus.endOfFile();
    e.emfPlus(plus.take());
    const QByteArray emf = e.finish();
    QCOMPARE(stripes(render(emf), 4), QStringLiteral("XXXX"));
    const metafile::BudgetScope scope({50, 60'000});
    QCOMPARE(stripes(render(emf), 4), QStringLiteral("XXX-"));
    QVERIFY(scope.cut());
}

void TestEmfPlusPlayer::nestingStopsAtItsDepth() {
    // Pictures inside pictures: drawn two deep (and four), cut off past that, never
    // recursing without end.
    const auto nested = [](int depth) {
        QByteArray bytes = quartersMetafile(3);
        for (int i = 0; i < depth; ++i)
            bytes = pictureOfMetafile(QSize(20, 20), 3, bytes, QRectF(0, 0, 20, 20));
        return pictureOfMetafile(QSize(100, 100), 3, bytes, QRectF(-10, -10, 50, 50));
    };
    QCOMPARE(quartersSeen(render(nested(1))), QStringLiteral("as is"));
    QCOMPARE(quartersSeen(render(nested(3))), QStringLiteral("as is"));
    QCOMPARE(quartersSeen(render(nested(4))), QStringLiteral("-"));
    QCOMPARE(quartersSeen(render(nested(40))), QStringLiteral("-"));
}

void TestEmfPlusPlayer::bitmapPixelFormats_data() {
    // A 2 x 2 bitmap, one row of bytes per image row, drawn on (20, 20, 40, 40): its top
    // left and bottom right pixels must come out in the colours given.
    QTest::addColumn<quint32>("format");
    QTest::addColumn<QByteArray>("rows");  // two rows of stride bytes
    QTest::addColumn<QList<QRgb>>("palette");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("bottomRight");
    const QList<QRgb> palette = {0xFFFF0000, 0xFF0000FF};
    const QColor grey(128, 128, 128);
    QTest::newRow("1 bit") << 0x00030101u << QByteArray::fromHex("40004000") << palette << kRed
                           << kBlue;
    QTest::newRow("4 bits") << 0x00030402u << QByteArray::fromHex("01000100") << palette << kRed
                            << kBlue;
    QTest::newRow("8 bits") << 0x00030803u << QByteArray::fromHex("00010001") << palette << kRed
                            << kBlue;
    QTest::newRow("16-bit grey") << 0x00101004u << QByteArray::fromHex("0000ffff00008080")
                                 << QList<QRgb>{} << QColor(Qt::black) << grey;
    QTest::newRow("RGB 555") << 0x00021005u << QByteArray::fromHex("007c0000001f1f00")
                             << QList<QRgb>{} << kRed << kBlue;
    QTest::newRow("RGB 565") << 0x00021006u << QByteArray::fromHex("00f80000001f1f00")
                             << QList<QRgb>{} << kRed << kBlue;
    QTest::newRow("ARGB 1555") << 0x00061007u << QByteArray::fromHex("00fc000000001f80")
                               << QList<QRgb>{} << kRed << kBlue;
    QTest::newRow("24 bits") << 0x00021808u << QByteArray::fromHex("0000ff000000000000ff0000")
                             << QList<QRgb>{} << kRed << kBlue;
    QTest::newRow("32-bit RGB") << 0x00022009u
                                << QByteArray::fromHex("0000ff000000000000000000ff000000")
                                << QList<QRgb>{} << kRed << kBlue;
    QTest::newRow("32-bit PARGB") << 0x000E200Bu
                                  << QByteArray::fromHex("0000ffff0000000000000000ff0000ff")
                                  << QList<QRgb>{} << kRed << kBlue;
    // 16 bits a channel hold linear light up to 2^13: 2048 is a quarter, mid grey in sRGB.
    QTest::newRow("48 bits") << 0x0010300Cu
                             << QByteArray::fromHex(
                                    "000000000020000000000000"
                                    "000000000000000800080008")
                             << QList<QRgb>{} << kRed << QColor(137, 137, 137);
    QTest::newRow("64-bit ARGB") << 0x0034400Du
                                 << QByteArray::fromHex(
                                        "00000000002000200000000000000000"
                                        "00000000000000000020000000000020")
                                 << QList<QRgb>{} << kRed << kBlue;
    QTest::newRow("64-bit PARGB") << 0x001A400Eu
                                  << QByteArray::fromHex(
                                         "00000000002000200000000000000000"
                                         "00000000000000000020000000000020")
                                  << QList<QRgb>{} << kRed << kBlue;
}

void TestEmfPlusPlayer::bitmapPixelFormats() {
    QFETCH(quint32, format);
    QFETCH(QByteArray, rows);
    QFETCH(QList<QRgb>, palette);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, bottomRight);
    const QImage image = render(dual([&](EmfPlusWriter &p) {
        p.rawBitmap(5, QSize(2, 2), format, int(rows.size() / 2), rows, palette);
        p.drawImage(5, QRectF(0, 0, 2, 2), QRectF(20, 20, 40, 40));
    }));
    QVERIFY2(near(image.pixel(25, 25), topLeft), qPrintable(QColor(image.pixel(25, 25)).name()));
    QVERIFY2(near(image.pixel(55, 55), bottomRight),
             qPrintable(QColor(image.pixel(55, 55)).name()));
    QCOMPARE(image.pixel(10, 10), kWhite);
}

void TestEmfPlusPlayer::compressedImages_data() {
    QTest::addColumn<QByteArray>("format");
    for (const char *format : {"png", "jpeg", "bmp", "gif", "tiff"})
        QTest::newRow(format) << QByteArray(format);
}

void TestEmfPlusPlayer::compressedImages() {
    QFETCH(QByteArray, format);
    if (!QImageReader::supportedImageFormats().contains(format))
        QSKIP("Qt has no reader for this format here");
    const QImage picture = quadrants().scaled(20, 20).convertToFormat(QImage::Format_RGB32);
    QByteArray file;
    if (format == "gif") {
        file = encodeGif(picture);
    } else {
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&buffer, format).write(picture));
    }
    const QImage image = render(dual([&](EmfPlusWriter &p) {
        p.compressedImage(5, file);
        p.drawImage(5, QRectF(0, 0, 20, 20), QRectF(20, 20, 40, 40));
    }));
    QVERIFY(near(image.pixel(25, 25), kRed));
    QVERIFY(near(image.pixel(55, 25), kGreen));
    QVERIFY(near(image.pixel(25, 55), kBlue));
    QCOMPARE(image.pixel(10, 10), kWhite);
}

namespace {
// The plain records of an office program's file around a placed picture: the quarters
// picture at twice its size on (20, 20), and an ellipse over it.
void plainQuarters(EmfWriter &e) {
    e.selectObject(kNullPen);
    e.createBrush(1, 0, kRed);
    e.selectObject(1);
    e.rectangle(QRect(20, 20, 21, 21));
    e.createBrush(2, 0, kBlue);
    e.selectObject(2);
    e.rectangle(QRect(40, 40, 21, 21));
}
}  // namespace

void TestEmfPlusPlayer::officeFileAroundAPlacedPicture() {
    // The EMF+ part hands over to the plain records (GetDC), then draws the same picture
    // through an image object holding it as an EMF; the plain records after it stand in for
    // players without EMF+.
    EmfWriter plain(QSize(100, 100));
    plainQuarters(plain);
    EmfWriter e(QSize(100, 100));
    EmfPlusWriter plus;
    plus.header();
    plus.getDc();
    e.emfPlus(plus.take());
    plus.metafileImage(0, 3, quartersMetafile(3));
    plus.drawImagePoints(0, QRectF(0, 0, 20, 20),
                         QPolygonF({QPointF(20, 20), QPointF(60, 20), QPointF(20, 60)}));
    e.emfPlus(plus.take());
    plainQuarters(e);
    plus.endOfFile();
    e.emfPlus(plus.take());
    const QImage expected = render(plain.finish()), seen = render(e.finish());
    QCOMPARE(quartersSeen(expected), QStringLiteral("as is"));
    QVERIFY2(differingShare(seen, expected) < 0.01,
             qPrintable(QString::number(differingShare(seen, expected))));
}

void TestEmfPlusPlayer::dualFallsBackToPlainRecords_data() {
    // The EMF+ part draws the red quarter, then meets what it cannot draw where the blue
    // one is; the plain records draw both.
    QTest::addColumn<std::function<void(EmfPlusWriter &)>>("unplayable");
    QTest::newRow("record we do not play") << std::function([](EmfPlusWriter &p) {
        p.record(0x4039, 0, QByteArray(16, '\1'));  // terminal server graphics
    });
    QTest::newRow("bitmap in an unknown pixel format") << std::function([](EmfPlusWriter &p) {
        p.rawBitmap(6, QSize(1, 1), 0x0000000F, 4, QByteArray(4, '\0'));
        p.drawImage(6, QRectF(0, 0, 1, 1), QRectF(40, 40, 20, 20));
    });
    QTest::newRow("metafile of an unknown type") << std::function([](EmfPlusWriter &p) {
        p.metafileImage(6, 9, quartersMetafile(3));
        p.drawImage(6, QRectF(0, 0, 20, 20), QRectF(20, 20, 40, 40));
    });
}

void TestEmfPlusPlayer::dualFallsBackToPlainRecords() {
    QFETCH(std::function<void(EmfPlusWriter &)>, unplayable);
    EmfWriter e(QSize(100, 100));
    EmfPlusWriter plus;
    plus.header();
    plus.fillRects(kRed, {QRectF(20, 20, 20, 20)});
    unplayable(plus);
    e.emfPlus(plus.take());
    plainQuarters(e);
    plus.endOfFile();
    e.emfPlus(plus.take());
    QCOMPARE(quartersSeen(render(e.finish())), QStringLiteral("as is"));
}

void TestEmfPlusPlayer::lineStopsUnderItsArrowHead() {
    // A line 10 wide under an arrow 1.5 pen widths wide and 3 long: the head narrows to its
    // tip at 90, where the line, had it gone on, would stand out on both sides.
    const QImage image = render(dual([](EmfPlusWriter &p) {
        p.arrowPen(2, 10, kRed, QSizeF(1.5, 3));
        p.drawLines(2, QPolygonF({QPointF(10, 50), QPointF(90, 50)}));
    }));
    QVERIFY(near(image.pixel(40, 46), kRed));
    QVERIFY(near(image.pixel(62, 44), kRed));  // the head, wider than the line
    QCOMPARE(image.pixel(86, 46), kWhite);
    QCOMPARE(image.pixel(86, 54), kWhite);
    QVERIFY(near(image.pixel(86, 50), kRed));
}

void TestEmfPlusPlayer::customLineCaps_data() {
    // A line 4 wide from x 10 to 60 along y 50, its end cap in pen widths, y on past the end.
    QTest::addColumn<QPolygonF>("cap");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<qreal>("inset");
    QTest::addColumn<QRect>("ink");
    QTest::addColumn<QPoint>("blank");  // a pixel left white
    // A block 4 wide and 2 long beyond the end: 16 x 8 pixels.
    QTest::newRow("fill path") << QPolygonF({QPointF(-2, 0), QPointF(2, 0), QPointF(2, 2),
                                             QPointF(-2, 2)})
                               << true << 0.0 << QRect(10, 42, 58, 16) << QPoint(70, 50);
    // A bar across the end, 6 pen widths long, stroked with the pen.
    QTest::newRow("line path") << QPolygonF({QPointF(-3, 0), QPointF(3, 0)}) << false << 0.0
                               << QRect(10, 38, 52, 24) << QPoint(64, 50);
    // A narrow block back over the line's last 8 pixels, the line stopped at its base: the
    // line does not show beside it.
    QTest::newRow("fill path over an inset")
        << QPolygonF({QPointF(-0.25, -2), QPointF(0.25, -2), QPointF(0.25, 0), QPointF(-0.25, 0)})
        << true << 2.0 << QRect(10, 48, 50, 4) << QPoint(56, 48);
}

void TestEmfPlusPlayer::customLineCaps() {
    QFETCH(QPolygonF, cap);
    QFETCH(bool, filled);
    QFETCH(qreal, inset);
    QFETCH(QRect, ink);
    QFETCH(QPoint, blank);
    const QImage image = render(dual([&](EmfPlusWriter &p) {
        p.customCapPen(2, 4, kRed, cap, filled, inset);
        p.drawLines(2, QPolygonF({QPointF(10, 50), QPointF(60, 50)}));
    }));
    QVERIFY2(inkAt(inkBounds(image), ink), qPrintable(describeRect(inkBounds(image))));
    QVERIFY(near(image.pixel(30, 50), kRed));
    QCOMPARE(image.pixel(blank), kWhite);
}

void TestEmfPlusPlayer::textClippedToItsLayout_data() {
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<bool>("clipped");
    QTest::newRow("clipped") << 0x1000u << true;
    QTest::newRow("no clipping") << 0x5000u << false;
}

void TestEmfPlusPlayer::textClippedToItsLayout() {
    // Eight capitals 30 pixels high on one line, far wider than the layout's 40 pixels.
    QFETCH(quint32, flags);
    QFETCH(bool, clipped);
    const QImage image = render(dual([&](EmfPlusWriter &p) {
        p.font(4, 30, QStringLiteral("Liberation Sans"));
        p.stringFormat(5, flags, 0, 0);
        p.drawString(4, kRed, QStringLiteral("HHHHHHHH"), QRectF(10, 10, 40, 20), 5);
    }));
    const QRect ink = inkBounds(image);
    QVERIFY(!ink.isEmpty());
    QCOMPARE(QRect(10, 10, 40, 20).contains(ink), clipped);
    QCOMPARE(ink.right() > 60, !clipped);
}

void TestEmfPlusPlayer::linearGradientBlends_data() {
    // Red to blue across the picture; what x 45 shows: short of halfway without a blend.
    QTest::addColumn<Presets>("presets");
    QTest::addColumn<Factors>("factors");
    QTest::addColumn<QColor>("at45");
    QTest::addColumn<QColor>("at95");
    QTest::newRow("two colours") << Presets{} << Factors{} << QColor(140, 0, 115)
                                 << QColor(13, 0, 242);
    QTest::newRow("preset colours") << Presets{{0, kRed}, {0.5, kGreen}, {1, kBlue}} << Factors{}
                                    << QColor(25, 230, 0) << QColor(0, 25, 230);
    // Red until halfway, then on to blue.
    QTest::newRow("blend factors")
        << Presets{} << Factors{{0, 0}, {0.5, 0}, {1, 1}} << kRed << QColor(23, 0, 232);
}

void TestEmfPlusPlayer::linearGradientBlends() {
    QFETCH(Presets, presets);
    QFETCH(Factors, factors);
    QFETCH(QColor, at45);
    QFETCH(QColor, at95);
    const QImage image = render(dual([&](EmfPlusWriter &p) {
        p.linearGradientBrush(6, QRectF(0, 0, 100, 100), kRed, kBlue, presets, factors);
        p.fillRectsWith(6, {QRectF(0, 0, 100, 100)});
    }));
    QVERIFY2(near(image.pixel(45, 50), at45), qPrintable(QColor(image.pixel(45, 50)).name()));
    QVERIFY2(near(image.pixel(95, 50), at95), qPrintable(QColor(image.pixel(95, 50)).name()));
}

QTEST_MAIN(TestEmfPlusPlayer)
#include "tst_emfplusplayer.moc"
