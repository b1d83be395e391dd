// SPDX-License-Identifier: MIT
// Writes the fuzzers' seed inputs (fuzz/seeds/<target>/) with the test encoders: one small
// file per DIB variant and icon shape, EMF+ pictures holding pictures and the hostile
// metafiles, so fuzzing starts from every code path.
// Usage: make_fuzz_seeds <fuzz/seeds folder>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "support/encoders.h"
#include "support/hostilepictures.h"
#include "support/metafilewriter.h"

using namespace pictavo::testsupport;
using Compression = DibSpec::Compression;

namespace {

// The colour index is (x + 2y) % colours, so pattern(5, 3, 4) has rows 0 1 2 3 0, 2 3 0 1 2 and 0
// 1 2 3 0. The count must lie between 1 and 8, the length of the table: 0 would divide by zero and
// 9 would read past its end.
QImage pattern(int width, int height, int colours) {
    // The first five colours are opaque; a count of 6 or more brings in partly and then fully
    // transparent pixels, which the icon seeds use.
    static const QRgb kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                    0xFF000000, 0x80FFFF00, 0x0000FFFF, 0x00000000};
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, kColours[(x + 2 * y) % colours]);
    return image;
}

// A 20 x 20 EMF: a red square and a blue ellipse, with a pen.
QByteArray smallEmf() {
    EmfWriter e(QSize(20, 20));
    e.createPen(1, 0, 1, Qt::black);
    e.selectObject(1);
    e.createBrush(2, 0, Qt::red);
    e.selectObject(2);
    // The pen stays selected through both shapes, so it outlines the ellipse as well as the
    // square.
    e.rectangle(QRect(0, 0, 10, 10));
    e.createBrush(3, 0, Qt::blue);
    e.selectObject(3);
    e.ellipse(QRect(8, 8, 12, 12));
    return e.finish();
}

// A placeable 20 x 20 WMF: a green rectangle.
QByteArray smallWmf() {
    WmfWriter w;
    w.setPlaceable(QRect(0, 0, 20, 20), 96);
    // WmfWriter hands back the new object's handle, while with EmfWriter the caller picks the
    // number.
    w.selectObject(w.createBrush(0, Qt::green));
    w.rectangle(QRect(2, 2, 16, 16));
    return w.finish();
}

// The EMF+ records the player's newer parts take: images of every raw pixel format, custom
// caps, gradient blends, clipped text, in a dual file; with a record it does not play, its
// plain records draw it instead.
QByteArray plusFeatures(bool unplayable) {
    // The EMF+ records gather in their own writer and enter the EMF as comments through take().
    // The order in the file is EMF+ drawing, plain records, EMF+ end.
    EmfWriter e(QSize(40, 40));
    EmfPlusWriter plus;
    plus.header();
    // Two rows of the 16-byte stride passed below. With two pixels to a row that leaves room for
    // up to 8 bytes a pixel, so one buffer serves the whole list of formats.
    const QByteArray pixels = QByteArray::fromHex("00ff00ff00ff00ff00ff00ff00ff00ff").repeated(2);
    int slot = 0;
    for (quint32 format : {0x00030101u, 0x00030402u, 0x00030803u, 0x00101004u, 0x00021005u,
                           0x00061007u, 0x00021808u, 0x0010300Cu, 0x0034400Du}) {
        // Images take slots 0 to 8, clear of the pen, brush, font and string format in 20 to 23.
        // Each lands 4 units further right, so the nine end at x = 36 of 40.
        plus.rawBitmap(slot, QSize(2, 2), format, 16, pixels, {0xFFFF0000, 0xFF0000FF});
        plus.drawImage(slot, QRectF(0, 0, 2, 2), QRectF(slot * 4, 0, 4, 4));
        ++slot;
    }
    plus.customCapPen(20, 2, Qt::red, QPolygonF({QPointF(-1, 0), QPointF(1, 0), QPointF(0, 2)}),
                      true, 0.5);
    plus.drawLines(20, QPolygonF({QPointF(2, 10), QPointF(30, 10)}));
    plus.linearGradientBrush(21, QRectF(0, 0, 40, 40), Qt::red, Qt::blue, {},
                             {{0, 0}, {0.5, 0.2}, {1, 1}});
    plus.fillRectsWith(21, {QRectF(0, 20, 40, 5)});
    plus.font(22, 8, QStringLiteral("Liberation Sans"));
    plus.stringFormat(23, 0x1000, 0, 0);
    // Seven letters at size 8 do not fit a box 15 wide, so the text overruns its rectangle.
    plus.drawString(22, Qt::black, QStringLiteral("Clipped"), QRectF(0, 28, 15, 8), 23);
    // This has to go in before the take() below, so that it sits in the first comment, ahead of
    // the plain records.
    if (unplayable) plus.record(0x4039, 0, QByteArray(8, '\1'));
    e.emfPlus(plus.take());
    // The gray square covers the whole picture, so a player that drew both halves would hide the
    // EMF+ drawing under it.
    e.createBrush(1, 0, Qt::gray);
    e.selectObject(1);
    e.rectangle(QRect(0, 0, 40, 40));
    plus.endOfFile();
    e.emfPlus(plus.take());
    return e.finish();
}

// Fields not given here keep DibSpec's defaults; callers set masks, topDown, paletteEntries or
// rawBits on the result.
DibSpec desc(int headerSize, int bits, Compression compression = Compression::Rgb) {
    DibSpec s;
    s.headerSize = headerSize;
    s.bits = bits;
    s.compression = compression;
    return s;
}

}  // namespace

