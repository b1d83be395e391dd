// SPDX-License-Identifier: MIT
// Small encoders for test fixtures and sample pictures: bitmaps, icons and cursors.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace pictavo::testsupport {

// A DIB (BITMAPINFOHEADER, bottom-up, no compression) of the image at 1, 4, 8, 24 or 32
// bits. Palettised depths take the image's colours in order of first appearance (at most
// 2^bits of them).
QByteArray encodeDib(const QImage &image, int bits);
// The same with the 14-byte file header in front: a .bmp file.
QByteArray encodeBmp(const QImage &image, int bits);

struct IconImage {
    QImage image;   // the colours; pixels with alpha 0 get the AND mask bit set
    int bits = 32;  // 1, 4, 8, 24 or 32
    bool png = false;  // store the image as PNG instead of a DIB
};
// An .ico (or a .cur with the hotspot) with the images in the given order.
QByteArray encodeIcon(const QList<IconImage> &images);
QByteArray encodeCursor(const QList<IconImage> &images, QPoint hotspot);

// Writes bytes to a file, creating folders; returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);

}  // namespace pictavo::testsupport
