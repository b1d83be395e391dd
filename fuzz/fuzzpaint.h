// SPDX-License-Identifier: MIT
// What every raster fuzz target does with a decoded picture: paint it the ways the viewer
// does, so scaling and the raster operations see the decoders' output too.
#pragma once

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "picture/picture.h"

namespace pictavo::fuzz {

// Small limits keep each run fast; the decoders' refusals past them are what gets tested.
inline void setUpLimits() {
    QImageReader::setAllocationLimit(16);
}

inline void paintEveryWay(const Picture &picture) {
    if (picture.isEmpty()) return;
    for (const auto &[side, format] :
         {std::pair{16, QImage::Format_RGB32}, std::pair{32, QImage::Format_ARGB32_Premultiplied},
          std::pair{48, QImage::Format_RGB32}}) {
        QImage surface(side + 4, side + 4, format);
        surface.fill(0xFF336699u);
        QPainter painter(&surface);
        picture.paint(painter, QRect(2, 2, side, side));
    }
}

}  // namespace pictavo::fuzz
