// SPDX-License-Identifier: MIT
#include "rasterpicture.h"

#include <QPainter>
#include <cstdlib>

namespace pictavo {

RasterPicture::RasterPicture(QList<QImage> images) : m_images(std::move(images)) {
    const QImage &natural = imageFor(32);
    m_naturalIndex = int(&natural - m_images.constData());
}

QSize RasterPicture::naturalSize() const {
    return m_images.isEmpty() ? QSize() : m_images[m_naturalIndex].size();
}

const QImage &RasterPicture::imageFor(int side) const {
    int best = 0;
    for (int i = 1; i < m_images.size(); ++i) {
        const int d = std::abs(m_images[i].width() - side);
        const int bestD = std::abs(m_images[best].width() - side);
        if (d < bestD || (d == bestD && m_images[i].depth() > m_images[best].depth())) best = i;
    }
    return m_images[best];
}

void RasterPicture::paint(QPainter &painter, const QRect &target) const {
    if (m_images.isEmpty()) return;
    const QImage &image = imageFor(target.width());
    // Crisp pixels when enlarging, as icon users expect; smooth when shrinking.
    const bool enlarging = target.width() >= image.width() && target.height() >= image.height();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !enlarging);
    painter.drawImage(target, image);
    painter.restore();
}

}  // namespace pictavo
