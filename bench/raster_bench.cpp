// SPDX-License-Identifier: MIT
// Loading and painting bitmaps, icons and cursors with our decoders, against Qt's own readers
// and gdk-pixbuf (the loader behind several Linux viewers) on the same bytes, painted the same
// way into the same image. Qt is handed the image of an icon we paint, so both decode one;
// gdk-pixbuf picks the largest itself, so its icon rows are not comparable, and neither peer
// inverts a cursor's masked pixels. Times are the CPU of the whole process (Qt scales and
// converts on a thread pool). Prints, per case and peer, ours against the peer at the end.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <map>
#include <string>

#include "picture/picture.h"
#include "ratios.h"
#include "support/encoders.h"

#ifdef PICTAVO_HAVE_GDK_PIXBUF
// GLib's headers use Qt's keyword `signals` as a name.
#pragma push_macro("signals")
#undef signals
#include <gdk-pixbuf/gdk-pixbuf.h>
#pragma pop_macro("signals")
#endif

using namespace pictavo;
using testsupport::DibSpec;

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

// An RLE8 bitmap whose colour changes every `run` pixels along a row.
QByteArray rleBitmap(int side, int run) {
    QList<QRgb> palette;
    for (int i = 0; i < 16; ++i) palette.append(qRgb(i * 16, 255 - i * 16, (i * 97) & 0xFF));
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) line[x] = palette[(x / run + y / 64) % 16];
    }
    DibSpec format;
    format.bits = 8;
    format.compression = DibSpec::Compression::Rle8;
    format.palette = palette;
    format.rawBits = testsupport::encodeRle(image, palette, 8);
    return testsupport::encodeBmp(image, format);
}

struct Case {
    const char *name;
    const char *type;  // gdk-pixbuf's loader
    QByteArray bytes;
    int side;       // painted as a square of this side, as the viewer does
    int image = 0;  // the image of an icon ours decodes and paints at that side
};

const std::vector<Case> &cases() {
    static const std::vector<Case> all = [] {
        std::vector<Case> list;
        list.push_back({"bmp24", "bmp", testsupport::encodeBmp(photo(256), 24), 256});
        list.push_back({"bmp8", "bmp", testsupport::encodeBmp(photo(256), 8), 256});
        list.push_back({"rle8_long_runs", "bmp", rleBitmap(2048, 2048), 2048});
        list.push_back({"rle8_short_runs", "bmp", rleBitmap(2048, 3), 2048});
        list.push_back({"ico_multi", "ico",
                        testsupport::encodeIcon({{photo(16, true), 4},
                                                 {photo(32, true), 8},
                                                 {photo(48, true), 32},
                                                 {photo(256, true), 32}}),
                        128, 1});  // the 32-pixel one: it divides the side
        // Six images, the 256-pixel one as PNG, shown at its natural size.
        list.push_back({"ico_six_png", "ico",
                        testsupport::encodeIcon({{photo(16, true), 32},
                                                 {photo(24, true), 32},
                                                 {photo(32, true), 32},
                                                 {photo(48, true), 32},
                                                 {photo(64, true), 32},
                                                 {photo(256, true), 32, true}}),
                        32, 2});
        // A cursor whose transparent pixels are plain (AND 1, XOR black), like most; and one
        // whose every masked pixel inverts.
        QImage plain = photo(32, true);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(plain.pixel(x, y)) == 0) plain.setPixel(x, y, 0);
        list.push_back({"cur", "ico", testsupport::encodeCursor({{plain, 1}}, QPoint(3, 3)), 128});
        list.push_back({"cur_invert", "ico",
                        testsupport::encodeCursor({{photo(32, true), 1}}, QPoint(3, 3)), 128});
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

// What a peer's image goes through: nearest neighbour when enlarging, smooth when shrinking.
void paintScaled(QPainter &painter, int side, const QImage &image) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, image.width() > side);
    painter.drawImage(QRect(0, 0, side, side), image);
}

void ours(benchmark::State &state, int index) {
    const Case &c = cases()[size_t(index)];
    QImage &target = surface(c.side);
    for (auto _ : state) {
        const Picture::Loaded loaded = Picture::fromBytes(c.bytes);
        target.fill(Qt::white);
        QPainter painter(&target);
        loaded.picture.paint(painter, QRect(0, 0, c.side, c.side));
        benchmark::DoNotOptimize(loaded.picture.naturalSize());
    }
}

// Qt's readers: the image ours paints, alone, then drawn.
void qt(benchmark::State &state, int index) {
    const Case &c = cases()[size_t(index)];
    QImage &target = surface(c.side);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (c.image > 0) reader.jumpToImage(c.image);
        const QImage image = reader.read();
        if (image.isNull()) state.SkipWithError("Qt refused the file");
        target.fill(Qt::white);
        QPainter painter(&target);
        paintScaled(painter, c.side, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

#ifdef PICTAVO_HAVE_GDK_PIXBUF
// gdk-pixbuf's loader for the format (it picks one image of an icon itself), its pixels
// painted as they are, without a copy.
void gdkPixbuf(benchmark::State &state, int index) {
    const Case &c = cases()[size_t(index)];
    QImage &target = surface(c.side);
    for (auto _ : state) {
        GdkPixbufLoader *loader = gdk_pixbuf_loader_new_with_type(c.type, nullptr);
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar *>(c.bytes.constData()),
                                gsize(c.bytes.size()), nullptr);
        gdk_pixbuf_loader_close(loader, nullptr);
        GdkPixbuf *pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        target.fill(Qt::white);
        if (pixbuf) {
            const QImage image(
                gdk_pixbuf_read_pixels(pixbuf), gdk_pixbuf_get_width(pixbuf),
                gdk_pixbuf_get_height(pixbuf), gdk_pixbuf_get_rowstride(pixbuf),
                gdk_pixbuf_get_has_alpha(pixbuf) ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
            QPainter painter(&target);
            paintScaled(painter, c.side, image);
        } else {
            state.SkipWithError("gdk-pixbuf refused the file");
        }
        g_object_unref(loader);
    }
}
#endif

// Where a peer does other work than ours, said in place of a ratio.
std::string notComparable(const Case &c, const std::string &peer) {
    if (std::string(c.name) == "cur_invert") return "no peer inverts masked pixels";
    if (peer == "gdk-pixbuf" && c.image > 0) return "gdk-pixbuf decodes the largest image";
    return {};
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    using Runner = void (*)(benchmark::State &, int);
    std::vector<std::pair<const char *, Runner>> runners = {{"ours", ours}, {"qt", qt}};
#ifdef PICTAVO_HAVE_GDK_PIXBUF
    runners.push_back({"gdk-pixbuf", gdkPixbuf});
#endif
    for (int i = 0; i < int(cases().size()); ++i)
        for (const auto &[name, runner] : runners)
            benchmark::RegisterBenchmark(
                (std::string(name) + '/' + cases()[size_t(i)].name).c_str(), runner, i)
                ->MeasureProcessCPUTime()
                ->Unit(benchmark::kMicrosecond);
    const auto medians = bench::runBenchmarks(argc, argv);
    std::vector<bench::Ratio> ratios;
    for (const Case &c : cases())
        for (const auto &[peer, runner] : runners) {
            if (runner == ours) continue;
            ratios.push_back({std::string(c.name) + " / " + peer, std::string("ours/") + c.name,
                              std::string(peer) + '/' + c.name, bench::Cpu,
                              notComparable(c, peer)});
        }
    bench::printRatios(medians, ratios);
    return 0;
}
