// SPDX-License-Identifier: MIT
#include "encoders.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <bit>

namespace pictavo::testsupport {

namespace {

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

int stride(int width, int bits) {
    return ((width * bits + 31) / 32) * 4;
}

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
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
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

QByteArray encodeIcon(const QList<IconImage> &images) {
    return iconContainer(images, 1, {});
}

QByteArray encodeCursor(const QList<IconImage> &images, QPoint hotspot) {
    return iconContainer(images, 2, hotspot);
}

QByteArray encodeGif(const QImage &image) {
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QList<QRgb> table = indexed.colorTable();
    Q_ASSERT(table.size() <= 128);
    table.resize(128, 0);
    QByteArray out("GIF89a");
    put16(out, quint16(image.width()));
    put16(out, quint16(image.height()));
    out.append(char(0xF6)).append('\0').append('\0');  // a 128-colour global table
    for (QRgb c : table) out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    out.append(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(image.width()));
    put16(out, quint16(image.height()));
    out.append('\0');
    // 8-bit codes: a clear code often enough that the decoder's table never widens them.
    constexpr int Clear = 128, End = 129;
    QByteArray codes;
    codes.append(char(Clear));
    int sinceClear = 0;
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x) {
            if (++sinceClear == 100) {
                codes.append(char(Clear));
                sinceClear = 1;
            }
            codes.append(char(indexed.pixelIndex(x, y)));
        }
    codes.append(char(End));
    out.append(char(7));  // minimum code size
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(char(block.size())).append(block);
    }
    out.append('\0').append(';');
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool ageModificationTime(const QString &path) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) != 0) return false;
    const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec - 3600, 0}};
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

}  // namespace pictavo::testsupport

namespace pictavo::testsupport {

namespace {

quint32 packChannel(int value, quint32 mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const quint64 max = mask >> shift;
    return quint32((quint64(value) * max + 127) / 255) << shift;
}

QList<QRgb> specPalette(const QImage &image, const DibSpec &desc) {
    if (desc.bits > 8) return desc.palette;
    if (!desc.palette.isEmpty()) return desc.palette;
    return paletteOf(image, desc.bits);
}

int indexIn(const QList<QRgb> &palette, QRgb c) {
    for (int i = 0; i < palette.size(); ++i)
        if ((palette[i] | 0xFF000000u) == (c | 0xFF000000u)) return i;
    return 0;
}

std::array<quint32, 4> specMasks(const DibSpec &desc) {
    if (desc.masks != std::array<quint32, 4>{}) return desc.masks;
    if (desc.bits == 16) return {0x7C00, 0x03E0, 0x001F, 0};
    return {0xFF0000, 0xFF00, 0xFF, 0};
}

}  // namespace

QByteArray encodeRle(const QImage &source, const QList<QRgb> &palette, int bits) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    for (int y = image.height() - 1; y >= 0; --y) {
        QList<int> row;
        for (int x = 0; x < image.width(); ++x) row.append(indexIn(palette, image.pixel(x, y)));
        int x = 0;
        while (x < row.size()) {
            int run = 1;
            while (x + run < row.size() && run < 255 && row[x + run] == row[x]) ++run;
            if (run >= 3 || row.size() - x < 3) {
                out.append(char(run));
                out.append(char(bits == 4 ? (row[x] << 4 | row[x]) : row[x]));
                x += run;
                continue;
            }
            int count = 0;  // absolute run until the next repeat of three
            while (x + count < row.size() && count < 255 &&
                   !(x + count + 2 < row.size() && row[x + count] == row[x + count + 1] &&
                     row[x + count] == row[x + count + 2]))
                ++count;
            if (count < 3) count = std::min<int>(3, row.size() - x);
            out.append('\0');
            out.append(char(count));
            QByteArray data;
            for (int i = 0; i < count; ++i) {
                if (bits == 8) {
                    data.append(char(row[x + i]));
                } else if (i % 2 == 0) {
                    data.append(char(row[x + i] << 4));
                } else {
                    data[data.size() - 1] = char(quint8(data.back()) | row[x + i]);
                }
            }
            if (data.size() % 2) data.append('\0');
            out += data;
            x += count;
        }
        out.append('\0');
        out.append('\0');
    }
    out.append('\0');
    out.append('\1');
    return out;
}