int main(int argc, char **argv) {
    // Qt removes the options it knows, such as -platform, from argc and argv, so the count below
    // is of what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <fuzz/seeds folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // The helpers use &=, which still evaluates the write after an earlier failure: one bad file
    // leaves the others written and turns the exit code to 1.
    bool ok = true;
    const auto dib = [&](const QString &name, const QByteArray &bytes) {
        ok &= writeFile(root.filePath(QStringLiteral("fuzz_dib/") + name), bytes);
    };
    const auto icon = [&](const QString &name, const QByteArray &bytes) {
        ok &= writeFile(root.filePath(QStringLiteral("fuzz_icon/") + name), bytes);
    };
    const auto metafile = [&](const QString &name, const QByteArray &bytes) {
        ok &= writeFile(root.filePath(QStringLiteral("fuzz_metafile/") + name), bytes);
    };

    // A width of 5 makes rows need padding to 4 bytes at the depths up to 24 bits: 15 bytes become
    // 16 at 24 bits, 1 becomes 4 at 1 bit.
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
    // Masks go red, green, blue, alpha: 5 + 6 + 5 bits fill the 16, and the zero says there is no
    // alpha.
    f565.masks = {0xF800, 0x07E0, 0x001F, 0};
    dib(QStringLiteral("565.bmp"), encodeBmp(small, f565));
    for (int header : {52, 56, 108, 124}) {
        DibSpec fields = desc(header, 32, Compression::Bitfields);
        fields.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        dib(QStringLiteral("fields-h%1.bmp").arg(header), encodeBmp(small, fields));
    }
    DibSpec alphaFields = desc(40, 32, Compression::AlphaBitfields);
    // Alpha sits in the lowest byte here, where the 32-bit files above have it in the highest.
    alphaFields.masks = {0xFF000000, 0xFF0000, 0xFF00, 0xFF};
    dib(QStringLiteral("alphafields.dib"), encodeDib(small, alphaFields));
    dib(QStringLiteral("rle8.bmp"), encodeBmp(pattern(20, 4, 3), desc(40, 8, Compression::Rle8)));
    dib(QStringLiteral("rle4.bmp"), encodeBmp(pattern(21, 4, 5), desc(40, 4, Compression::Rle4)));
    // The stream is written by hand, one code to a string piece, and belongs to the 4 x 3 picture
    // it is encoded with; a change of either needs a look at the other.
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
    // Two palette entries stand against the picture's four colours, while an 8-bit pixel can name
    // 256.
    shortPalette.paletteEntries = 2;
    dib(QStringLiteral("shortpalette.bmp"), encodeBmp(small, shortPalette));
    dib(QStringLiteral("packed-8bit.dib"), encodeDib(small, desc(40, 8)));
    dib(QStringLiteral("packed-core.dib"), encodeDib(small, desc(12, 4)));

    icon(QStringLiteral("three-sizes.ico"),
         encodeIcon({{pattern(16, 16, 8), 4}, {pattern(32, 32, 8), 8}, {pattern(48, 48, 8), 32}}));
    icon(QStringLiteral("mono.ico"), encodeIcon({{pattern(8, 8, 8), 1}}));
    icon(QStringLiteral("24bit.ico"), encodeIcon({{pattern(7, 5, 8), 24}}));
    // A PNG entry and a DIB entry share this file, so a reader has to tell them apart entry by
    // entry.
    icon(QStringLiteral("png.ico"),
         encodeIcon({{pattern(6, 6, 8), 32, true}, {pattern(4, 4, 8), 8}}));
    icon(QStringLiteral("hotspot.cur"), encodeCursor({{pattern(8, 8, 8), 1}}, QPoint(3, 4)));
    DibSpec sixteen = desc(40, 16);
    icon(QStringLiteral("16bit.ico"),
         encodeIconEntries({encodeIconDib(pattern(5, 5, 8), sixteen)}));
    // encodeIcon's list gives a depth for each image; a 12-byte header needs a whole DibSpec, so
    // the entry is encoded first and then wrapped.
    icon(QStringLiteral("core.ico"),
         encodeIconEntries({encodeIconDib(pattern(5, 5, 8), desc(12, 4))}));

    // Pictures in pictures, two deep: metafile image objects of each kind inside an EMF+
    // picture inside another.
    const QRectF whole(0, 0, 20, 20);
    // The inner call runs first and its finished file becomes the image of the outer one. The
    // number goes with the bytes after it: 2 with the placeable WMF, 3, 4 and 5 with EMF files.
    metafile(QStringLiteral("nested-emf-in-emf.emf"),
             pictureOfMetafile(QSize(40, 40), 3,
                               pictureOfMetafile(QSize(20, 20), 3, smallEmf(), whole), whole));
    metafile(QStringLiteral("nested-wmf-in-dual.emf"),
             pictureOfMetafile(QSize(40, 40), 5,
                               pictureOfMetafile(QSize(20, 20), 2, smallWmf(), whole), whole));
    metafile(QStringLiteral("nested-features.emf"),
             pictureOfMetafile(
                 QSize(40, 40), 4,
                 pictureOfMetafile(QSize(40, 40), 4, plusFeatures(false), QRectF(0, 0, 40, 40)),
                 QRectF(10, 10, 20, 20)));
    metafile(QStringLiteral("plus-features.emf"), plusFeatures(false));
    // The same picture as plus-features.emf but for the one extra record, so the two differ in
    // which half gets drawn.
    metafile(QStringLiteral("plus-fallback.emf"), plusFeatures(true));
    // Shapes whose drawing Qt would take seconds over: each run starts by replaying them.
    metafile(QStringLiteral("stretched-dashes.emf"), stretchedDashesEmf());
    metafile(QStringLiteral("scribble.wmf"), scribbleWmf());
    return ok ? 0 : 1;
}
