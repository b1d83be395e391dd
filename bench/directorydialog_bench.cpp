// SPDX-License-Identifier: MIT
// The directory dialog on a folder of 100,000 files: its count against a raw directory scan of
// the same folder, and one preview page against the sixteen decodes it needs (processor time);
// and the wall-clock time a page of four very long metafiles holds the dialog, against
// painting them whole at once as the boxes once did. Prints the ratios at the end.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

#include "common/paths.h"
#include "favourites/frmnewfav.h"
#include "favourites/previewframe.h"
#include "picture/metafile/budget.h"
#include "picture/picture.h"
#include "ratios.h"
#include "support/encoders.h"
#include "support/metafilewriter.h"

namespace {

constexpr int Files = 100'000;

// Four in five files are icons. They are hard links to a few copies of one 32 x 32 icon, so
// the folder costs directory entries, not disk space (a file takes at most 65,000 links).
const QString &bigFolder() {
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(QColor(200, 40, 40));
        const QByteArray icon = pictavo::testsupport::encodeIcon({{image, 32}});
        constexpr int LinksPerCopy = 10'000;
        QByteArray source;
        for (int i = 0; i < Files; ++i) {
            if (i % LinksPerCopy == 0) {
                const QString copy = dir.filePath(QStringLiteral("source%1.bin").arg(i));
                pictavo::testsupport::writeFile(copy, icon);
                source = QFile::encodeName(copy);
            }
            const QString name = QStringLiteral("/picture%1.%2")
                                     .arg(i, 6, 10, QLatin1Char('0'))
                                     .arg(i % 5 ? QLatin1String("ico") : QLatin1String("txt"));
            if (link(source.constData(), QFile::encodeName(dir.path() + name).constData()) != 0) {
                std::perror("link");
                std::abort();
            }
        }
        for (int i = 0; i < Files; i += LinksPerCopy)
            QFile::remove(dir.filePath(QStringLiteral("source%1.bin").arg(i)));
        return dir.path();
    }();
    return path;
}

