// SPDX-License-Identifier: MIT
// Writes the fuzzers' seed inputs (fuzz/seeds/<target>/) with the test encoders: one small
// file per DIB variant and icon shape, so fuzzing starts from every code path.
// Usage: make_fuzz_seeds <fuzz/seeds folder>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "support/encoders.h"

using namespace pictavo::testsupport;
using Compression = DibSpec::Compression;

namespace {

QImage pattern(int width, int height, int colours) {
    static const QRgb kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                    0xFF000000, 0x80FFFF00, 0x0000FFFF, 0x00000000};
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, kColours[(x + 2 * y) % colours]);
    return image;
}

DibSpec desc(int headerSize, int bits, Compression compression = Compression::Rgb) {
    DibSpec s;
    s.headerSize = headerSize;
    s.bits = bits;
    s.compression = compression;
    return s;
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <fuzz/seeds folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    const auto dib = [&](const QString &name, const QByteArray &bytes) {
        ok &= writeFile(root.filePath(QStringLiteral("fuzz_dib/") + name), bytes);
    };
    const auto icon = [&](const QString &name, const QByteArray &bytes) {
        ok &= writeFile(root.filePath(QStringLiteral("fuzz_icon/") + name), bytes);
    };

    const QImage small = pattern(5, 3, 4);
    for (int header : {12, 16, 40, 64})
        for (int bits : {1, 4, 8, 24})
            dib(QStringLiteral("h%1-%2bit.bmp").arg(header).arg(bits),
                encodeBmp(small, desc(header, bits)));
    dib(QStringLiteral("2bit.bmp"), encodeBmp(small, desc(40, 2)));
    dib(QStringLiteral("16bit.bmp"), encodeBmp(small, desc(40, 16)));
    dib(QStringLiteral("32bit.bmp"), encodeBmp(small, desc(40, 32)));
    DibSpec topDown = desc(40, 8);
    topDown.topDown = true;
    dib(QStringLiteral("topdown.bmp"), encodeBmp(small, topDown));
    DibSpec f565 = desc(40, 16, Compression::Bitfields);
    f565.masks = {0xF800, 0x07E0, 0x001F, 0};
    dib(QStringLiteral("565.bmp"), encodeBmp(small, f565));
    for (int header : {52, 56, 108, 124}) {
        DibSpec fields = desc(header, 32, Compression::Bitfields);
        fields.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        dib(QStringLiteral("fields-h%1.bmp").arg(header), encodeBmp(small, fields));
    }
    DibSpec alphaFields = desc(40, 32, Compression::AlphaBitfields);
    alphaFields.masks = {0xFF000000, 0xFF0000, 0xFF00, 0xFF};
    dib(QStringLiteral("alphafields.dib"), encodeDib(small, alphaFields));
    dib(QStringLiteral("rle8.bmp"), encodeBmp(pattern(20, 4, 3), desc(40, 8, Compression::Rle8)));
    dib(QStringLiteral("rle4.bmp"), encodeBmp(pattern(21, 4, 5), desc(40, 4, Compression::Rle4)));
    DibSpec rle = desc(40, 8, Compression::Rle8);
    rle.rawBits = QByteArray::fromHex(
        "0200"
        "00020101"
        "0005000102000100"
        "0000"
        "0401"
        "0001");
    dib(QStringLiteral("rle8-escapes.bmp"), encodeBmp(pattern(4, 3, 3), rle));
    DibSpec shortPalette = desc(40, 8);
    shortPalette.paletteEntries = 2;
    dib(QStringLiteral("shortpalette.bmp"), encodeBmp(small, shortPalette));
    dib(QStringLiteral("packed-8bit.dib"), encodeDib(small, desc(40, 8)));
    dib(QStringLiteral("packed-core.dib"), encodeDib(small, desc(12, 4)));

    icon(QStringLiteral("three-sizes.ico"),
         encodeIcon({{pattern(16, 16, 8), 4}, {pattern(32, 32, 8), 8}, {pattern(48, 48, 8), 32}}));
    icon(QStringLiteral("mono.ico"), encodeIcon({{pattern(8, 8, 8), 1}}));
    icon(QStringLiteral("24bit.ico"), encodeIcon({{pattern(7, 5, 8), 24}}));
    icon(QStringLiteral("png.ico"),
         encodeIcon({{pattern(6, 6, 8), 32, true}, {pattern(4, 4, 8), 8}}));
    icon(QStringLiteral("hotspot.cur"), encodeCursor({{pattern(8, 8, 8), 1}}, QPoint(3, 4)));
    DibSpec sixteen = desc(40, 16);
    icon(QStringLiteral("16bit.ico"),
         encodeIconEntries({encodeIconDib(pattern(5, 5, 8), sixteen)}));
    icon(QStringLiteral("core.ico"),
         encodeIconEntries({encodeIconDib(pattern(5, 5, 8), desc(12, 4))}));
    return ok ? 0 : 1;
}