DibParts encodeDibParts(const QImage &source, const DibSpec &desc) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const QList<QRgb> palette = specPalette(image, desc);
    const auto masks = specMasks(desc);
    const bool fields = desc.compression == DibSpec::Compression::Bitfields ||
                        desc.compression == DibSpec::Compression::AlphaBitfields;

    QByteArray bits = desc.rawBits;
    if (bits.isEmpty() && (desc.compression == DibSpec::Compression::Rle8 ||
                           desc.compression == DibSpec::Compression::Rle4)) {
        bits = encodeRle(image, palette, desc.bits);
    } else if (bits.isEmpty()) {
        const int rowBytes = stride(width, desc.bits);
        for (int r = 0; r < height; ++r) {
            const int y = desc.topDown ? r : height - 1 - r;
            QByteArray row(rowBytes, '\0');
            for (int x = 0; x < width; ++x) {
                const QRgb c = image.pixel(x, y);
                if (desc.bits <= 8) {
                    const int bitPos = x * desc.bits;
                    const int shift = 8 - desc.bits - bitPos % 8;
                    row[bitPos / 8] =
                        char(quint8(row[bitPos / 8]) | (indexIn(palette, c) << shift));
                } else if (desc.bits == 24 && !fields) {
                    row[x * 3] = char(qBlue(c));
                    row[x * 3 + 1] = char(qGreen(c));
                    row[x * 3 + 2] = char(qRed(c));
                } else if (desc.bits == 32 && !fields) {
                    qToLittleEndian<quint32>(c, row.data() + x * 4);
                } else {
                    const quint32 v =
                        packChannel(qRed(c), masks[0]) | packChannel(qGreen(c), masks[1]) |
                        packChannel(qBlue(c), masks[2]) | packChannel(qAlpha(c), masks[3]);
                    for (int i = 0; i < desc.bits / 8; ++i)
                        row[x * (desc.bits / 8) + i] = char(v >> (8 * i));
                }
            }
            bits += row;
        }
    }

    int entries = desc.paletteEntries;
    if (entries < 0)
        entries = desc.bits <= 8 ? std::max<int>(1 << desc.bits, int(palette.size())) : 0;
    const int used = desc.coloursUsed >= 0 ? desc.coloursUsed : (desc.bits <= 8 ? entries : 0);

    QByteArray info;
    if (desc.headerSize == 12) {
        put32(info, 12);
        put16(info, quint16(width));
        put16(info, quint16(height));
        put16(info, 1);
        put16(info, quint16(desc.bits));
    } else {
        QByteArray header;
        put32(header, quint32(desc.headerSize));
        put32(header, quint32(width));
        put32(header, quint32(desc.topDown ? -height : height));
        put16(header, 1);
        put16(header, quint16(desc.bits));
        put32(header, quint32(desc.compression));
        put32(header, quint32(bits.size()));
        put32(header, 2835);
        put32(header, 2835);
        put32(header, quint32(used));
        put32(header, 0);
        for (quint32 m : masks) put32(header, fields ? m : 0);
        if (desc.headerSize >= 108) put32(header, 0x73524742);  // 'sRGB'
        header.resize(desc.headerSize, '\0');
        info = header;
        if (fields && desc.headerSize == 40) {
            const int count = desc.compression == DibSpec::Compression::AlphaBitfields ? 4 : 3;
            for (int i = 0; i < count; ++i) put32(info, masks[i]);
        }
    }
    for (int i = 0; i < entries; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        info.append(char(qBlue(c)));
        info.append(char(qGreen(c)));
        info.append(char(qRed(c)));
        if (desc.headerSize != 12) info.append('\0');
    }
    return {info, bits};
}

QByteArray encodeDib(const QImage &image, const DibSpec &desc) {
    const DibParts parts = encodeDibParts(image, desc);
    return parts.info + parts.bits;
}

QByteArray encodeBmp(const QImage &image, const DibSpec &desc) {
    const DibParts parts = encodeDibParts(image, desc);
    QByteArray out("BM");
    put32(out, quint32(14 + parts.info.size() + parts.bits.size()));
    put32(out, 0);
    put32(out, quint32(14 + parts.info.size()));
    return out + parts.info + parts.bits;
}

}  // namespace pictavo::testsupport

namespace pictavo::testsupport {

QByteArray encodeIconDib(const QImage &source, const DibSpec &desc) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    DibParts parts = encodeDibParts(image, desc);
    const int height = image.height();
    if (desc.headerSize == 12)
        qToLittleEndian<quint16>(quint16(height * 2), parts.info.data() + 6);
    else
        qToLittleEndian<quint32>(quint32(height * 2), parts.info.data() + 8);
    const int maskStride = stride(image.width(), 1);
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
        parts.bits += row;
    }
    return parts.info + parts.bits;
}

QByteArray encodeIconEntries(const QList<QByteArray> &entries, bool cursor, QPoint hotspot) {
    QByteArray out;
    put16(out, 0);
    put16(out, cursor ? 2 : 1);
    put16(out, quint16(entries.size()));
    quint32 offset = 6 + 16 * quint32(entries.size());
    for (const QByteArray &data : entries) {
        put32(out, 0);  // width, height, colour count, reserved: all "unknown"
        put16(out, cursor ? quint16(hotspot.x()) : 0);
        put16(out, cursor ? quint16(hotspot.y()) : 0);
        put32(out, quint32(data.size()));
        put32(out, offset);
        offset += quint32(data.size());
    }
    for (const QByteArray &data : entries) out += data;
    return out;
}

}  // namespace pictavo::testsupport
