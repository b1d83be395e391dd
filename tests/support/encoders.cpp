// SPDX-License-Identifier: MIT
#include "encoders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace pictavo::testsupport {

namespace {

void put16(QByteArray &out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void put32(QByteArray &out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QList<QRgb> paletteOf(const QImage &image, int bits) {
    QList<QRgb> palette;
    const int limit = 1 << bits;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            if (!palette.contains(c) && palette.size() < limit) palette.append(c);
        }
    while (palette.size() < limit) palette.append(0xFF000000u);
    return palette;
}

int stride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Pixel rows bottom-up; heightFactor 2 makes room for an icon's AND mask.
QByteArray dibBits(const QImage &image, int bits, const QList<QRgb> &palette) {
    QByteArray out;
    const int rowBytes = stride(image.width(), bits);
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (bits == 32) {
                qToLittleEndian<quint32>(c, row.data() + x * 4);
            } else if (bits == 24) {
                row[x * 3] = char(qBlue(c));
                row[x * 3 + 1] = char(qGreen(c));
                row[x * 3 + 2] = char(qRed(c));
            } else {
                const int index = std::max<int>(0, palette.indexOf(c | 0xFF000000u));
                const int bitPos = x * bits;
                const int shift = 8 - bits - bitPos % 8;
                row[bitPos / 8] = char(quint8(row[bitPos / 8]) | (index << shift));
            }
        }
        out += row;
    }
    return out;
}

QByteArray infoHeader(int width, int height, int bits, int imageBytes, int colours) {
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, quint16(bits));
    put32(out, 0);
    put32(out, quint32(imageBytes));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, quint32(colours));
    put32(out, 0);
    return out;
}

QByteArray paletteBytes(const QList<QRgb> &palette) {
    QByteArray out;
    for (QRgb c : palette) put32(out, c & 0x00FFFFFFu);
    return out;
}

QByteArray iconEntryData(const IconImage &entry) {
    const QImage image = entry.image.convertToFormat(QImage::Format_ARGB32);
    if (entry.png) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }
    const QList<QRgb> palette = entry.bits <= 8 ? paletteOf(image, entry.bits) : QList<QRgb>();
    const QByteArray colour = dibBits(image, entry.bits, palette);
    QByteArray mask;
    const int maskStride = stride(image.width(), 1);
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 0) row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
        mask += row;
    }
    return infoHeader(image.width(), image.height() * 2, entry.bits, colour.size() + mask.size(),
                      0) +
           paletteBytes(palette) + colour + mask;
}

QByteArray iconContainer(const QList<IconImage> &images, quint16 type, QPoint hotspot) {
    QByteArray out;
    put16(out, 0);
    put16(out, type);
    put16(out, quint16(images.size()));
    QList<QByteArray> data;
    for (const IconImage &entry : images) data.append(iconEntryData(entry));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const QImage &image = images[i].image;
        out.append(char(image.width() >= 256 ? 0 : image.width()));
        out.append(char(image.height() >= 256 ? 0 : image.height()));
        out.append(char(images[i].bits <= 4 ? (1 << images[i].bits) : 0));
        out.append('\0');
        put16(out, type == 2 ? quint16(hotspot.x()) : 1);
        put16(out, type == 2 ? quint16(hotspot.y()) : quint16(images[i].bits));
        put32(out, quint32(data[i].size()));
        put32(out, offset);
        offset += quint32(data[i].size());
    }
    for (const QByteArray &d : data) out += d;
    return out;
}

}  // namespace

QByteArray encodeDib(const QImage &source, int bits) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const QList<QRgb> palette = bits <= 8 ? paletteOf(image, bits) : QList<QRgb>();
    const QByteArray pixels = dibBits(image, bits, palette);
    return infoHeader(image.width(), image.height(), bits, pixels.size(), int(palette.size())) +
           paletteBytes(palette) + pixels;
}

QByteArray encodeBmp(const QImage &image, int bits) {
    const QByteArray dib = encodeDib(image, bits);
    const int colours = bits <= 8 ? (1 << bits) : 0;
    QByteArray out("BM");
    put32(out, quint32(14 + dib.size()));
    put32(out, 0);
    put32(out, quint32(14 + 40 + colours * 4));
    return out + dib;
}

QByteArray encodeIcon(const QList<IconImage> &images) { return iconContainer(images, 1, {}); }

QByteArray encodeCursor(const QList<IconImage> &images, QPoint hotspot) {
    return iconContainer(images, 2, hotspot);
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace pictavo::testsupport
