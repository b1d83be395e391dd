// SPDX-License-Identifier: MIT
// Metafile playback: our WMF player against libwmf's in-memory gd renderer on the same
// bytes and the same pixel size in the same run, and a generated EMF of 100,000 records.
// libwmf draws without antialiasing into a true-colour gd image; we draw antialiased into
// a QImage. Both include parsing: a fresh load and play per iteration.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "picture/formats.h"
#include "ratios.h"
#include "support/corpus.h"
#include "support/metafilewriter.h"

#ifdef PICTAVO_HAVE_LIBWMF
#include <libwmf/api.h>
#include <libwmf/gd.h>
#endif

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {
// A drawing of many small shapes, lines and some text, the kind clip art is made of.
QByteArray generatedWmf() {
    WmfWriter w;
    w.setPlaceable(QRect(0, 0, 9600, 7200), 1440);
    w.setMapMode(8);
    w.setWindowOrg(QPoint(0, 0));
    w.setWindowExt(QSize(9600, 7200));
    w.selectObject(w.createFont(-200, "Arial"));
    w.setBkMode(1);
    for (int i = 0; i < 2000; ++i) {
        const int x = (i * 397) % 9000, y = (i * 211) % 6800;
        const int pen = w.createPen(0, 10 + i % 40, QColor(i % 256, 80, 255 - i % 256));
        const int brush = w.createBrush(0, QColor(255 - i % 256, i * 7 % 256, 120));
        w.selectObject(pen);
        w.selectObject(brush);
        switch (i % 5) {
            case 0:
                w.rectangle(QRect(x, y, 300, 200));
                break;
            case 1:
                w.ellipse(QRect(x, y, 250, 250));
                break;
            case 2:
                w.polygon(QPolygon({QPoint(x, y), QPoint(x + 300, y + 40), QPoint(x + 120, y + 320),
                                    QPoint(x + 20, y + 200)}));
                break;
            case 3:
                w.polyline(QPolygon({QPoint(x, y), QPoint(x + 100, y + 300), QPoint(x + 200, y),
                                     QPoint(x + 300, y + 300)}));
                break;
            case 4:
                w.textOut(QPoint(x, y), "Text");
                break;
        }
        w.deleteObject(brush);
        w.deleteObject(pen);
    }
    return w.finish();
}

// 100,000 records: object churn, shapes, 16-bit polylines and state changes.
QByteArray generatedEmf() {
    EmfWriter e(QSize(800, 600));
    int records = 0;
    for (int i = 0; records < 100'000 - 8; ++i) {
        const int x = (i * 37) % 760, y = (i * 53) % 560;
        e.createBrush(1, 0, QColor(i % 256, 100, 200));
        e.selectObject(1);
        e.createPen(2, 0, 1 + i % 3, QColor(0, i % 256, 0));
        e.selectObject(2);
        e.rectangle(QRect(x, y, 30, 20));
        e.polyline16(QPolygon({QPoint(x, y), QPoint(x + 20, y + 30), QPoint(x + 40, y)}));
        e.deleteObject(1);
        e.deleteObject(2);
        records += 8;
    }
    return e.finish();
}

QByteArray readCorpus(const QString &name) {
    // The libwmf drawings are in the extra set, read when it is present.
    QFile file(corpusFile(QStringLiteral("wmf/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray wmfInput(int index) {
    switch (index) {
        case 0:
            return generatedWmf();
        case 1:
            return readCorpus(QStringLiteral("libwmf__2doorvan.wmf"));
        case 2:
            return readCorpus(QStringLiteral("libwmf__sample.wmf"));
        default:
            return readCorpus(QStringLiteral("poi__santa.wmf"));
    }
}
const char *const kWmfNames[] = {"generated 2000 shapes", "2doorvan", "sample", "santa"};

// Render size: the picture's natural size, shared by both players.
QSize renderSize(const QByteArray &bytes) {
    const Picture::Loaded loaded = loadWmf(bytes);
    return loaded.ok() ? loaded.picture.naturalSize() : QSize();
}

void pictavoWmf(benchmark::State &state) {
    const QByteArray bytes = wmfInput(int(state.range(0)));
    const QSize size = renderSize(bytes);
    if (size.isEmpty()) {
        state.SkipWithError("input missing");
        return;
    }
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        const Picture::Loaded loaded = loadWmf(bytes);
        QPainter painter(&image);
        loaded.picture.paint(painter, image.rect());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string(kWmfNames[state.range(0)]) + " " + std::to_string(size.width()) +
                   "x" + std::to_string(size.height()));
}
BENCHMARK(pictavoWmf)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

#ifdef PICTAVO_HAVE_LIBWMF
void libwmfGd(benchmark::State &state) {
    QByteArray bytes = wmfInput(int(state.range(0)));
    const QSize size = renderSize(bytes);
    if (size.isEmpty()) {
        state.SkipWithError("input missing");
        return;
    }
    for (auto _ : state) {
        wmfAPI *api = nullptr;
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        if (wmf_api_create(&api, WMF_OPT_IGNORE_NONFATAL | WMF_OPT_FUNCTION, &options) !=
            wmf_E_None) {
            state.SkipWithError("libwmf refused to start");
            return;
        }
        wmf_mem_open(api, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size()));
        wmfD_Rect bbox;
        wmf_scan(api, 0, &bbox);
        wmf_gd_t *gd = WMF_GD_GetData(api);
        gd->type = wmf_gd_image;
        gd->bbox = bbox;
        gd->width = unsigned(size.width());
        gd->height = unsigned(size.height());
        wmf_play(api, 0, &bbox);
        benchmark::DoNotOptimize(gd->gd_image ? wmf_gd_image_pixels(gd->gd_image) : nullptr);
        wmf_api_destroy(api);  // frees everything the API allocated, the gd image included
    }
    state.SetLabel(std::string(kWmfNames[state.range(0)]) + " " + std::to_string(size.width()) +
                   "x" + std::to_string(size.height()));
}
BENCHMARK(libwmfGd)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
#endif

void emfLoad100kRecords(benchmark::State &state) {
    const QByteArray bytes = generatedEmf();
    for (auto _ : state) benchmark::DoNotOptimize(loadEmf(bytes).picture.isEmpty());
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(emfLoad100kRecords)->Unit(benchmark::kMillisecond);

// Paints the picture into an 800 x 600 image once per iteration; a record per item.
void paintEach(benchmark::State &state, const Picture &picture) {
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.paint(painter, image.rect());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}

void emfPlay100kRecords(benchmark::State &state) {
    const QByteArray bytes = generatedEmf();
    const Picture::Loaded loaded = loadEmf(bytes);
    paintEach(state, loaded.picture);
}
BENCHMARK(emfPlay100kRecords)->Unit(benchmark::kMillisecond);

// The same EMF as the image object of an EMF+ picture: what drawing a picture inside a
// picture adds (its scan at load, the look through its records before playing).
void emfPlusImageOf100kRecords(benchmark::State &state) {
    const Picture::Loaded loaded =
        loadEmf(pictureOfMetafile(QSize(800, 600), 3, generatedEmf(), QRectF(0, 0, 800, 600)));
    paintEach(state, loaded.picture);
}
BENCHMARK(emfPlusImageOf100kRecords)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts need it
    const auto medians = pictavo::bench::runBenchmarks(argc, argv);
    std::vector<pictavo::bench::Ratio> ratios;
    for (int i = 0; i < 4; ++i)
        ratios.push_back({std::string("WMF ") + kWmfNames[i] + " / libwmf",
                          "pictavoWmf/" + std::to_string(i), "libwmfGd/" + std::to_string(i),
                          pictavo::bench::Cpu});
    pictavo::bench::printRatios(medians, ratios);
    return 0;
}
