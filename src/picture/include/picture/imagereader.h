// SPDX-License-Identifier: MIT
// The one way into Qt's image readers, for bare PNG and JPEG files and for those inside icons
// and bitmaps: a PNG whose chunks overrun the data, and an image of more pixels than the
// limit, are refused before a pixel is decoded.
#pragma once

#include <QByteArrayView>
#include <QImage>

#include "picture/picture.h"

namespace pictavo {

// What an image's header promises.
struct ImageHeader {
    QSize size;
    int bitCount = 0;  // as the choice among an icon's images counts it
    LoadError error = LoadError::None;
};
// format: "png", "jpeg", or null to let the content decide.
ImageHeader probeImage(QByteArrayView data, const char *format, qint64 pixelLimit);

struct ReadImage {
    QImage image;      // Format_ARGB32 when it has alpha, else Format_RGB32
    int bitCount = 0;  // of the file's own format, as probeImage gives it
    LoadError error = LoadError::None;
};
ReadImage readImage(QByteArrayView data, const char *format, qint64 pixelLimit);

// The colour depth an image of this format counts with when an icon's images are compared:
// 32 bits without alpha are 24 bits of colour.
int choiceBitCount(QImage::Format format);

}  // namespace pictavo
