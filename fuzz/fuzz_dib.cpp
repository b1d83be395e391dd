// SPDX-License-Identifier: MIT
// The DIB decoder on arbitrary bytes: as a bitmap file or a packed DIB, as an icon image, and split
// into header and bits as metafiles pass them.
#include <QByteArray>
#include <QtEndian>

#include "fuzzpaint.h"
#include "picture/dib.h"
#include "picture/formats.h"
#include "picture/rasterpicture.h"

using namespace pictavo;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::setUpLimits();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    // Only the raster loaders: metafiles have their own target.
    fuzz::paintEveryWay(
        (bytes.startsWith("BM") ? loadBitmapFile(bytes) : loadPackedDib(bytes)).picture);

    const QByteArrayView view(bytes);
    DibOptions icon;
    icon.iconImage = true;
    const DibImage iconImage = decodePackedDib(view, icon);
    if (iconImage.ok()) {
        RasterImage image;
        image.image = iconImage.image;
        fuzz::paintEveryWay(Picture(std::make_shared<RasterPicture>(QList<RasterImage>{image})));
    }
    // Metafile records give the header and the bits separately; split after the header.
    if (size >= 4) {
        const qsizetype split =
            qsizetype(std::min<quint32>(qFromLittleEndian<quint32>(data), quint32(size)));
        decodeDib(view.first(split), view.sliced(split));
    }
    return 0;
}