void BM_RawScan(benchmark::State &state) {
    const QByteArray folder = QFile::encodeName(bigFolder());
    for (auto _ : state) {
        int count = 0;
        DIR *dir = opendir(folder.constData());
        while (const dirent *entry = readdir(dir))
            if (entry->d_type == DT_REG) ++count;
        closedir(dir);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_RawScan)->Unit(benchmark::kMillisecond);

// The one dialog, on the folder and pattern a benchmark needs: repetitions run interleaved,
// so each sets both.
pictavo::FrmNewFav &dialogOn(const QString &folder,
                             const QString &pattern = QStringLiteral("*.ico")) {
    static pictavo::FrmNewFav dialog;
    if (dialog.DirPath() != folder) dialog.setDirPath(folder);  // makes the form
    if (dialog.form()->Combo1->currentText() != pattern)
        dialog.form()->Combo1->setEditText(pattern);
    return dialog;
}

void BM_DialogCount(benchmark::State &state) {
    pictavo::FrmNewFav &dialog = dialogOn(bigFolder());
    dialog.setPreview(false);
    for (auto _ : state) dialog.FileRefresh();
}
BENCHMARK(BM_DialogCount)->Unit(benchmark::kMillisecond);

// With the preview on the names are kept as well, and the first page is shown.
void BM_DialogCountWithPreview(benchmark::State &state) {
    pictavo::FrmNewFav &dialog = dialogOn(bigFolder());
    dialog.setPreview(true);
    for (auto _ : state) dialog.FileRefresh();
    dialog.setPreview(false);
}
BENCHMARK(BM_DialogCountWithPreview)->Unit(benchmark::kMillisecond);

void BM_SixteenDecodes(benchmark::State &state) {
    pictavo::FrmNewFav &dialog = dialogOn(bigFolder());
    dialog.setPreview(true);
    const QStringList page = dialog.form()->Frame1->iList1().mid(0, 16);
    if (page.size() != 16) state.SkipWithError("the preview lists too few icons");
    for (auto _ : state)
        for (const QString &name : page)
            benchmark::DoNotOptimize(
                pictavo::Picture::fromFile(pictavo::JoinPath(bigFolder(), name)));
    dialog.setPreview(false);
}
BENCHMARK(BM_SixteenDecodes)->Unit(benchmark::kMicrosecond);

void BM_PreviewPage(benchmark::State &state) {
    pictavo::FrmNewFav &dialog = dialogOn(bigFolder());
    dialog.setPreview(true);
    pictavo::PreviewFrame &frame = *dialog.form()->Frame1;
    for (auto _ : state) frame.VScroll1Change();
    dialog.setPreview(false);
}
BENCHMARK(BM_PreviewPage)->Unit(benchmark::kMicrosecond);

// Four metafiles of a million line records each, the kind a hostile or broken folder holds.
const QString &slowFolder() {
    static QTemporaryDir dir;
    static const QString path = [] {
        for (int f = 0; f < 4; ++f) {
            pictavo::testsupport::EmfWriter e(QSize(800, 600));
            for (int i = 0; i < 500'000; ++i) {
                e.moveTo(QPoint((i * 37 + f) % 800, (i * 11) % 600));
                e.lineTo(QPoint((i * 53) % 800, (i * 29 + f) % 600));
            }
            pictavo::testsupport::writeFile(dir.filePath(QStringLiteral("slow%1.emf").arg(f)),
                                            e.finish());
        }
        return dir.path();
    }();
    return path;
}

// The window's time for a page: each box shows what it painted in its share of the time and
// hands the rest to a worker. Emptying the boxes between pages stops those workers.
void BM_SlowMetafilePage(benchmark::State &state) {
    pictavo::FrmNewFav &dialog = dialogOn(slowFolder(), QStringLiteral("*.emf"));
    dialog.setPreview(true);
    pictavo::PreviewFrame &frame = *dialog.form()->Frame1;
    for (auto _ : state) {
        state.PauseTiming();
        for (pictavo::PreviewBox *box : frame.Image1) box->clearPicture();
        state.ResumeTiming();
        frame.VScroll1Change();
    }
    for (pictavo::PreviewBox *box : frame.Image1) box->clearPicture();
    dialog.setPreview(false);
}
BENCHMARK(BM_SlowMetafilePage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// What a page of them cost when each box loaded its file and painted it whole (no playback
// budget cuts it short).
void BM_SlowMetafilesPaintedWhole(benchmark::State &state) {
    const pictavo::metafile::BudgetScope unbudgeted(
        {std::numeric_limits<qint64>::max(), 3'600'000});
    for (auto _ : state)
        for (int i = 0; i < 4; ++i) {
            const pictavo::Picture picture =
                pictavo::Picture::fromFile(
                    pictavo::JoinPath(slowFolder(), QStringLiteral("slow%1.emf").arg(i)))
                    .picture;
            QImage box(32, 32, QImage::Format_RGB32);
            QPainter painter(&box);
            picture.paint(painter, box.rect());
        }
}
BENCHMARK(BM_SlowMetafilesPaintedWhole)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto medians = pictavo::bench::runBenchmarks(argc, argv);
    using pictavo::bench::Cpu;
    using pictavo::bench::Wall;
    pictavo::bench::printRatios(
        medians, {{"count / raw scan", "BM_DialogCount", "BM_RawScan", Cpu},
                  {"count with names / raw scan", "BM_DialogCountWithPreview", "BM_RawScan", Cpu},
                  {"preview page / sixteen decodes", "BM_PreviewPage", "BM_SixteenDecodes", Cpu},
                  {"slow page, window's wait / painted whole", "BM_SlowMetafilePage",
                   "BM_SlowMetafilesPaintedWhole", Wall}});
    return 0;
}
