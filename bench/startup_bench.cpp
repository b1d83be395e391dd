// SPDX-License-Identifier: MIT
// The viewer's start-up up to its first paint, after the splash's designed delay (which is
// not timed): loaded over a folder of 100,000 files (half of them icons) with a picture of it
// named on the command line, or with the folder stored from the last run; against a plain
// scan, filter and sort of the same folder, and the start-up over a folder of one icon (what
// does not depend on the folder). Each pass starts without the lists' shared read, as a new
// process does; the folder was last changed an hour ago.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "app/commandline.h"
#include "app/forms.h"
#include "app/viewerlinks.h"
#include "common/folderscan.h"
#include "picture/picture.h"
#include "ratios.h"
#include "scanfolder.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "settings/settingsstore.h"
#include "support/encoders.h"
#include "viewer/frmview.h"

using namespace pictavo;

namespace {

QByteArray icon(QColor colour) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    return testsupport::encodeIcon({{image, 32}});
}

// The big folder, its first icon and one in the middle real pictures.
QString bigFolder() {
    static const QString folder = [] {
        const QString path = bench::emptyFilesFolder(100'000);
        testsupport::writeFile(path + QStringLiteral("/file1.ico"), icon(Qt::red));
        testsupport::writeFile(path + QStringLiteral("/file50001.ico"), icon(Qt::blue));
        return path;
    }();
    return folder;
}

QString smallFolder() {
    static QTemporaryDir dir;
    static const bool made =
        testsupport::writeFile(dir.filePath(QStringLiteral("only.ico")), icon(Qt::green));
    Q_UNUSED(made);
    return dir.path();
}

// Another picture loaded between passes, so the named one is read and decoded each time.
QString otherPicture() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("other.ico"));
    static const bool made = testsupport::writeFile(path, icon(Qt::yellow));
    Q_UNUSED(made);
    return path;
}

void startUp(benchmark::State &state, const QString &storedFolder, const QString &startPath) {
    MemorySettingsStore store;
    useStoreForReg(store);
    Reg().setTitle(schema::Application);
    Reg().setSection(schema::StartUp);
    Reg().SaveKey(schema::Dir, storedFolder);
    for (auto _ : state) {
        setFolderReader(nullptr);
        auto view = std::make_unique<FrmView>();
        linkViewer(*view);
        if (!startPath.isEmpty()) openStartPath(*view, startPath);
        view->show();
        QCoreApplication::processEvents();  // the first paint
        state.PauseTiming();
        view.reset();
        forms::discardIcon();
        forms::discardBrowser();
        forms::discardOrgFav();
        Picture::fromFile(otherPicture());
        state.ResumeTiming();
    }
}

void BM_StartUpNamedPicture(benchmark::State &state) {
    startUp(state, QString(), bigFolder() + QStringLiteral("/file50001.ico"));
}
BENCHMARK(BM_StartUpNamedPicture)->Unit(benchmark::kMillisecond);

void BM_StartUpStoredFolder(benchmark::State &state) {
    startUp(state, bigFolder(), QString());
}
BENCHMARK(BM_StartUpStoredFolder)->Unit(benchmark::kMillisecond);

void BM_StartUpSmallFolder(benchmark::State &state) {
    startUp(state, QString(), smallFolder() + QStringLiteral("/only.ico"));
}
BENCHMARK(BM_StartUpSmallFolder)->Unit(benchmark::kMillisecond);

void BM_PlainScanFilterSort(benchmark::State &state) {
    const QString folder = bigFolder();
    for (auto _ : state) {
        const std::vector<std::string> names =
            bench::plainScanSorted(folder, {".ico", ".cur", ".bmp", ".dib", ".emf", ".wmf"});
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_PlainScanFilterSort)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto medians = bench::runBenchmarks(argc, argv);
    using bench::Cpu;
    using bench::Wall;
    bench::printRatios(medians, {{"named picture / scan, filter, sort", "BM_StartUpNamedPicture",
                                  "BM_PlainScanFilterSort", Wall},
                                 {"named picture / scan, filter, sort", "BM_StartUpNamedPicture",
                                  "BM_PlainScanFilterSort", Cpu},
                                 {"stored folder / scan, filter, sort", "BM_StartUpStoredFolder",
                                  "BM_PlainScanFilterSort", Wall},
                                 {"one-icon folder / scan, filter, sort", "BM_StartUpSmallFolder",
                                  "BM_PlainScanFilterSort", Wall}});
    return 0;
}
