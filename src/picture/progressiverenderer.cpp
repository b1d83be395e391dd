// SPDX-License-Identifier: MIT
#include "picture/progressiverenderer.h"

#include <QCoreApplication>
#include <atomic>

#include "picture/metafile/recordreader.h"

namespace pictavo {

namespace {
// A repaint stays well under a tenth of a second of the window's time.
std::atomic<qint64> g_shareRecords{metafile::PlaybackBudget{}.records};
std::atomic<qint64> g_shareMilliseconds{40};

// A worker holds up nothing, so it plays every record a file inside the reading limits can
// have; the time limit only ends a file whose records are each very costly.
constexpr metafile::PlaybackBudget WorkerBudget{metafile::kMaxRecords, 60'000};
}  // namespace

struct ProgressiveRenderer::Job {
    RenderRequest request;
    QImage partial;
    QImage whole;  // written by the worker, read after it is done
    std::atomic<bool> cancelled{false};
};

ProgressiveRenderer::ProgressiveRenderer(QObject *parent, RenderCache &cache)
    : QObject(parent), m_cache(cache) {
    // A rendering overtaken by another is cancelled and ends within a few records.
    m_pool.setMaxThreadCount(1);
    // Windows outlive the event loop; their workers must not outlive the application.
    if (const QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ProgressiveRenderer::stop);
}

ProgressiveRenderer::~ProgressiveRenderer() {
    stop();
}

void ProgressiveRenderer::stop() {
    cancel();
    m_pool.waitForDone();
}

metafile::PlaybackBudget ProgressiveRenderer::windowShare() {
    return {g_shareRecords.load(), g_shareMilliseconds.load()};
}

void ProgressiveRenderer::setWindowShare(const metafile::PlaybackBudget &share) {
    g_shareRecords = share.records;
    g_shareMilliseconds = share.milliseconds;
}

QImage ProgressiveRenderer::render(const RenderRequest &request, QImage canvas,
                                   const QRect &drawn) {
    if (m_job && m_job->request == request) return m_job->partial;
    cancel();
    if (QImage kept = m_cache.find(request); !kept.isNull()) return kept;
    QImage image;
    bool cut = false;
    {
        const metafile::BudgetScope scope(windowShare());
        image = request.paintOver(std::move(canvas), drawn);
        cut = scope.cut();
    }
    if (!cut) {
        m_cache.insert(request, image);
        return image;
    }
    auto job = std::make_shared<Job>();
    job->request = request;
    job->partial = image;
    m_job = job;
    m_pool.start([this, job] {
        {
            const metafile::BudgetScope scope(WorkerBudget, &job->cancelled);
            job->whole = job->request.paint();
        }
        QMetaObject::invokeMethod(
            this, [this, job] { deliver(job); }, Qt::QueuedConnection);
    });
    return image;
}

void ProgressiveRenderer::finish() {
    if (!m_job) return;
    const std::shared_ptr<Job> job = m_job;
    m_pool.waitForDone();
    deliver(job);
}

void ProgressiveRenderer::waitForWorker() {
    m_pool.waitForDone();
}

void ProgressiveRenderer::replaceWhenFinished(QImage &shown, QObject *context,
                                              std::function<void()> repaint) {
    connect(this, &ProgressiveRenderer::finished, context,
            [&shown, repaint = std::move(repaint)](const QImage &whole, qint64 partialKey) {
                if (shown.cacheKey() != partialKey) return;
                shown = whole;
                repaint();
            });
}

void ProgressiveRenderer::cancel() {
    if (!m_job) return;
    m_job->cancelled = true;
    m_job.reset();
}

// A rendering for a picture or size no longer asked for is dropped.
void ProgressiveRenderer::deliver(const std::shared_ptr<Job> &job) {
    if (job != m_job) return;
    m_job.reset();
    if (job->whole.isNull()) return;
    m_cache.insert(job->request, job->whole);
    emit finished(job->whole, job->partial.cacheKey());
}

}  // namespace pictavo
