// SPDX-License-Identifier: MIT
// The view's repaint on a zoom change, for an EMF of about four million records: painted whole
// on one thread each time (as before the render cache; without the playback budget, which
// would cut it short), served from the cache once both sizes have been painted once, and
// painted at a size not painted before as the view does it: the window's thread plays its
// fixed share and a worker finishes the picture. Times are wall-clock and the processor time
// of the whole process (the worker's included).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <limits>

#include "picture/metafile/budget.h"
#include "picture/picture.h"
#include "picture/progressiverenderer.h"
#include "picture/rendercache.h"
#include "ratios.h"
#include "support/metafilewriter.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

constexpr int RecordPairs = 1'999'500;  // with header and end: 3,999,002 records

const Picture &largeEmf() {
    static const Picture picture = [] {
        EmfWriter e(QSize(800, 600));
        for (int i = 0; i < RecordPairs; ++i) {
            e.moveTo(QPoint((i * 37) % 800, (i * 11) % 600));
            e.lineTo(QPoint((i * 53) % 800, (i * 29) % 600));
        }
        return Picture::fromBytes(e.finish()).picture;
    }();
    return picture;
}

// The view: 260 pixels square; the zoom menu's 200% and 400% paint 64 and 128 pixels.
const QSize ViewSize(260, 260);
const QRect Sizes[2] = {QRect(0, 0, 64, 64), QRect(0, 0, 128, 128)};

void zoomChangePaintedWhole(benchmark::State &state) {
    const Picture &picture = largeEmf();
    if (picture.isEmpty()) state.SkipWithError("the EMF was refused");
    // Every record, and an hour: no budget in practice.
    const metafile::BudgetScope unbudgeted({std::numeric_limits<qint64>::max(), 3'600'000});
    int k = 0;
    for (auto _ : state) {
        QImage view(ViewSize, QImage::Format_RGB32);
        view.fill(Qt::white);
        QPainter painter(&view);
        picture.paint(painter, Sizes[k++ % 2]);
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(zoomChangePaintedWhole)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2);

void zoomChangeFromRenderCache(benchmark::State &state) {
    const Picture &picture = largeEmf();
    if (picture.isEmpty()) state.SkipWithError("the EMF was refused");
    RenderCache cache;
    for (const QRect &size : Sizes) cache.render(picture, ViewSize, size, Qt::white);
    int k = 0;
    for (auto _ : state) {
        QImage view = cache.render(picture, ViewSize, Sizes[k++ % 2], Qt::white);
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(zoomChangeFromRenderCache)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What a first paint at a new size costs the window's thread: its fixed share of the playback
// (40 ms), a bound set by design rather than a speed.
void zoomChangeFirstPaintOnWindowThread(benchmark::State &state) {
    const Picture &picture = largeEmf();
    if (picture.isEmpty()) state.SkipWithError("the EMF was refused");
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RenderCache cache;
        auto renderer = std::make_unique<ProgressiveRenderer>(nullptr, cache);
        state.ResumeTiming();
        const QImage view = renderer->render({picture, ViewSize, Sizes[k++ % 2], Qt::white});
        benchmark::DoNotOptimize(view.constBits());
        state.PauseTiming();
        renderer.reset();  // cancels the worker
        state.ResumeTiming();
    }
}
BENCHMARK(zoomChangeFirstPaintOnWindowThread)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(8);

// The same paint until the whole picture is there: the worker plays every record.
void zoomChangeFirstPaintFinished(benchmark::State &state) {
    const Picture &picture = largeEmf();
    if (picture.isEmpty()) state.SkipWithError("the EMF was refused");
    int k = 0;
    for (auto _ : state) {
        RenderCache cache;
        ProgressiveRenderer renderer(nullptr, cache);
        renderer.render({picture, ViewSize, Sizes[k++ % 2], Qt::white});
        renderer.finish();
        benchmark::DoNotOptimize(cache.find({picture, ViewSize, Sizes[(k - 1) % 2], Qt::white}));
    }
}
BENCHMARK(zoomChangeFirstPaintFinished)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto medians = bench::runBenchmarks(argc, argv);
    const char *whole = "zoomChangePaintedWhole";
    bench::printRatios(
        medians,
        {{"first paint finished / painted whole", "zoomChangeFirstPaintFinished", whole,
          bench::Wall},
         {"first paint finished / painted whole", "zoomChangeFirstPaintFinished", whole,
          bench::Cpu},
         {"from the render cache / painted whole", "zoomChangeFromRenderCache", whole, bench::Wall},
         {"window thread's first paint / painted whole", "zoomChangeFirstPaintOnWindowThread",
          whole, bench::Wall, "a fixed 40 ms share by design, not a speed"}});
    return 0;
}
