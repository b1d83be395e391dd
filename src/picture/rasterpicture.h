// SPDX-License-Identifier: MIT
// A raster picture: one image, or the several images of an icon or cursor file, with the
// rule that picks the image for a size and the drawing that keeps icons' inverted pixels.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <optional>

#include "picture.h"

namespace pictavo {

// One image of a raster picture, ready to paint.
struct RasterImage {
    // The image as drawn anywhere raster operations are not available: Format_RGB32 when
    // opaque, Format_ARGB32 (or premultiplied) otherwise. Inverted icon pixels show as they
    // would over white.
    QImage image;
    // Icon images with inverted pixels (AND mask 1, colour not black): the AND mask (white
    // where the background stays, black elsewhere) and the colours XORed after it, both
    // Format_RGB32. Null for every other image.
    QImage andMask;
    QImage xorImage;
    int bitCount = 32;  // the colour depth the file gives, for the choice rule
    QPoint hotspot;     // cursors only
};

class RasterPicture : public PictureSource {
public:
    explicit RasterPicture(const QList<QImage> &images);
    explicit RasterPicture(QList<RasterImage> images, bool cursor = false);
    PictureKind kind() const override { return PictureKind::Raster; }
    QSize naturalSize() const override;
    void paint(QPainter &painter, const QRect &target) const override;

    const QList<RasterImage> &images() const { return m_images; }
    // The image the classic rule picks for a target size: nearest size (width and height
    // differences summed), then most colours, then the earlier in the file.
    const RasterImage &imageFor(QSize size) const;
    const RasterImage &naturalImage() const { return m_images[m_naturalIndex]; }
    // The hotspot of the natural-size image, for cursor files.
    std::optional<QPoint> hotspot() const;

private:
    QList<RasterImage> m_images;
    int m_naturalIndex = 0;
    bool m_cursor = false;
};

}  // namespace pictavo
