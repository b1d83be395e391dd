// SPDX-License-Identifier: MIT
// Bitmap files and packed DIBs through our DIB decoder; bare PNG and JPEG through Qt. The
// header is read at load; RasterPicture decides when the pixels are decoded.
#include <functional>

#include "picture/dib.h"
#include "picture/formats.h"
#include "picture/imagereader.h"
#include "picture/rasterpicture.h"

namespace pictavo {

namespace {
Picture::Loaded onePicture(PendingImage image) {
    std::vector<PendingImage> images;
    images.push_back(std::move(image));
    auto picture = std::make_shared<RasterPicture>(std::move(images));
    if (const LoadError error = picture->naturalError(); error != LoadError::None)
        return {{}, error};
    return {Picture(std::move(picture)), LoadError::None};
}

Picture::Loaded fromDib(const DibInfo &header, const std::function<DibImage()> &decode) {
    if (header.error != LoadError::None) return {{}, header.error};
    if (header.size.isEmpty()) {
        // An embedded JPEG or PNG tells its size only once it is read.
        const DibImage dib = decode();
        if (!dib.ok()) return {{}, dib.failure()};
        RasterImage image;
        image.image = dib.image;
        image.bitCount = dib.bitCount;
        return {Picture(std::make_shared<RasterPicture>(QList<RasterImage>{image})),
                LoadError::None};
    }
    return onePicture({header.size, header.bitCount, {}, [decode](RasterImage &out) {
                           const DibImage dib = decode();
                           out.image = dib.image;
                           return dib.failure();
                       }});
}
}  // namespace

Picture::Loaded loadBitmapFile(const QByteArray &bytes) {
    return fromDib(probeBitmapFile(bytes), [bytes] { return decodeBitmapFile(bytes); });
}

Picture::Loaded loadPackedDib(const QByteArray &bytes) {
    return fromDib(probePackedDib(bytes), [bytes] { return decodePackedDib(bytes); });
}

Picture::Loaded loadQtImage(const QByteArray &bytes) {
    const qint64 limit = dibPixelLimit();
    const ImageHeader header = probeImage(bytes, nullptr, limit);
    if (header.error != LoadError::None) return {{}, header.error};
    return onePicture({header.size, header.bitCount, {}, [bytes, limit](RasterImage &out) {
                           const ReadImage read = readImage(bytes, nullptr, limit);
                           out.image = read.image;
                           return read.error;
                       }});
}

}  // namespace pictavo
