// SPDX-License-Identifier: MIT
#include "picture/dib.h"

#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "picture/imagereader.h"

namespace pictavo {

namespace {

enum Compression : quint32 {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitfields = 3,
    BiJpeg = 4,
    BiPng = 5,
    BiAlphaBitfields = 6,
    BiCmyk = 11,
    BiCmykRle4 = 13,
};

constexpr qint64 kFallbackPixelLimit = 64 * 1024 * 1024;
constexpr QRgb kOpaqueBlack = 0xFF000000u;

using Palette = std::array<QRgb, 256>;

// Reads little-endian fields of a header; a field past `end` reads as zero, which is what
// the shortened OS/2 headers mean for the fields they leave out.
struct FieldReader {
    QByteArrayView data;
    qsizetype end;
    quint32 u16(qsizetype at) const {
        return at + 2 <= end ? qFromLittleEndian<quint16>(data.data() + at) : 0;
    }
    quint32 u32(qsizetype at) const {
        return at + 4 <= end ? qFromLittleEndian<quint32>(data.data() + at) : 0;
    }
};

struct Header {
    quint32 size = 0;
    qint64 width = 0;
    qint64 height = 0;  // rows of the colour image (an icon's header counts the mask too)
    bool topDown = false;
    bool core = false;
    quint32 bitCount = 0;
    quint32 compression = BiRgb;
    std::array<quint32, 4> masks{};  // red, green, blue, alpha
    qint64 maskBytesAfterHeader = 0;
    qint64 paletteEntryBytes = 4;
    qint64 declaredColours = 0;

