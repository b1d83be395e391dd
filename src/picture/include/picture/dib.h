// SPDX-License-Identifier: MIT
// The one device-independent-bitmap decoder: .bmp and .dib files, the images inside icons
// and cursors, and the bitmaps inside metafile records. Every size is checked against the
// buffer and against the allocation limit before anything is allocated.
#pragma once

#include <QByteArrayView>
#include <QImage>

#include "picture/picture.h"

namespace pictavo {

struct DibOptions {
    // An icon or cursor image: the header's height counts the colour rows and the AND
    // mask's rows, the AND mask follows the colour bits, and a 32-bit image's fourth byte is
    // alpha (unless it is zero everywhere, when the AND mask rules).
    bool iconImage = false;
    // Refuse images with more pixels than this (TooLarge); 0 means dibPixelLimit(). An icon
    // file passes what is left of its budget for all its images.
    qint64 pixelLimit = 0;
};

struct DibImage {
    // Format_RGB32 when every pixel is opaque, Format_ARGB32 otherwise (alpha the file
    // really carries, or pixels an RLE stream or a short file left undefined).
    QImage image;
    // Icon images that are drawn through their AND mask: the mask, Format_Mono, bit 1 where
    // the background stays (and the colour is XORed onto it). Null otherwise; then `image`
    // holds the colours to use as they are.
    QImage andMask;
    int bitCount = 0;  // bits per pixel the header gives (0 for embedded JPEG/PNG)
    LoadError error = LoadError::None;
    bool ok() const { return error == LoadError::None && !image.isNull(); }
    // Why it cannot be used (an empty image with no error is corrupt); None when ok().
    LoadError failure() const {
        if (ok()) return LoadError::None;
        return error == LoadError::None ? LoadError::Corrupt : error;
    }
};

// The largest number of pixels a decoded image may have: the allocation limit of Qt's image
// readers (QImageReader::allocationLimit, in MB of 32-bit pixels), or 64 Mpixel when that
// limit is switched off.
qint64 dibPixelLimit();

// A whole bitmap file: the 14-byte "BM" header, then a DIB.
DibImage decodeBitmapFile(QByteArrayView file);
// A packed DIB: header, colour masks and table, then the bits, in one buffer (.dib files
// without file header, the clipboard's CF_DIB, WMF bitmap records, icon images).
DibImage decodePackedDib(QByteArrayView packed, const DibOptions &options = {});
// What a packed DIB's header promises, checked against the buffer and the limit without
// decoding a pixel: when it says None, decodePackedDib gives an image of this size (an
// embedded JPEG or PNG excepted, whose size is 0 x 0 here).
struct DibInfo {
    QSize size;
    int bitCount = 0;
    LoadError error = LoadError::None;
};
DibInfo probePackedDib(QByteArrayView packed, const DibOptions &options = {});
// The same for a whole bitmap file.
DibInfo probeBitmapFile(QByteArrayView file);
// Header plus colour table in one buffer, the bits in another (EMF bitmap records).
DibImage decodeDib(QByteArrayView info, QByteArrayView bits, const DibOptions &options = {});

// Whether every chunk of a PNG stream fits in the data. libpng allocates what a chunk's
// length claims before it reads the chunk, so a few hostile bytes could ask for gigabytes;
// such a stream is refused before Qt's reader sees it.
bool pngChunksFit(QByteArrayView data);

}  // namespace pictavo
