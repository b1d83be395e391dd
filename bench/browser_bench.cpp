// SPDX-License-Identifier: MIT
// The browser's two costs a user feels: adding a folder of 100,000 files (half of them icons)
// against a plain directory scan and filter of the same folder, and showing a page against
// the seven picture decodes it needs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "browser/browserslot.h"
#include "browser/frmbrowser.h"
#include "ratios.h"
#include "scanfolder.h"
#include "settings/creg.h"
#include "settings/settingsstore.h"
#include "support/encoders.h"

namespace {

QString bigFolder() {
    return pictavo::bench::emptyFilesFolder(100000);
}

// Seven 32 x 32 icons, each with a 16 x 16 and a 48 x 48 image beside it.
QString pageFolder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 7; ++i) {
            QList<pictavo::testsupport::IconImage> images;
            for (int side : {16, 32, 48}) {
                QImage image(side, side, QImage::Format_ARGB32);
                image.fill(QColor::fromHsv(i * 50, 255, 220));
                images.append({image, 32});
            }
            pictavo::testsupport::writeFile(dir.filePath(QStringLiteral("icon%1.ico").arg(i)),
                                            pictavo::testsupport::encodeIcon(images));
        }
        made = true;
    }
    return dir.path();
}

void BM_PlainScanFilter(benchmark::State &state) {
    const QString folder = bigFolder();
    for (auto _ : state) {
        const std::vector<std::string> names = pictavo::bench::plainScan(folder, {".ico"});
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_PlainScanFilter)->Unit(benchmark::kMillisecond);

void BM_AddPics(benchmark::State &state) {
    pictavo::FrmBrowser browser([] { return QString(); });
    const QString folder = bigFolder();
    for (auto _ : state) {
        browser.AddPics(folder);
        benchmark::DoNotOptimize(browser.lists().imgCount());
        state.PauseTiming();
        browser.lists().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddPics)->Unit(benchmark::kMillisecond);

void BM_SevenDecodes(benchmark::State &state) {
    const QDir folder(pageFolder());
    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) {
            const auto loaded =
                pictavo::Picture::fromFile(folder.filePath(QStringLiteral("icon%1.ico").arg(i)));
            benchmark::DoNotOptimize(loaded.picture.isEmpty());
        }
    }
}
BENCHMARK(BM_SevenDecodes)->Unit(benchmark::kMicrosecond);

// The page loaded into the slots and each slot drawn as it will be painted.
void BM_PageShown(benchmark::State &state) {
    pictavo::FrmBrowser browser([] { return QString(); });
    browser.AddPics(pageFolder());
    for (auto _ : state) {
        browser.ImgRefresh(1);
        for (pictavo::BrowserSlot *slot : browser.Image1)
            benchmark::DoNotOptimize(slot->rendered());
    }
}
BENCHMARK(BM_PageShown)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The browser reads and writes its folders; keep them away from the user's store.
    pictavo::MemorySettingsStore store;
    pictavo::useStoreForReg(store);
    const auto medians = pictavo::bench::runBenchmarks(argc, argv);
    using pictavo::bench::Cpu;
    using pictavo::bench::Wall;
    pictavo::bench::printRatios(
        medians, {{"AddPics / plain scan and filter", "BM_AddPics", "BM_PlainScanFilter", Cpu},
                  {"AddPics / plain scan and filter", "BM_AddPics", "BM_PlainScanFilter", Wall},
                  {"page shown / seven decodes", "BM_PageShown", "BM_SevenDecodes", Cpu}});
    return 0;
}
