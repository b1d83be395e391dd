// SPDX-License-Identifier: MIT
// Stepping with F5 ("Next Icon") in the real viewer between a small icon and each of the
// hostile pictures (tests/support/hostilepictures.h: a font thousands of pixels across,
// metafiles of PNG objects decoding to millions of pixels, a 1 KB bitmap of 5792 x 5792, a
// dashed pen whose outline runs hundreds of thousands of pixels past the window, a scribble
// crossing each row of pixels thousands of times), at 100% and 800%. Each step waits for the whole
// picture, as a user looking at it does. Reports the longest time the window's thread was held at
// once (the step itself, or taking in the whole rendering a worker finished), the longest wait for
// a whole picture, and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <map>
#include <memory>

#include "picture/progressiverenderer.h"
#include "ratios.h"
#include "support/encoders.h"
#include "support/hostilepictures.h"
#include "support/memoryuse.h"
#include "support/viewerparts.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;

namespace {

// A folder of one small icon and the hostile picture: each step goes from one to the other.
QString hostileFolder(const QString &name, const QByteArray &bytes) {
    static std::map<QString, std::unique_ptr<QTemporaryDir>> folders;
    auto &dir = folders[name];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        const QString icon = dir->filePath(QStringLiteral("a.ico"));
        testsupport::writeFile(icon, testsupport::encodeIcon({{image, 32}}));
        testsupport::writeFile(dir->filePath(name), bytes);
        testsupport::ageModificationTime(icon);
        testsupport::ageModificationTime(dir->filePath(name));
    }
    return dir->path();
}

void steppingPast(benchmark::State &state, const QString &name, const QByteArray &bytes,
                  int zoomItem) {
    testsupport::ViewerSession session;
    FrmView &view = session.view();
    pictavo::testsupport::viewMenus(view).MnuZoom[zoomItem]->trigger();
    view.setIconPath(hostileFolder(name, bytes));
    QAction *next = pictavo::testsupport::viewMenus(view).MnuView[4];
    QCoreApplication::processEvents();
    testsupport::resetPeakResident();
    const QList<ProgressiveRenderer *> renderers = view.findChildren<ProgressiveRenderer *>();
    const auto finishing = [&] {
        return std::any_of(renderers.begin(), renderers.end(),
                           [](const ProgressiveRenderer *r) { return r->finishing(); });
    };
    qint64 longest = 0;
    qint64 longestWhole = 0;
    for (auto _ : state) {
        QElapsedTimer whole;
        whole.start();
        QElapsedTimer held;
        held.start();
        next->trigger();
        QCoreApplication::processEvents();
        longest = std::max(longest, held.nsecsElapsed());
        // Polled, so that each turn of the event loop timed is work, not waiting.
        while (finishing()) {
            QThread::msleep(1);
            held.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, held.nsecsElapsed());
        }
        longestWhole = std::max(longestWhole, whole.nsecsElapsed());
    }
    state.counters["longest_held_ms"] = double(longest) / 1e6;
    state.counters["longest_whole_ms"] = double(longestWhole) / 1e6;
    state.counters["peak_rss_mb"] = double(testsupport::peakResidentBytes()) / (1 << 20);
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const auto &[name, bytes] : testsupport::hostilePictures())
        for (const auto &[zoom, item] : {std::pair{"100%", 1}, std::pair{"800%", 5}})
            benchmark::RegisterBenchmark(
                qPrintable(name + QStringLiteral("/") + QLatin1String(zoom)), steppingPast, name,
                bytes, item)
                ->Iterations(10)
                ->Unit(benchmark::kMillisecond);
    pictavo::bench::runBenchmarks(argc, argv);
    return 0;
}
