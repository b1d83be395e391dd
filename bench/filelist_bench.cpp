// SPDX-License-Identifier: MIT
// Listing a folder of 50,000 files (half of them pictures) into the file list, against a plain
// directory scan, filter and sort of the same folder.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <strings.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/filelist.h"

namespace {

const QString &bigFolder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 50000; ++i) {
            const char *ext = i % 2 ? ".ico" : ".txt";
            QFile file(dir.path() + QStringLiteral("/file%1%2").arg(i).arg(QLatin1String(ext)));
            file.open(QIODevice::WriteOnly);
        }
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

bool endsWithNoCase(const char *name, const char *suffix) {
    const size_t n = strlen(name), s = strlen(suffix);
    return n >= s && strcasecmp(name + n - s, suffix) == 0;
}

void BM_PlainScanFilterSort(benchmark::State &state) {
    const QByteArray folder = QFile::encodeName(bigFolder());
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR *dir = opendir(folder.constData());
        while (dirent *entry = readdir(dir)) {
            if (entry->d_type != DT_REG || entry->d_name[0] == '.') continue;
            const char *name = entry->d_name;
            if (endsWithNoCase(name, ".ico") || endsWithNoCase(name, ".cur") ||
                endsWithNoCase(name, ".bmp") || endsWithNoCase(name, ".dib") ||
                endsWithNoCase(name, ".emf") || endsWithNoCase(name, ".wmf"))
                names.emplace_back(name);
        }
        closedir(dir);
        std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        });
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_PlainScanFilterSort)->Unit(benchmark::kMillisecond);

void BM_FileListSetPath(benchmark::State &state) {
    pictavo::FileList list;
    list.setPattern(QStringLiteral("*.Ico;*.Cur;*.Bmp;*.Dib;*.Emf;*.Wmf"));
    for (auto _ : state) {
        list.setPath(bigFolder());
        benchmark::DoNotOptimize(list.listCount());
        list.setPath(QString());
    }
}
BENCHMARK(BM_FileListSetPath)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
