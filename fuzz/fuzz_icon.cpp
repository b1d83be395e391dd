// SPDX-License-Identifier: MIT
// The icon and cursor container on arbitrary bytes, painted at several sizes so the image
// choice, scaling and AND-then-XOR drawing all run; then every image of the directory is
// asked for and painted at its own size, so the images decoded only when drawn (a large PNG
// one beside the small ones) are reached here and not only through the DIB target.
#include <QByteArray>
#include <algorithm>

#include "fuzzpaint.h"
#include "picture/formats.h"
#include "picture/rasterpicture.h"

using namespace pictavo;

namespace {

// A directory may list thousands of images; the first few, each at most a classic icon's
// largest side, keep one input's run short.
constexpr int MaxImages = 16;
constexpr int MaxSide = 256;

void paintEachImage(const Picture &picture) {
    const auto *raster = dynamic_cast<const RasterPicture *>(picture.source());
    if (!raster) return;
    for (int i = 0; i < std::min(raster->imageCount(), MaxImages); ++i) {
        const RasterImage *image = raster->imageAt(i);
        if (!image) continue;
        const QSize size = image->image.size();
        if (size.isEmpty() || size.width() > MaxSide || size.height() > MaxSide) continue;
        QImage surface(size, QImage::Format_RGB32);
        surface.fill(0xFF336699u);
        QPainter painter(&surface);
        picture.paint(painter, QRect(QPoint(), size));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::setUpLimits();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const Picture picture = loadIconFile(bytes).picture;
    fuzz::paintEveryWay(picture);
    paintEachImage(picture);
    return 0;
}
