// SPDX-License-Identifier: MIT
// Listing a folder of 50,000 files (half of them pictures) into the file list, against a plain
// directory scan, filter and sort of the same folder; both read the folder on every pass (the
// list's shared read is dropped each time, as a new folder or a changed one has none). And
// sorting 100,000 names as the lists do (by name without regard to case, each name's key
// made once), against std::sort of the raw names and against Qt's collator keys.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <string>
#include <vector>

#include "common/folderscan.h"
#include "controls/filelist.h"
#include "ratios.h"
#include "scanfolder.h"

namespace {

QString bigFolder() {
    return pictavo::bench::emptyFilesFolder(50000);
}

void BM_PlainScanFilterSort(benchmark::State &state) {
    const QString folder = bigFolder();
    for (auto _ : state) {
        const std::vector<std::string> names = pictavo::bench::plainScanSorted(
            folder, {".ico", ".cur", ".bmp", ".dib", ".emf", ".wmf"});
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_PlainScanFilterSort)->Unit(benchmark::kMillisecond);

void BM_FileListSetPath(benchmark::State &state) {
    pictavo::FileList list;
    list.setPattern(QStringLiteral("*.Ico;*.Cur;*.Bmp;*.Dib;*.Emf;*.Wmf"));
    for (auto _ : state) {
        pictavo::setFolderReader(nullptr);  // drops the last read
        list.setPath(bigFolder());
        benchmark::DoNotOptimize(list.listCount());
        list.setPath(QString());
    }
}
BENCHMARK(BM_FileListSetPath)->Unit(benchmark::kMillisecond);

// Names as a camera or an icon set writes them, in no order, mixed case.
const QStringList &unsortedNames() {
    static const QStringList names = [] {
        QStringList list;
        for (int i = 0; i < 100'000; ++i) {
            const int k = int((quint64(i) * 2654435761u) % 100'000);
            list.append(QStringLiteral("%1_%2.%3")
                            .arg(k % 3 ? QLatin1String("Img") : QLatin1String("icon"))
                            .arg(k)
                            .arg(k % 2 ? QLatin1String("ico") : QLatin1String("BMP")));
        }
        return list;
    }();
    return names;
}

void BM_SortByName(benchmark::State &state) {
    for (auto _ : state) {
        QStringList names = unsortedNames();
        pictavo::sortByName(names);
        benchmark::DoNotOptimize(names.constData());
    }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_StdSortRawNames(benchmark::State &state) {
    for (auto _ : state) {
        QStringList names = unsortedNames();
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.constData());
    }
}
BENCHMARK(BM_StdSortRawNames)->Unit(benchmark::kMillisecond);

void BM_CollatorKeySort(benchmark::State &state) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        const QStringList &names = unsortedNames();
        std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
        keys.reserve(size_t(names.size()));
        for (qsizetype i = 0; i < names.size(); ++i)
            keys.emplace_back(collator.sortKey(names[i]), i);
        std::sort(keys.begin(), keys.end(),
                  [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
        QStringList sorted;
        sorted.reserve(names.size());
        for (const auto &key : keys) sorted.append(names[key.second]);
        benchmark::DoNotOptimize(sorted.constData());
    }
}
BENCHMARK(BM_CollatorKeySort)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto medians = pictavo::bench::runBenchmarks(argc, argv);
    using pictavo::bench::Cpu;
    pictavo::bench::printRatios(
        medians,
        {{"file list setPath / scan, filter, sort", "BM_FileListSetPath", "BM_PlainScanFilterSort",
          Cpu},
         {"sortByName / std::sort of raw names", "BM_SortByName", "BM_StdSortRawNames", Cpu},
         {"sortByName / collator keys", "BM_SortByName", "BM_CollatorKeySort", Cpu}});
    return 0;
}
