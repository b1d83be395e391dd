// SPDX-License-Identifier: MIT
// Renderings that take longer than a moment: shown in part at once, finished on a worker,
// dropped when no longer wanted, and never outliving their renderer or the application.
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "picture/metafile/budget.h"
#include "picture/progressiverenderer.h"
#include "picture/rasterpicture.h"
#include "support/hostilepictures.h"
#include "support/metafilewriter.h"
#include "support/pixelchecks.h"
#include "support/viewerpictures.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

RenderRequest halves(QColor colour, int idleRecords) {
    const Picture picture = Picture::fromBytes(halvesEmf(colour, idleRecords)).picture;
    return {picture, QSize(100, 100), QRect(0, 0, 100, 100), Qt::white};
}

}  // namespace

class TestProgressiveRenderer : public QObject {
    Q_OBJECT

    std::unique_ptr<TinyWindowShare> m_share;
    std::unique_ptr<RenderCache> m_cache;
    std::unique_ptr<ProgressiveRenderer> m_renderer;
    std::unique_ptr<QSignalSpy> m_finished;

    QImage finishedImage(int k) const { return m_finished->at(k).at(0).value<QImage>(); }

private slots:
    void init() {
        m_share = std::make_unique<TinyWindowShare>();
        m_cache = std::make_unique<RenderCache>();
        m_renderer = std::make_unique<ProgressiveRenderer>(nullptr, *m_cache);
        m_finished = std::make_unique<QSignalSpy>(m_renderer.get(), &ProgressiveRenderer::finished);
    }
    void cleanup() {
        m_finished.reset();
        m_renderer.reset();
        m_cache.reset();
        m_share.reset();
    }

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
        QCOMPARE(halvesIn(halves(Qt::red, 200).paint(), Qt::red), drawn);
        QCOMPARE(scope.cut(), cut);
    }

    void quickPictureIsWholeAtOnce() {
        const RenderRequest request = halves(Qt::red, 10);
        const QImage image = m_renderer->render(request);
        QCOMPARE(halvesIn(image, Qt::red), QStringLiteral("LR"));
        QVERIFY(!m_renderer->finishing());
        QCOMPARE(m_cache->find(request).cacheKey(), image.cacheKey());
        QCoreApplication::processEvents();
        QCOMPARE(m_finished->count(), 0);
    }

    void slowPictureIsFinishedOnAWorker() {
        const RenderRequest request = halves(Qt::red, 1000);
        const QImage partial = m_renderer->render(request);
        QCOMPARE(halvesIn(partial, Qt::red), QStringLiteral("L-"));
        QVERIFY(m_renderer->finishing());
        QVERIFY(m_cache->find(request).isNull());  // a part is never kept as the whole
        // Asked again meanwhile: the same part, and the same worker goes on.
        QCOMPARE(m_renderer->render(request).cacheKey(), partial.cacheKey());

        QTRY_COMPARE(m_finished->count(), 1);
        const QImage whole = finishedImage(0);
        QCOMPARE(m_finished->at(0).at(1).value<qint64>(), partial.cacheKey());
        QCOMPARE(halvesIn(whole, Qt::red), QStringLiteral("LR"));
        QVERIFY(!m_renderer->finishing());
        QCOMPARE(m_cache->find(request).cacheKey(), whole.cacheKey());
        QCOMPARE(m_renderer->render(request).cacheKey(), whole.cacheKey());
        QCoreApplication::processEvents();
        QCOMPARE(m_finished->count(), 1);
    }

    // A bitmap of millions of pixels is not decoded at load; on the window's thread it is
    // left to the worker, while a paint outside any window's share (the browser's, the
    // converter's) decodes it at once.
    void largeBitmapIsDecodedOnTheWorker() {
        std::atomic<int> decodes{0};
        setLargeDecodeHook([&] { ++decodes; });
        const auto unhook = qScopeGuard([] { setLargeDecodeHook({}); });
        const Picture::Loaded loaded =
            Picture::fromBytes(filledRleBitmap(QSize(2048, 2048), qRgb(0, 0, 255)));
        QVERIFY(loaded.ok());
        QCOMPARE(loaded.picture.naturalSize(), QSize(2048, 2048));
        QCOMPARE(decodes.load(), 0);
        const RenderRequest request{loaded.picture, QSize(64, 64), QRect(0, 0, 64, 64), Qt::white};

        const QImage partial = m_renderer->render(request);
        QCOMPARE(QColor(partial.pixel(32, 32)), QColor(Qt::white));
        QVERIFY(m_renderer->finishing());
        m_renderer->finish();
        QCOMPARE(m_finished->count(), 1);
        QCOMPARE(QColor(finishedImage(0).pixel(32, 32)), QColor(Qt::blue));
        QCOMPARE(decodes.load(), 1);

        QCOMPARE(QColor(request.paint().pixel(32, 32)), QColor(Qt::blue));
    }

    void finishDeliversAtOnce() {
        m_renderer->render(halves(Qt::red, 1000));
        m_renderer->finish();
        QCOMPARE(m_finished->count(), 1);
        QCOMPARE(halvesIn(finishedImage(0), Qt::red), QStringLiteral("LR"));
        QCoreApplication::processEvents();  // the worker's own delivery finds nothing to do
        QCOMPARE(m_finished->count(), 1);
    }

    void overtakenRenderingIsDropped() {
        const RenderRequest first = halves(Qt::red, 100'000);
        const RenderRequest second = halves(Qt::blue, 1000);
        m_renderer->render(first);
        m_renderer->render(second);
        m_renderer->finish();
        QCoreApplication::processEvents();
        QCOMPARE(m_finished->count(), 1);
        QCOMPARE(halvesIn(finishedImage(0), Qt::blue), QStringLiteral("LR"));
        QVERIFY(m_cache->find(first).isNull());
        // Another size of the same picture overtakes it just the same.
        RenderRequest smaller = first;
        smaller.target = QRect(0, 0, 50, 50);
        m_renderer->render(first);
        m_renderer->render(smaller);
        m_renderer->finish();
        QCoreApplication::processEvents();
        QCOMPARE(m_finished->count(), 2);
        QVERIFY(m_cache->find(first).isNull());
        QVERIFY(!m_cache->find(smaller).isNull());
    }

    void destroyedWhileFinishing() {
        const RenderRequest request = halves(Qt::red, 400'000);
        m_renderer->render(request);
        QVERIFY(m_renderer->finishing());
        m_renderer.reset();  // stops the worker and waits for it
        QCoreApplication::processEvents();
        QCOMPARE(m_finished->count(), 0);
        QVERIFY(m_cache->find(request).isNull());
    }

    void applicationQuitStopsTheWorker() {
        const RenderRequest request = halves(Qt::red, 400'000);
        m_renderer->render(request);
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
        QVERIFY(!m_renderer->finishing());
        QCoreApplication::processEvents();
        QCOMPARE(m_finished->count(), 0);
        QVERIFY(m_cache->find(request).isNull());
    }
};

QTEST_MAIN(TestProgressiveRenderer)
#include "tst_progressiverenderer.moc"
