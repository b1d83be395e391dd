// SPDX-License-Identifier: MIT
// A raster picture: one image, or the several images of an icon or cursor file.
#pragma once

#include <QImage>
#include <QList>

#include "picture.h"

namespace pictavo {

class RasterPicture : public PictureSource {
public:
    explicit RasterPicture(QList<QImage> images);
    PictureKind kind() const override { return PictureKind::Raster; }
    QSize naturalSize() const override;
    void paint(QPainter &painter, const QRect &target) const override;

    const QList<QImage> &images() const { return m_images; }
    // The image the classic rule picks for a square of the given side: nearest size,
    // then most colours.
    const QImage &imageFor(int side) const;

private:
    QList<QImage> m_images;
    int m_naturalIndex = 0;
};

}  // namespace pictavo
