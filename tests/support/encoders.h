// SPDX-License-Identifier: MIT
// Small encoders for test fixtures and sample pictures: bitmaps, icons and cursors.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>
#include <array>

namespace pictavo::testsupport {

// Little-endian numbers, as every structure of these formats stores them.
inline void put16(QByteArray &out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
inline void put32(QByteArray &out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// A DIB (BITMAPINFOHEADER, bottom-up, no compression) of the image at 1, 4, 8, 24 or 32
// bits. Palettised depths take the image's colours in order of first appearance (at most
// 2^bits of them).
QByteArray encodeDib(const QImage &image, int bits);
// The same with the 14-byte file header in front: a .bmp file.
QByteArray encodeBmp(const QImage &image, int bits);

// A DIB of any header version, depth, compression and row order, for decoder tests.
struct DibSpec {
    enum class Compression { Rgb = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3, AlphaBitfields = 6 };
    int headerSize = 40;  // 12 (OS/2 v1), 16 or 64 (OS/2 v2), 40, 52, 56, 108, 124
    int bits = 24;        // 1, 2, 4, 8, 16, 24 or 32
    Compression compression = Compression::Rgb;
    bool topDown = false;
    // Red, green, blue, alpha masks for 16/32 bits (all zero: 5-5-5 or 8-8-8). With bit
    // fields they are written after a 40-byte header or inside a larger one.
    std::array<quint32, 4> masks{};
    QList<QRgb> palette;      // indexed depths; empty: the image's colours, first seen first
    int paletteEntries = -1;  // entries written (-1: 2^bits, or the palette's size if larger)
    int coloursUsed = -1;     // header's colours-used field (-1: entries written, 0 for 2^bits)
    QByteArray rawBits;       // when set, written instead of encoding the image (RLE streams)
};
struct DibParts {
    QByteArray info;  // header, masks, colour table
    QByteArray bits;  // pixel data
};
DibParts encodeDibParts(const QImage &image, const DibSpec &desc);
QByteArray encodeDib(const QImage &image, const DibSpec &desc);  // packed: info then bits
QByteArray encodeBmp(const QImage &image, const DibSpec &desc);  // with the file header
// RLE8 or RLE4 stream of an indexed image (rows bottom-up), with runs and absolute runs.
QByteArray encodeRle(const QImage &image, const QList<QRgb> &palette, int bits);

struct IconImage {
    QImage image;      // the colours; pixels with alpha 0 get the AND mask bit set
    int bits = 32;     // 1, 4, 8, 24 or 32
    bool png = false;  // store the image as PNG instead of a DIB
};
// An icon image as a DIB of any variant: the height doubled, the AND mask (set where the
// image's alpha is 0) after the colour bits.
QByteArray encodeIconDib(const QImage &image, const DibSpec &desc);
// An .ico or .cur around image data already encoded (icon DIBs or PNGs). The directory's
// size and depth fields are left 0, so only the images' own headers tell.
QByteArray encodeIconEntries(const QList<QByteArray> &entries, bool cursor = false,
                             QPoint hotspot = {});

// An .ico (or a .cur with the hotspot) with the images in the given order.
QByteArray encodeIcon(const QList<IconImage> &images);
QByteArray encodeCursor(const QList<IconImage> &images, QPoint hotspot);

// A GIF of an image of at most 128 colours (opaque), its codes stored without compression
// (Qt reads GIFs but does not write them).
QByteArray encodeGif(const QImage &image);

// Writes bytes to a file, creating folders; returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);
// Sets a file's or folder's modification time to an hour ago, so that it no longer counts
// as just changed.
bool ageModificationTime(const QString &path);

}  // namespace pictavo::testsupport
