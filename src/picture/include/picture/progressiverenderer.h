// SPDX-License-Identifier: MIT
// ProgressiveRenderer: renderings for one window through the shared cache, without holding up
// the window's thread. A picture that takes longer than a moment to play is shown as far as
// it got and finished on a worker thread; the whole rendering follows through `finished`.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>

#include "picture/metafile/budget.h"
#include "picture/rendercache.h"

namespace pictavo {

class ProgressiveRenderer : public QObject {
    Q_OBJECT
public:
    explicit ProgressiveRenderer(QObject *parent = nullptr,
                                 RenderCache &cache = RenderCache::shared());
    // Stops the worker and waits for it: nothing it holds outlives the window.
    ~ProgressiveRenderer() override;

    // The rendering to show now. When it is only part of the picture, `finished` brings the
    // whole one later, unless something else is asked for first. A canvas given is the image
    // shown, which a rendering painted now is painted over (RenderRequest::paintOver).
    QImage render(const RenderRequest &request, QImage canvas = {}, const QRect &drawn = {});
    // Whether the last rendering asked for is still being finished.
    bool finishing() const { return bool(m_job); }
    // Waits for that rendering and delivers it now (a copy takes the whole picture).
    void finish();
    // Waits until the worker is idle, dropping nothing: what it finished is delivered, or
    // dropped as no longer wanted, when its queued call is handled.
    void waitForWorker();
    // Keeps what a widget shows whole: when the whole rendering arrives for the part `shown`
    // still holds, it takes its place and `repaint` runs. Whatever replaced or drew on that
    // part meanwhile (a new picture, the pen) is not painted over. `shown` lives as long as
    // `context`.
    void replaceWhenFinished(QImage &shown, QObject *context, std::function<void()> repaint);
    // Drops the rendering being finished and waits for the worker (the application quits).
    void stop();

    // The part of a playback done on the window's thread, for the whole process.
    static metafile::PlaybackBudget windowShare();
    static void setWindowShare(const metafile::PlaybackBudget &share);

signals:
    // The whole rendering, in place of the partial one with the given cache key.
    void finished(const QImage &whole, qint64 partialKey);

private:
    struct Job;
    void cancel();
    void deliver(const std::shared_ptr<Job> &job);

    RenderCache &m_cache;
    std::shared_ptr<Job> m_job;  // the rendering being finished, if any
    QThreadPool m_pool;
};

}  // namespace pictavo
