// SPDX-License-Identifier: MIT
// Bitmap files and packed DIBs through our DIB decoder; bare PNG and JPEG through Qt.
#include "dib.h"
#include "formats.h"
#include "imagereader.h"
#include "rasterpicture.h"

namespace pictavo {

namespace {
Picture::Loaded oneImage(const QImage &image, int bitCount) {
    RasterImage raster;
    raster.image = image;
    raster.bitCount = bitCount;
    return {Picture(std::make_shared<RasterPicture>(QList<RasterImage>{raster})), LoadError::None};
}

Picture::Loaded fromDib(const DibImage &dib) {
    if (!dib.ok()) return {{}, dib.error == LoadError::None ? LoadError::Corrupt : dib.error};
    return oneImage(dib.image, dib.bitCount);
}
}  // namespace

Picture::Loaded loadBitmapFile(const QByteArray &bytes) {
    return fromDib(decodeBitmapFile(bytes));
}

Picture::Loaded loadPackedDib(const QByteArray &bytes) {
    return fromDib(decodePackedDib(bytes));
}

Picture::Loaded loadQtImage(const QByteArray &bytes) {
    const ReadImage read = readImage(bytes, nullptr, dibPixelLimit());
    if (read.error != LoadError::None) return {{}, read.error};
    return oneImage(read.image, read.bitCount);
}

}  // namespace pictavo
