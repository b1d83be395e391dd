// SPDX-License-Identifier: MIT
// Renderings that take longer than a moment: shown in part at once, finished on a worker,
// dropped when no longer wanted, and never outliving their renderer.
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "picture/metafile/budget.h"
#include "picture/progressiverenderer.h"
#include "support/metafilewriter.h"
#include "support/pixelchecks.h"
#include "support/viewerpictures.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

Picture halves(QColor colour, int idleRecords) {
    const Picture::Loaded loaded = Picture::fromBytes(halvesEmf(colour, idleRecords));
    return loaded.picture;
}

RenderRequest wholeCanvas(const Picture &picture) {
    return {picture, QSize(100, 100), QRect(0, 0, 100, 100), Qt::white};
}

// Which halves of a rendering hold the colour: "LR", "L-", "--".
QString halvesIn(const QImage &image, QColor colour) {
    const auto half = [&](int x, QChar letter) {
        return near(image.pixel(x, 50), colour) ? letter : QChar(u'-');
    };
    return QString(half(25, u'L')) + half(75, u'R');
}

}  // namespace

class TestProgressiveRenderer : public QObject {
    Q_OBJECT

private slots:
    void budgetScopeCutsAndCancels_data() {
        QTest::addColumn<qint64>("records");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<bool>("cut");
        QTest::newRow("whole") << qint64(1000) << false << "LR" << false;
        QTest::newRow("out of records") << qint64(50) << false << "L-" << true;
        QTest::newRow("cancelled") << qint64(1000) << true << "L-" << true;
    }
    void budgetScopeCutsAndCancels() {
        QFETCH(qint64, records);
        QFETCH(bool, cancelled);
        QFETCH(QString, drawn);
        QFETCH(bool, cut);
        const std::atomic<bool> stop{cancelled};
        const metafile::BudgetScope scope({records, 60'000}, &stop);
        const QImage image = wholeCanvas(halves(Qt::red, 200)).paint();
        QCOMPARE(halvesIn(image, Qt::red), drawn);
        QCOMPARE(scope.cut(), cut);
    }

    void quickPictureIsWholeAtOnce() {
        RenderCache cache;
        ProgressiveRenderer renderer(nullptr, cache);
        QSignalSpy finished(&renderer, &ProgressiveRenderer::finished);
        const RenderRequest request = wholeCanvas(halves(Qt::red, 10));
        const QImage image = renderer.render(request);
        QCOMPARE(halvesIn(image, Qt::red), QStringLiteral("LR"));
        QVERIFY(!renderer.finishing());
        QCOMPARE(cache.find(request).cacheKey(), image.cacheKey());
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
    }

    void slowPictureIsFinishedOnAWorker() {
        const TinyWindowShare share;
        RenderCache cache;
        ProgressiveRenderer renderer(nullptr, cache);
        QSignalSpy finished(&renderer, &ProgressiveRenderer::finished);
        const RenderRequest request = wholeCanvas(halves(Qt::red, 1000));
        const QImage partial = renderer.render(request);
        QCOMPARE(halvesIn(partial, Qt::red), QStringLiteral("L-"));
        QVERIFY(renderer.finishing());
        QVERIFY(cache.find(request).isNull());  // a part is never kept as the whole
        // Asked again meanwhile: the same part, and the same worker goes on.
        QCOMPARE(renderer.render(request).cacheKey(), partial.cacheKey());

        QTRY_COMPARE(finished.count(), 1);
        const QImage whole = finished.at(0).at(0).value<QImage>();
        QCOMPARE(finished.at(0).at(1).value<qint64>(), partial.cacheKey());
        QCOMPARE(halvesIn(whole, Qt::red), QStringLiteral("LR"));
        QVERIFY(!renderer.finishing());
        QCOMPARE(cache.find(request).cacheKey(), whole.cacheKey());
        QCOMPARE(renderer.render(request).cacheKey(), whole.cacheKey());
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
    }

    void finishDeliversAtOnce() {
        const TinyWindowShare share;
        RenderCache cache;
        ProgressiveRenderer renderer(nullptr, cache);
        QSignalSpy finished(&renderer, &ProgressiveRenderer::finished);
        renderer.render(wholeCanvas(halves(Qt::red, 1000)));
        renderer.finish();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(halvesIn(finished.at(0).at(0).value<QImage>(), Qt::red), QStringLiteral("LR"));
        QCoreApplication::processEvents();  // the worker's own delivery finds nothing to do
        QCOMPARE(finished.count(), 1);
    }

    void overtakenRenderingIsDropped() {
        const TinyWindowShare share;
        RenderCache cache;
        ProgressiveRenderer renderer(nullptr, cache);
        QSignalSpy finished(&renderer, &ProgressiveRenderer::finished);
        const RenderRequest first = wholeCanvas(halves(Qt::red, 100'000));
        const RenderRequest second = wholeCanvas(halves(Qt::blue, 1000));
        renderer.render(first);
        renderer.render(second);
        renderer.finish();
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(halvesIn(finished.at(0).at(0).value<QImage>(), Qt::blue), QStringLiteral("LR"));
        QVERIFY(cache.find(first).isNull());
        // Another size of the same picture overtakes it just the same.
        RenderRequest smaller = second;
        smaller.target = QRect(0, 0, 50, 50);
        cache = RenderCache();
        renderer.render(second);
        renderer.render(smaller);
        renderer.finish();
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 2);
        QVERIFY(cache.find(second).isNull());
        QVERIFY(!cache.find(smaller).isNull());
    }

    void destroyedWhileFinishing() {
        const TinyWindowShare share;
        RenderCache cache;
        const RenderRequest request = wholeCanvas(halves(Qt::red, 400'000));
        auto renderer = std::make_unique<ProgressiveRenderer>(nullptr, cache);
        QSignalSpy finished(renderer.get(), &ProgressiveRenderer::finished);
        renderer->render(request);
        QVERIFY(renderer->finishing());
        renderer.reset();  // stops the worker and waits for it
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        QVERIFY(cache.find(request).isNull());
    }
};

QTEST_MAIN(TestProgressiveRenderer)
#include "tst_progressiverenderer.moc"
