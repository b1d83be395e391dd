// SPDX-License-Identifier: MIT
// The rendering cache: one paint per metafile and size, the least recently used put out
// first, and a kept rendering never handed out for another picture.
#include <QPainter>
#include <QTest>
#include <memory>

#include "picture/rendercache.h"

using namespace pictavo;

namespace {

// A flat square that counts how often it is painted.
class CountingSource : public PictureSource {
public:
    explicit CountingSource(PictureKind kind = PictureKind::Metafile) : m_kind(kind) {}
    mutable int paints = 0;
    PictureKind kind() const override { return m_kind; }
    QSize naturalSize() const override { return {8, 8}; }
    void paint(QPainter &painter, const QRect &target) const override {
        ++paints;
        painter.fillRect(target, Qt::blue);
    }

private:
    PictureKind m_kind;
};

constexpr QSize kCanvas(10, 10);
constexpr qsizetype kCanvasBytes = 10 * 10 * 4;

struct Counted {
    explicit Counted(PictureKind kind = PictureKind::Metafile)
        : source(std::make_shared<CountingSource>(kind)) {}
    std::shared_ptr<CountingSource> source;
    Picture picture{source};
    QImage renderIn(RenderCache &cache, QSize canvas = kCanvas) const {
        return cache.render(picture, canvas, QRect(QPoint(), canvas), Qt::white);
    }
};

}  // namespace

class TestRenderCache : public QObject {
    Q_OBJECT

private slots:
    // A raster picture is cheaper to paint again than to keep.
    void sameRequestIsPaintedOnce_data() {
        QTest::addColumn<PictureKind>("kind");
        QTest::addColumn<int>("paints");
        QTest::newRow("metafile") << PictureKind::Metafile << 1;
        QTest::newRow("raster") << PictureKind::Raster << 2;
    }
    void sameRequestIsPaintedOnce() {
        QFETCH(PictureKind, kind);
        QFETCH(int, paints);
        RenderCache cache;
        const Counted a(kind);
        const QImage first = a.renderIn(cache);
        const QImage again = a.renderIn(cache);
        QCOMPARE(a.source->paints, paints);
        QCOMPARE(again.cacheKey() == first.cacheKey(), paints == 1);
        QCOMPARE(again.pixelColor(5, 5), QColor(Qt::blue));
    }

    void anyDifferenceIsPaintedApart_data() {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("otherPicture");
        QTest::newRow("canvas") << QSize(12, 10) << QRect(0, 0, 10, 10) << QColor(Qt::white)
                                << false;
        QTest::newRow("target") << kCanvas << QRect(1, 0, 9, 10) << QColor(Qt::white) << false;
        QTest::newRow("background") << kCanvas << QRect(0, 0, 10, 10) << QColor(Qt::black) << false;
        QTest::newRow("same pixels, another picture")
            << kCanvas << QRect(0, 0, 10, 10) << QColor(Qt::white) << true;
    }
    void anyDifferenceIsPaintedApart() {
        QFETCH(QSize, canvas);
        QFETCH(QRect, target);
        QFETCH(QColor, background);
        QFETCH(bool, otherPicture);
        RenderCache cache;
        const Counted a;
        const Counted b;
        const QImage first = a.renderIn(cache);
        const Counted &second = otherPicture ? b : a;
        const QImage other = cache.render(second.picture, canvas, target, background);
        QCOMPARE(a.source->paints + b.source->paints, 2);
        QVERIFY(other.cacheKey() != first.cacheKey());
        QCOMPARE(a.renderIn(cache).cacheKey(), first.cacheKey());
    }

    // Painted over a canvas that shows the background but within an area, a rendering has
    // the pixels of one painted afresh; a canvas held elsewhere is left as it was.
    void paintedOverHasThePixelsPaintedAfresh_data() {
        QTest::addColumn<QRect>("drawn");  // where the canvas is not the background
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("held");
        QTest::newRow("larger picture before") << QRect(0, 0, 9, 10) << kCanvas << false;
        QTest::newRow("smaller picture before") << QRect(3, 3, 2, 2) << kCanvas << false;
        QTest::newRow("drawn past the edges") << QRect(-2, 6, 20, 20) << kCanvas << false;
        QTest::newRow("nothing drawn") << QRect() << kCanvas << false;
        QTest::newRow("another size") << QRect(0, 0, 4, 4) << QSize(12, 10) << false;
        QTest::newRow("held elsewhere") << QRect(0, 0, 4, 4) << kCanvas << true;
    }
    void paintedOverHasThePixelsPaintedAfresh() {
        QFETCH(QRect, drawn);
        QFETCH(QSize, size);
        QFETCH(bool, held);
        const Counted a(PictureKind::Raster);
        const RenderRequest request{a.picture, kCanvas, QRect(2, 2, 5, 5), QColor(200, 10, 10)};
        QImage canvas(size, QImage::Format_RGB32);
        canvas.fill(request.background);
        QPainter(&canvas).fillRect(drawn, Qt::green);
        const QImage before = canvas.copy();
        const QImage holder = held ? canvas : QImage();
        const QImage painted = request.paintOver(std::move(canvas), drawn);
        QCOMPARE(painted, request.paint());
        if (held) QCOMPARE(holder, before);
    }

    void leastRecentlyUsedGoesFirst() {
        RenderCache cache(2 * kCanvasBytes);
        const Counted a, b, c;
        a.renderIn(cache);
        b.renderIn(cache);
        a.renderIn(cache);  // a is now the more recent of the two
        c.renderIn(cache);
        a.renderIn(cache);
        c.renderIn(cache);
        QCOMPARE(a.source->paints, 1);
        QCOMPARE(c.source->paints, 1);
        b.renderIn(cache);
        QCOMPARE(b.source->paints, 2);
    }

    void newestStaysWhenAloneOverBudget() {
        RenderCache cache(kCanvasBytes / 2);
        const Counted a, b;
        a.renderIn(cache);
        a.renderIn(cache);
        QCOMPARE(a.source->paints, 1);
        b.renderIn(cache);
        a.renderIn(cache);
        QCOMPARE(a.source->paints, 2);
    }

    // A kept rendering holds its picture: no picture loaded later at the same address can
    // be taken for it.
    void keptRenderingHoldsItsPicture() {
        RenderCache cache;
        std::weak_ptr<CountingSource> watched;
        {
            const Counted a;
            watched = a.source;
            a.renderIn(cache);
        }
        QVERIFY(!watched.expired());
    }
};

QTEST_GUILESS_MAIN(TestRenderCache)
#include "tst_rendercache.moc"
