// SPDX-License-Identifier: MIT
// Bitmap files and packed DIBs through our DIB decoder; bare PNG and JPEG through Qt.
#include "dib.h"
#include "formats.h"
#include "imagereader.h"
#include "rasterpicture.h"

namespace pictavo {

namespace {
Picture::Loaded fromDib(const DibImage &dib) {
    if (!dib.ok()) return {{}, dib.error == LoadError::None ? LoadError::Corrupt : dib.error};
    RasterImage image;
    image.image = dib.image;
    image.bitCount = dib.bitCount;
    return {Picture(std::make_shared<RasterPicture>(QList<RasterImage>{image})), LoadError::None};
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
    return {Picture(std::make_shared<RasterPicture>(QList<QImage>{read.image})), LoadError::None};
}

}  // namespace pictavo
