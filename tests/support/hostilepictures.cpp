// SPDX-License-Identifier: MIT
#include "hostilepictures.h"

#include <QImage>
#include <QRectF>
#include <algorithm>

#include "encoders.h"
#include "metafilewriter.h"

namespace pictavo::testsupport {

namespace {

quint32 crc32(const QByteArray &bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void putBig32(QByteArray &out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char(v >> shift));
}

void pngChunk(QByteArray &out, const char *type, const QByteArray &data) {
    putBig32(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    putBig32(out, crc32(typed));
}

}  // namespace

QByteArray hugeFontEmf() {
    // 256 x 256 pixels drawn through a window of 65536 units: the font's 63,488 units are
    // about 250 pixels at the natural size, and its width asks for 500 times its height.
    EmfWriter e(QSize(256, 256));
    e.setMapMode(8);  // anisotropic
    e.setWindowExt(QSize(65536, 65536));
    e.setViewportExt(QSize(256, 256));
    e.createFont(1, -63488, QStringLiteral("Arial"), 400, 0, false, 33'554'432);
    e.selectObject(1);
    e.extTextOutW(QPoint(0, 0), QStringLiteral("WM"));
    return e.finish();
}

QByteArray stretchedDashesEmf() {
    EmfWriter e(QSize(64, 48));
    e.setWorldTransform(QTransform(0.966, 0.259, -0.259, 12254, 0, 0));
    constexpr quint32 geometric = 0x10000, flatEnds = 0x200, mitreJoins = 0x2000, dashes = 1;
    e.extCreatePen(1, geometric | flatEnds | mitreJoins | dashes, 1036, QColor(Qt::red));
    e.selectObject(1);
    e.ellipse(QRect(100, 100, 300, 200));
    return e.finish();
}

QByteArray scribbleWmf() {
    WmfWriter w;
    w.setPlaceable(QRect(0, 0, 1000, 1000), 1000);
    w.selectObject(w.createPen(0, 20, QColor(Qt::red)));
    QPolygon points;
    quint32 state = 1;  // a fixed pseudo-random walk, the same file every time
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % 1000);
    };
    for (int i = 0; i < 4000; ++i) points << QPoint(next(), next());
    w.polyline(points);
    return w.finish();
}

QByteArray blankPng(QSize size) {
    QByteArray header;
    putBig32(header, quint32(size.width()));
    putBig32(header, quint32(size.height()));
    header.append("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    // Every row: filter 0, then black pixels; zlib packs them into a few kilobytes.
    const QByteArray rows(qsizetype(size.height()) * (1 + 3 * qsizetype(size.width())), '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4);  // without Qt's length prefix
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", zlib);
    pngChunk(png, "IEND", {});
    return png;
}

QByteArray plusImagesEmf(int count, QSize side, bool distinctSlots) {
    const QByteArray png = blankPng(side);
    EmfWriter e(QSize(100, 100));
    EmfPlusWriter plus;
    plus.header(false);
    const qreal stripe = 100.0 / count;
    for (int i = 0; i < count; ++i) {
        const int slot = distinctSlots ? i % 64 : 0;
        plus.compressedImage(slot, png);
        plus.drawImage(slot, QRectF(QPointF(0, 0), QSizeF(side)),
                       QRectF(i * stripe, 0, stripe, 100));
    }
    plus.endOfFile();
    e.emfPlus(plus.take());
    return e.finish();
}

namespace {
// An RLE8 bitmap of the given size in one colour, from these bits; the encoder is given a
// one-pixel image and the header's size is set afterwards, so no large image is made.
QByteArray rleBitmap(QSize size, QRgb colour, const QByteArray &bits) {
    QImage tiny(1, 1, QImage::Format_Indexed8);
    tiny.setColorTable({colour});
    tiny.fill(0);
    DibSpec layout;
    layout.bits = 8;
    layout.compression = DibSpec::Compression::Rle8;
    layout.palette = {colour};
    layout.paletteEntries = 256;
    layout.rawBits = bits;
    QByteArray bmp = encodeBmp(tiny, layout);
    // The file header (14 bytes), then the info header: width at 4, height at 8.
    for (const auto &[at, value] : {std::pair{18, size.width()}, std::pair{22, size.height()}})
        for (int i = 0; i < 4; ++i) bmp[at + i] = char(quint32(value) >> (8 * i));
    return bmp;
}
}  // namespace

QByteArray largeRleBitmap(QSize size) {
    // End of bitmap at once: every pixel keeps colour 0.
    return rleBitmap(size, qRgb(30, 90, 200), QByteArray("\x00\x01", 2));
}

QByteArray filledRleBitmap(QSize size, QRgb colour) {
    QByteArray row;
    for (int left = size.width(); left > 0; left -= 255) {
        row.append(char(std::min(left, 255)));
        row.append('\0');
    }
    row.append("\x00\x00", 2);  // end of line
    return rleBitmap(size, colour, row.repeated(size.height()));
}

QList<QPair<QString, QByteArray>> hostilePictures() {
    return {
        {QStringLiteral("huge-font.emf"), hugeFontEmf()},
        {QStringLiteral("png-objects.emf"), plusImagesEmf(100, QSize(2000, 2000), true)},
        {QStringLiteral("large-png.emf"), plusImagesEmf(4, QSize(4000, 4000), false)},
        {QStringLiteral("large-rle.bmp"), largeRleBitmap(QSize(5792, 5792))},
        {QStringLiteral("stretched-dashes.emf"), stretchedDashesEmf()},
        {QStringLiteral("scribble.wmf"), scribbleWmf()},
    };
}

}  // namespace pictavo::testsupport
