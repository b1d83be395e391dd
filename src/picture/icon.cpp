// SPDX-License-Identifier: MIT
// Icon and cursor files: a directory of images, each a DIB (colours plus AND mask) or a PNG.
#include <QtEndian>

#include "picture/dib.h"
#include "picture/formats.h"
#include "picture/imagereader.h"
#include "picture/rasterpicture.h"

namespace pictavo {

namespace {

// Far more than any real icon holds; a directory past this is hostile, not rich.
constexpr int kMaxImages = 512;
constexpr int kDirectoryEntryBytes = 16;

// A PNG image of the size its header gave.
LoadError decodePng(QByteArrayView data, QSize size, RasterImage &out) {
    const ReadImage read = readImage(data, "png", qint64(size.width()) * size.height());
    if (read.error != LoadError::None) return read.error;
    if (read.image.size() != size) return LoadError::Corrupt;
    out.image = read.image;
    return LoadError::None;
}

// Splits a DIB icon image into what RasterPicture draws: a plain image when the AND mask only
// makes pixels transparent, the mask and XOR colours as well when some pixels invert.
RasterImage fromDib(const DibImage &dib) {
    RasterImage result;
    result.bitCount = dib.bitCount;
    if (dib.andMask.isNull()) {
        result.image = dib.image;
        return result;
    }
    const QImage colours = dib.image.convertToFormat(QImage::Format_RGB32);
    const int width = colours.width();
    const int height = colours.height();
    QImage composite(width, height, QImage::Format_ARGB32_Premultiplied);
    bool inverted = false;
    bool transparent = false;
    for (int y = 0; y < height; ++y) {
        const uchar *mask = dib.andMask.constScanLine(y);
        const auto *src = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        auto *dst = reinterpret_cast<QRgb *>(composite.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb colour = src[x] & 0x00FFFFFFu;
            if (!((mask[x >> 3] >> (7 - (x & 7))) & 1)) {
                dst[x] = colour | 0xFF000000u;
            } else if (colour == 0) {
                dst[x] = 0;
                transparent = true;
            } else {
                dst[x] = (colour ^ 0x00FFFFFFu) | 0xFF000000u;  // as it shows over white
                inverted = true;
            }
        }
    }
    if (!transparent) composite.reinterpretAsFormat(QImage::Format_RGB32);
    result.image = composite;
    if (inverted) {
        QImage andMask(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            const uchar *mask = dib.andMask.constScanLine(y);
            auto *dst = reinterpret_cast<QRgb *>(andMask.scanLine(y));
            for (int x = 0; x < width; ++x)
                dst[x] = ((mask[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
        }
        result.andMask = andMask;
        result.xorImage = colours;
    }
    return result;
}

}  // namespace

Picture::Loaded loadIconFile(const QByteArray &bytes) {
    const auto u16 = [&](qsizetype at) {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    };
    const auto u32 = [&](qsizetype at) {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    };
    if (bytes.size() < 6) return {{}, LoadError::Truncated};
    const quint16 type = u16(2);
    if (u16(0) != 0 || (type != 1 && type != 2)) return {{}, LoadError::UnknownFormat};
    const qsizetype declared = u16(4);
    if (declared == 0) return {{}, LoadError::Corrupt};
    const qsizetype listed =
        std::min<qsizetype>({declared, (bytes.size() - 6) / kDirectoryEntryBytes, kMaxImages});
    if (listed == 0) return {{}, LoadError::Truncated};

    // One pixel budget for the whole file, so a directory of many large entries (or many
    // entries sharing one large image) cannot add up past what a single image may use. Only
    // the headers are read here; each image is decoded when it is first painted.
    qint64 budget = dibPixelLimit();
    std::vector<PendingImage> images;
    LoadError firstError = LoadError::None;
    for (qsizetype i = 0; i < listed; ++i) {
        const qsizetype entry = 6 + i * kDirectoryEntryBytes;
        const qint64 offset = u32(entry + 12);
        PendingImage image;
        LoadError error = LoadError::None;
        if (offset >= bytes.size() || budget <= 0) {
            error = budget <= 0 ? LoadError::TooLarge : LoadError::Truncated;
        } else {
            // The image's own data decides its size, depth and length; the directory's
            // claims about them are only hints and often wrong (lengths that stop after the
            // colour table are common), so each image may read up to the end of the file.
            const QByteArrayView data = QByteArrayView(bytes).sliced(offset);
            if (data.startsWith("\x89PNG\r\n\x1a\n")) {
                const ImageHeader header = probeImage(data, "png", budget);
                error = header.error;
                image.size = header.size;
                image.bitCount = header.bitCount;
                image.decode = [bytes, offset, size = image.size](RasterImage &out) {
                    return decodePng(QByteArrayView(bytes).sliced(offset), size, out);
                };
            } else {
                DibOptions options;
                options.iconImage = true;
                options.pixelLimit = budget;
                const DibInfo info = probePackedDib(data, options);
                error = info.error;
                image.size = info.size;
                image.bitCount = info.bitCount;
                image.decode = [bytes, offset, options](RasterImage &out) {
                    const DibImage dib =
                        decodePackedDib(QByteArrayView(bytes).sliced(offset), options);
                    if (!dib.ok()) return dib.failure();
                    out = fromDib(dib);
                    return LoadError::None;
                };
            }
        }
        if (error != LoadError::None) {
            if (firstError == LoadError::None) firstError = error;
            continue;
        }
        if (type == 2) image.hotspot = QPoint(u16(entry + 4), u16(entry + 6));
        // Images decode later; count every plane one may keep (colours, and the mask and XOR
        // image of inverting icons) so the whole file stays inside one budget.
        budget -= qint64(image.size.width()) * image.size.height() * 3;
        images.push_back(std::move(image));
    }
    if (images.empty())
        return {{}, firstError == LoadError::None ? LoadError::Corrupt : firstError};
    const bool cursor = type == 2;
    auto picture = std::make_shared<RasterPicture>(std::move(images), cursor);
    if (const LoadError error = picture->naturalError(); error != LoadError::None)
        return {{}, firstError == LoadError::None ? error : firstError};
    return {Picture(std::move(picture)), LoadError::None};
}

}  // namespace pictavo
