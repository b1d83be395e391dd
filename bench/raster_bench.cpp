// SPDX-License-Identifier: MIT
// Loading and painting bitmaps, icons and cursors with our decoders, against Qt's own readers
// on the same bytes painted the same way. Prints the ratio (ours / Qt) per format at the end.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <cstdio>
#include <map>

#include "picture/picture.h"
#include "support/encoders.h"

using namespace pictavo;

namespace {

// A photo-like image: smooth gradients with some detail, so palettes and runs are realistic.
QImage photo(int side, bool alpha = false) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int a = alpha && (x < side / 8 || y < side / 8) ? 0 : 255;
            image.setPixel(x, y,
                           qRgba((x * 255) / side, (y * 255) / side, ((x ^ y) * 7) & 0xFF, a));
        }
    return image;
}

struct Case {
    const char *name;
    QByteArray bytes;
    int side;  // painted as a square of this side, as the viewer does
};

const std::vector<Case> &cases() {
    static const std::vector<Case> all = [] {
        std::vector<Case> list;
        list.push_back({"bmp24", testsupport::encodeBmp(photo(256), 24), 256});
        list.push_back({"bmp8", testsupport::encodeBmp(photo(256), 8), 256});
        list.push_back({"ico_multi",
                        testsupport::encodeIcon({{photo(16, true), 4},
                                                 {photo(32, true), 8},
                                                 {photo(48, true), 32},
                                                 {photo(256, true), 32}}),
                        128});
        // A cursor whose transparent pixels are plain (AND 1, XOR black), like most; and one
        // whose every masked pixel inverts, which takes the raster-operation path.
        QImage plain = photo(32, true);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(plain.pixel(x, y)) == 0) plain.setPixel(x, y, 0);
        list.push_back({"cur", testsupport::encodeCursor({{plain, 1}}, QPoint(3, 3)), 128});
        list.push_back(
            {"cur_invert", testsupport::encodeCursor({{photo(32, true), 1}}, QPoint(3, 3)), 128});
        return list;
    }();
    return all;
}

QImage &surface(int side) {
    static std::map<int, QImage> surfaces;
    QImage &image = surfaces[side];
    if (image.isNull()) image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    return image;
}

void ours(benchmark::State &state, int index) {
    const Case &c = cases()[index];
    QImage &target = surface(c.side);
    for (auto _ : state) {
        const Picture::Loaded loaded = Picture::fromBytes(c.bytes);
        target.fill(Qt::white);
        QPainter painter(&target);
        loaded.picture.paint(painter, QRect(0, 0, c.side, c.side));
        benchmark::DoNotOptimize(loaded.picture.naturalSize());
    }
}

// Qt's readers: every image of the file (as a multi-image reader must), then the one
// nearest the target drawn with the same scaling rule.
void qt(benchmark::State &state, int index) {
    const Case &c = cases()[index];
    QImage &target = surface(c.side);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        QList<QImage> images;
        do {
            QImage image = reader.read();
            if (image.isNull()) break;
            images.append(image);
        } while (reader.jumpToNextImage());
        target.fill(Qt::white);
        QPainter painter(&target);
        const QImage *best = images.isEmpty() ? nullptr : &images.front();
        for (const QImage &image : images)
            if (std::abs(image.width() - c.side) < std::abs(best->width() - c.side)) best = &image;
        if (best) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, best->width() > c.side);
            painter.drawImage(QRect(0, 0, c.side, c.side), *best);
        }
        benchmark::DoNotOptimize(images.size());
    }
}

// Collects the time per iteration of each run so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        // CPU time, and the median when repeated: the machine is shared, wall time is noisy.
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                !m_times.count(run.run_name.function_name))
                m_times[run.run_name.function_name] = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }
    void printRatios() const {
        std::printf("\nratio ours / Qt (load and paint, lower is better):\n");
        for (const Case &c : cases()) {
            const auto o = m_times.find(std::string("ours/") + c.name);
            const auto q = m_times.find(std::string("qt/") + c.name);
            if (o != m_times.end() && q != m_times.end() && q->second > 0)
                std::printf("  %-12s %.2f\n", c.name, o->second / q->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 0; i < int(cases().size()); ++i) {
        benchmark::RegisterBenchmark((std::string("ours/") + cases()[i].name).c_str(), ours, i);
        benchmark::RegisterBenchmark((std::string("qt/") + cases()[i].name).c_str(), qt, i);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