    qint64 paletteStart() const { return size + maskBytesAfterHeader; }
    qint64 bitsStart() const { return paletteStart() + declaredColours * paletteEntryBytes; }
    qint64 stride() const { return (width * bitCount + 31) / 32 * 4; }
    bool usesMasks() const { return compression == BiBitfields || compression == BiAlphaBitfields; }
    qint64 pixelLimit = 0;
    bool withinLimit() const { return width * height <= pixelLimit; }
};

LoadError parseHeader(QByteArrayView info, const DibOptions &options, Header &h) {
    if (info.size() < 4) return LoadError::Truncated;
    h.size = qFromLittleEndian<quint32>(info.data());
    const bool windows =
        h.size == 40 || h.size == 52 || h.size == 56 || h.size == 108 || h.size == 124;
    const bool os2 = !windows && h.size >= 16 && h.size <= 64;
    if (h.size != 12 && !windows && !os2) return LoadError::Corrupt;
    if (info.size() < h.size) return LoadError::Truncated;
    const FieldReader f{info, qsizetype(h.size)};
    quint32 planes = 1;
    qint64 rawHeight = 0;
    quint32 coloursUsed = 0;
    h.pixelLimit = options.pixelLimit > 0 ? options.pixelLimit : dibPixelLimit();
    if (h.size == 12) {
        h.core = true;
        h.width = f.u16(4);
        rawHeight = f.u16(6);
        planes = f.u16(8);
        h.bitCount = f.u16(10);
        h.paletteEntryBytes = 3;
    } else {
        h.width = qint32(f.u32(4));
        rawHeight = qint32(f.u32(8));
        planes = f.u16(12);
        h.bitCount = f.u16(14);
        h.compression = f.u32(16);
        coloursUsed = f.u32(32);
        if (h.size >= 52) h.masks = {f.u32(40), f.u32(44), f.u32(48), 0};
        if (h.size >= 56) h.masks[3] = f.u32(52);
    }
    // OS/2 reuses two compression numbers: 3 is Huffman 1D, 4 is RLE24.
    if (os2 && (h.compression == BiBitfields || h.compression == BiJpeg))
        return LoadError::Unsupported;
    if (h.width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return LoadError::Corrupt;
    h.topDown = rawHeight < 0;
    h.height = h.topDown ? -rawHeight : rawHeight;
    if (options.iconImage) {
        if (h.topDown) return LoadError::Corrupt;
        h.height /= 2;
        if (h.height == 0) return LoadError::Corrupt;
    } else if (planes != 1) {
        return LoadError::Corrupt;
    }

    switch (h.compression) {
        case BiRgb:
            if (h.bitCount != 1 && h.bitCount != 2 && h.bitCount != 4 && h.bitCount != 8 &&
                h.bitCount != 16 && h.bitCount != 24 && h.bitCount != 32)
                return LoadError::Corrupt;
            // A plain 32-bit bitmap's fourth byte is padding; only icons mean it as alpha.
            h.masks = {};
            if (h.bitCount == 24) h.masks = {0xFF0000, 0xFF00, 0xFF, 0};
            if (h.bitCount == 16) h.masks = {0x7C00, 0x03E0, 0x001F, 0};
            if (h.bitCount == 32)
                h.masks = {0xFF0000, 0xFF00, 0xFF, options.iconImage ? 0xFF000000u : 0u};
            break;
        case BiRle8:
        case BiRle4:
            if (h.bitCount != (h.compression == BiRle8 ? 8u : 4u)) return LoadError::Corrupt;
            if (h.topDown) return LoadError::Corrupt;  // compressed bitmaps are bottom-up
            if (options.iconImage) return LoadError::Unsupported;
            break;
        case BiBitfields:
        case BiAlphaBitfields:
            if (h.bitCount != 16 && h.bitCount != 24 && h.bitCount != 32) return LoadError::Corrupt;
            if (h.size < 52) {
                const int count = h.compression == BiAlphaBitfields ? 4 : 3;
                h.maskBytesAfterHeader = 4 * count;
                if (info.size() < h.size + h.maskBytesAfterHeader) return LoadError::Truncated;
                const FieldReader m{info, info.size()};
                for (int i = 0; i < count; ++i) h.masks[i] = m.u32(h.size + 4 * i);
            }
            if (h.masks[0] == 0 && h.masks[1] == 0 && h.masks[2] == 0) return LoadError::Corrupt;
            break;
        case BiJpeg:
        case BiPng:
            if (options.iconImage) return LoadError::Unsupported;
            break;
        default:
            return h.compression >= BiCmyk && h.compression <= BiCmykRle4 ? LoadError::Unsupported
                                                                          : LoadError::Corrupt;
    }

    if (h.core)
        h.declaredColours = h.bitCount <= 8 ? (1 << h.bitCount) : 0;
    else if (h.bitCount >= 1 && h.bitCount <= 8)
        h.declaredColours = coloursUsed ? coloursUsed : (1 << h.bitCount);
    else
        h.declaredColours = coloursUsed;  // an optional table beside direct colours: skipped
    return LoadError::None;
}

// The colour table up to the end of `info`; entries the table lacks stay black, and indices
// past its end draw black.
Palette readPalette(QByteArrayView info, const Header &h) {
    Palette palette;
    palette.fill(kOpaqueBlack);
    if (h.bitCount > 8) return palette;
    const qint64 start = h.paletteStart();
    const qint64 available = start < info.size() ? (info.size() - start) / h.paletteEntryBytes : 0;
    const qint64 count = std::min({h.declaredColours, qint64(1) << h.bitCount, available});
    const auto *p = reinterpret_cast<const uchar *>(info.data()) + start;
    for (qint64 i = 0; i < count; ++i, p += h.paletteEntryBytes)
        palette[i] = qRgb(p[2], p[1], p[0]);
    return palette;
}

// One channel of a bit-field pixel, scaled to 8 bits so that the channel's maximum is 255.
class Channel {
public:
    explicit Channel(quint32 mask) : m_mask(mask) {
        if (!mask) return;
        m_shift = std::countr_zero(mask);
        m_max = mask >> m_shift;
        if (m_max <= 255)
            for (quint32 v = 0; v <= m_max; ++v) m_table[v] = quint8((v * 255 + m_max / 2) / m_max);
    }
    bool present() const { return m_mask != 0; }
    quint32 operator()(quint32 pixel) const {
        const quint32 v = (pixel & m_mask) >> m_shift;
        if (m_max <= 255) return m_table[v];
        return quint32((quint64(v) * 255 + m_max / 2) / m_max);
    }

private:
    quint32 m_mask = 0;
    int m_shift = 0;
    quint32 m_max = 0;
    std::array<quint8, 256> m_table{};
};

void decodeIndexedRow(const uchar *src, QRgb *dst, qint64 width, quint32 bits,
                      const Palette &palette) {
    switch (bits) {
        case 8:
            for (qint64 x = 0; x < width; ++x) dst[x] = palette[src[x]];
            break;
        case 4:
            for (qint64 x = 0; x + 1 < width; x += 2) {
                dst[x] = palette[src[x / 2] >> 4];
                dst[x + 1] = palette[src[x / 2] & 0x0F];
            }
            if (width & 1) dst[width - 1] = palette[src[width / 2] >> 4];
            break;
        default: {  // 1 and 2 bits, most significant first
            const quint32 perByte = 8 / bits;
            const quint32 valueMask = (1u << bits) - 1;
            for (qint64 x = 0; x < width; ++x) {
                const quint32 shift = 8 - bits - (x % perByte) * bits;
                dst[x] = palette[(src[x / perByte] >> shift) & valueMask];
            }
        }
    }
}

struct DirectDecoder {
    Channel red, green, blue, alpha;
    quint32 bits;
    bool plain;  // 8-bit channels where a 24/32-bit BI_RGB pixel keeps them

    DirectDecoder(const Header &h)
        : red(h.masks[0]),
          green(h.masks[1]),
          blue(h.masks[2]),
          alpha(h.masks[3]),
          bits(h.bitCount),
          plain(h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF &&
                (h.masks[3] == 0 || h.masks[3] == 0xFF000000u)) {}

    void row(const uchar *src, QRgb *dst, qint64 width) const {
        if (bits == 24 && plain) {
            for (qint64 x = 0; x < width; ++x, src += 3)
                dst[x] = kOpaqueBlack | quint32(src[2]) << 16 | quint32(src[1]) << 8 | src[0];
            return;
        }
        if (bits == 32 && plain) {
            const quint32 fill = alpha.present() ? 0 : kOpaqueBlack;
            for (qint64 x = 0; x < width; ++x, src += 4)
                dst[x] = qFromLittleEndian<quint32>(src) | fill;
            return;
        }
        const qint64 step = bits / 8;
        for (qint64 x = 0; x < width; ++x, src += step) {
            quint32 v = src[0] | quint32(src[1]) << 8;
            if (bits >= 24) v |= quint32(src[2]) << 16;
            if (bits == 32) v |= quint32(src[3]) << 24;
            dst[x] = qRgba(red(v), green(v), blue(v), alpha.present() ? alpha(v) : 255);
        }
    }
};

// Rows the stream leaves out (deltas, early ends) stay transparent: nothing was drawn there.
// Every pixel is written once, a run as a fill, the gaps with zero as they are passed; returns
// whether there were gaps.
bool decodeRle(QByteArrayView data, bool rle4, const Palette &palette, QImage &image) {
    const qint64 width = image.width();
    const qint64 height = image.height();
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    // Rows are bottom-up: row 0 is the image's last line.
    QRgb *const last = reinterpret_cast<QRgb *>(image.bits()) + (height - 1) * stride;
    const auto *d = reinterpret_cast<const uchar *>(data.data());
    const qsizetype n = data.size();
    qsizetype pos = 0;
    qint64 x = 0;
    qint64 row = 0;
    QRgb *dst = last;
    bool gaps = false;
    // Clears from the current position to (toX, toRow), or to the end of the image.
    const auto skipTo = [&](qint64 toX, qint64 toRow) {
        while (row < height && row < toRow) {
            if (x < width) {
                std::fill(dst + x, dst + width, QRgb(0));
                gaps = true;
            }
            ++row;
            dst -= stride;
            x = 0;
        }
        if (row < height && x < std::min(toX, width)) {
            std::fill(dst + x, dst + std::min(toX, width), QRgb(0));
            gaps = true;
        }
        x = std::max(x, toX);
    };
    while (row < height && pos + 2 <= n) {
        const quint32 count = d[pos];
        const quint32 value = d[pos + 1];
        pos += 2;
        if (count) {  // a run of one index (RLE8) or two alternating indices (RLE4)
            // A run past the end of the row is clipped, never wrapped to the next row.
            const qint64 end = std::min<qint64>(x + count, width);
            const QRgb first = palette[rle4 ? value >> 4 : value];
            const QRgb second = rle4 ? palette[value & 0x0F] : first;
            if (first == second) {
                if (x < end) std::fill(dst + x, dst + end, first);
            } else {
                for (qint64 i = 0; x + i < end; ++i) dst[x + i] = (i & 1) ? second : first;
            }
            x += count;
        } else if (value == 0) {  // end of line
            skipTo(0, row + 1);
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // delta
            if (pos + 2 > n) break;
            skipTo(x + d[pos], row + d[pos + 1]);
            pos += 2;
        } else {  // absolute run of `value` indices, padded to a 16-bit boundary
            const qsizetype bytes = rle4 ? (value + 1) / 2 : value;
            const qsizetype available = std::min(bytes, n - pos);
            const qint64 present = std::min<qint64>(value, rle4 ? 2 * available : available);
            const qint64 end = std::min<qint64>(x + present, width);
            const uchar *src = d + pos;
            if (rle4) {
                for (qint64 i = 0; x + i < end; ++i)
                    dst[x + i] = palette[(i & 1) ? src[i / 2] & 0x0F : src[i / 2] >> 4];
            } else {
                for (qint64 i = 0; x + i < end; ++i) dst[x + i] = palette[src[i]];
            }
            // Indices the data lacks were never drawn: the position stays after the last one.
            x += present < value ? present : value;
            pos += (bytes + 1) & ~qsizetype(1);
        }
    }
    skipTo(0, height);
    return gaps;
}

DibImage fromEmbedded(QByteArrayView bits, quint32 compression, qint64 pixelLimit) {
    const ReadImage read = readImage(bits, compression == BiPng ? "png" : "jpeg", pixelLimit);
    return {read.image, {}, 0, read.error};
}

// Settles the image's format from the alpha values of the decoded rows [first, last); rows
// outside stay transparent. Alpha that is zero everywhere carries nothing (writers that fill
// the byte with zeros), so such an image counts as opaque. Translucent images stay
// unpremultiplied: of an icon's many images only the one painted needs converting, and the
// painter does that on the fly for the pixels it draws. Returns whether alpha is used.
bool settleAlpha(QImage &image, int first, int last, bool alphaFromFile) {
    const qsizetype width = image.width();
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *const bits = reinterpret_cast<QRgb *>(image.bits());
    bool anyVisible = false;
    bool anyTranslucent = false;
    for (int y = first; alphaFromFile && y < last; ++y) {
        const QRgb *p = bits + y * stride;
        quint32 any = 0;
        quint32 all = 0xFF000000u;
        for (qsizetype x = 0; x < width; ++x) {
            any |= p[x];
            all &= p[x];
        }
        anyVisible |= (any >> 24) != 0;
        anyTranslucent |= (all >> 24) != 0xFF;
    }
    const bool alphaUsed = alphaFromFile && anyVisible;
    if (alphaFromFile && !anyVisible) {
        for (int y = first; y < last; ++y) {
            QRgb *p = bits + y * stride;
            for (qsizetype x = 0; x < width; ++x) p[x] |= kOpaqueBlack;
        }
    }
    if (!alphaUsed) anyTranslucent = false;
    if (first > 0 || last < image.height()) anyTranslucent = true;
    image.reinterpretAsFormat(anyTranslucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return alphaUsed;
}

// What decoding needs besides the header, and the refusals known before any pixel is made.
LoadError checkBits(const Header &h, QByteArrayView bits, const DibOptions &options) {
    // An embedded image must come out at the header's size, so the limit holds for it too.
    if (!h.withinLimit()) return LoadError::TooLarge;
    if (h.compression == BiJpeg || h.compression == BiPng) return LoadError::None;
    const bool rle = h.compression == BiRle8 || h.compression == BiRle4;
    const qint64 rows = rle ? h.height : std::min<qint64>(h.height, bits.size() / h.stride());
    // An icon's colour rows must all be there; a bitmap is drawn as far as its rows go.
    if (rows == 0 || (options.iconImage && rows < h.height)) return LoadError::Truncated;
    return LoadError::None;
}

DibImage decodeParsed(const Header &h, QByteArrayView info, QByteArrayView bits,
                      const DibOptions &options) {
    DibImage result;
    result.bitCount = int(h.bitCount);
    if (h.compression == BiJpeg || h.compression == BiPng) {
        result = fromEmbedded(bits, h.compression, h.pixelLimit);
        return result;
    }
    if (const LoadError error = checkBits(h, bits, options); error != LoadError::None)
        return {{}, {}, 0, error};
    const qint64 stride = h.stride();
    const bool rle = h.compression == BiRle8 || h.compression == BiRle4;
    const qint64 rows = rle ? h.height : std::min<qint64>(h.height, bits.size() / stride);

    QImage image(int(h.width), int(h.height), QImage::Format_ARGB32);
    if (image.isNull()) return {{}, {}, 0, LoadError::TooLarge};
    const Palette palette = readPalette(info, h);
    bool alphaUsed = false;
    if (rle) {
        const bool gaps = decodeRle(bits, h.compression == BiRle4, palette, image);
        image.reinterpretAsFormat(gaps ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    } else {
        const auto *src = reinterpret_cast<const uchar *>(bits.data());
        const DirectDecoder direct(h);
        const bool alphaFromFile = h.bitCount > 8 && direct.alpha.present();
        const qsizetype lineStride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
        auto *const lines = reinterpret_cast<QRgb *>(image.bits());
        const auto line = [&](qint64 r) {
            return lines + (h.topDown ? r : h.height - 1 - r) * lineStride;
        };
        for (qint64 r = 0; r < rows; ++r, src += stride) {
            if (h.bitCount <= 8)
                decodeIndexedRow(src, line(r), h.width, h.bitCount, palette);
            else
                direct.row(src, line(r), h.width);
        }
        for (qint64 r = rows; r < h.height; ++r) std::fill_n(line(r), h.width, QRgb(0));
        const int first = h.topDown ? 0 : int(h.height - rows);
        alphaUsed = settleAlpha(image, first, int(first + rows), alphaFromFile);
    }

    if (options.iconImage && !alphaUsed) {
        // The AND mask follows the colour rows; rows it lacks leave their pixels opaque.
        const qint64 maskStride = (h.width + 31) / 32 * 4;
        const QByteArrayView maskBits =
            bits.sliced(std::min<qint64>(bits.size(), stride * h.height));
        QImage mask(int(h.width), int(h.height), QImage::Format_Mono);
        if (mask.isNull()) return {{}, {}, 0, LoadError::TooLarge};
        mask.setColorTable({kOpaqueBlack, 0xFFFFFFFFu});
        mask.fill(0);
        const qint64 maskRows = std::min<qint64>(h.height, maskBits.size() / maskStride);
        const auto copy = size_t(std::min<qint64>(maskStride, mask.bytesPerLine()));
        for (qint64 r = 0; r < maskRows; ++r)
            std::memcpy(mask.scanLine(int(h.height - 1 - r)), maskBits.data() + r * maskStride,
                        copy);
        result.andMask = mask;
    }
    result.image = image;
    return result;
}

// A packed DIB split into header, colour table and bits.
struct PackedDib {
    Header header;
    QByteArrayView info;
    QByteArrayView bits;
};

LoadError splitPacked(QByteArrayView packed, const DibOptions &options, PackedDib &out) {
    Header &h = out.header;
    if (const LoadError error = parseHeader(packed, options, h); error != LoadError::None)
        return error;
    qint64 bitsStart = h.bitsStart();
    if (bitsStart > packed.size()) return LoadError::Truncated;
    // Clipboard writers put the three masks after a V4/V5 header as well as inside it.
    if (h.size > 40 && h.usesMasks() && h.withinLimit() &&
        packed.size() - bitsStart >= 12 + h.stride() * h.height) {
        const FieldReader m{packed, packed.size()};
        if (m.u32(bitsStart) == h.masks[0] && m.u32(bitsStart + 4) == h.masks[1] &&
            m.u32(bitsStart + 8) == h.masks[2])
            bitsStart += 12;
    }
    out.info = packed.first(bitsStart);
    out.bits = packed.sliced(bitsStart);
    return LoadError::None;
}

}  // namespace

qint64 dibPixelLimit() {
    const int megabytes = QImageReader::allocationLimit();
    return megabytes > 0 ? qint64(megabytes) * 1024 * 1024 / 4 : kFallbackPixelLimit;
}

DibImage decodeDib(QByteArrayView info, QByteArrayView bits, const DibOptions &options) {
    Header h;
    if (const LoadError error = parseHeader(info, options, h); error != LoadError::None)
        return {{}, {}, 0, error};
    return decodeParsed(h, info, bits, options);
}

DibImage decodePackedDib(QByteArrayView packed, const DibOptions &options) {
    PackedDib dib;
    if (const LoadError error = splitPacked(packed, options, dib); error != LoadError::None)
        return {{}, {}, 0, error};
    return decodeParsed(dib.header, dib.info, dib.bits, options);
}

DibInfo probePackedDib(QByteArrayView packed, const DibOptions &options) {
    PackedDib dib;
    LoadError error = splitPacked(packed, options, dib);
    if (error == LoadError::None) error = checkBits(dib.header, dib.bits, options);
    if (error != LoadError::None) return {{}, 0, error};
    const Header &h = dib.header;
    return {QSize(int(h.width), int(h.height)), int(h.bitCount), LoadError::None};
}

namespace {
// A bitmap file split into its DIB's header, the header and colour table, and the bits.
LoadError splitBitmapFile(QByteArrayView file, PackedDib &out) {
    constexpr qint64 kFileHeader = 14;
    if (file.size() < kFileHeader + 4) return LoadError::Truncated;
    if (file[0] != 'B' || file[1] != 'M') return LoadError::UnknownFormat;
    const QByteArrayView dib = file.sliced(kFileHeader);
    Header &h = out.header;
    if (const LoadError error = parseHeader(dib, {}, h); error != LoadError::None) return error;
    // The file header's offset is the authority (tables may be short, or have gaps); when it
    // points into the header or past the end, the bits follow the table.
    const qint64 offset = qint64(qFromLittleEndian<quint32>(file.data() + 10)) - kFileHeader;
    qint64 bitsStart = h.bitsStart();
    if (offset >= h.paletteStart() && offset < dib.size())
        bitsStart = offset;
    else if (bitsStart >= dib.size())
        return LoadError::Truncated;
    out.info = dib.first(bitsStart);
    out.bits = dib.sliced(bitsStart);
    return LoadError::None;
}
}  // namespace

DibImage decodeBitmapFile(QByteArrayView file) {
    PackedDib dib;
    if (const LoadError error = splitBitmapFile(file, dib); error != LoadError::None)
        return {{}, {}, 0, error};
    return decodeParsed(dib.header, dib.info, dib.bits, {});
}

DibInfo probeBitmapFile(QByteArrayView file) {
    PackedDib dib;
    LoadError error = splitBitmapFile(file, dib);
    if (error == LoadError::None) error = checkBits(dib.header, dib.bits, {});
    if (error != LoadError::None) return {{}, 0, error};
    const Header &h = dib.header;
    return {QSize(int(h.width), int(h.height)), int(h.bitCount), LoadError::None};
}

bool pngChunksFit(QByteArrayView data) {
    constexpr qsizetype signature = 8;
    constexpr qsizetype chunkFrame = 12;  // length, type and checksum
    qsizetype at = signature;
    while (at < data.size()) {
        if (data.size() - at < chunkFrame) return false;
        const quint32 length = qFromBigEndian<quint32>(data.data() + at);
        if (length > quint32(data.size() - at - chunkFrame)) return false;
        if (std::memcmp(data.data() + at + 4, "IEND", 4) == 0) return true;
        at += chunkFrame + qsizetype(length);
    }
    return true;
}

}  // namespace pictavo
