// SPDX-License-Identifier: MIT
#include "rasterpicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <cstdlib>
#include <vector>

namespace pictavo {

namespace {

int indexFor(const QList<RasterImage> &images, QSize size) {
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < images.size(); ++i) {
        const QSize s = images[i].image.size();
        const int distance =
            std::abs(s.width() - size.width()) + std::abs(s.height() - size.height());
        if (distance < bestDistance ||
            (distance == bestDistance && images[i].bitCount > images[best].bitCount)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Nearest-neighbour scaling of a 32-bit image, sampling each target pixel's centre. Our own
// because QImage::scaled goes through a transform and a thread pool, far slower at icon sizes.
QImage nearest(const QImage &source, QSize size) {
    QImage out(size, source.format());
    if (out.isNull()) return out;
    std::vector<int> columns(size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[size_t(x)] = int((2 * qint64(x) + 1) * source.width() / (2 * qint64(size.width())));
    for (int y = 0; y < size.height(); ++y) {
        const int sy = int((2 * qint64(y) + 1) * source.height() / (2 * qint64(size.height())));
        const auto *src = reinterpret_cast<const QRgb *>(source.constScanLine(sy));
        auto *dst = reinterpret_cast<QRgb *>(out.bits() + y * out.bytesPerLine());
        for (int x = 0; x < size.width(); ++x) dst[x] = src[columns[size_t(x)]];
    }
    return out;
}

// AND-then-XOR drawing needs raster operations, which Qt's raster engine offers on 32-bit
// images only, and only for unscaled blits: both images are scaled here first.
bool paintWithRasterOps(QPainter &painter, const QRect &target, const RasterImage &image) {
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const auto *surface = static_cast<const QImage *>(device);
    const QImage::Format format = surface->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
         format != QImage::Format_ARGB32_Premultiplied) ||
        surface->devicePixelRatio() != 1.0)
        return false;
    const QTransform transform = painter.combinedTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() <= 0 || transform.m22() <= 0)
        return false;
    const QRectF mapped = transform.mapRect(QRectF(target));
    const QRect deviceRect(qRound(mapped.left()), qRound(mapped.top()), qRound(mapped.width()),
                           qRound(mapped.height()));
    if (deviceRect.isEmpty()) return true;
    const auto scaled = [&](const QImage &source) {
        return source.size() == deviceRect.size() ? source : nearest(source, deviceRect.size());
    };
    painter.save();
    painter.resetTransform();
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(deviceRect.topLeft(), scaled(image.andMask));
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(deviceRect.topLeft(), scaled(image.xorImage));
    painter.restore();
    return true;
}

}  // namespace

RasterPicture::RasterPicture(const QList<QImage> &images) {
    for (const QImage &image : images) {
        RasterImage entry;
        entry.bitCount = image.hasAlphaChannel() || image.depth() != 32 ? image.depth() : 24;
        entry.image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                    : QImage::Format_RGB32);
        m_images.append(entry);
    }
    if (!m_images.isEmpty()) m_naturalIndex = indexFor(m_images, QSize(32, 32));
}

RasterPicture::RasterPicture(QList<RasterImage> images, bool cursor)
    : m_images(std::move(images)), m_cursor(cursor) {
    if (!m_images.isEmpty()) m_naturalIndex = indexFor(m_images, QSize(32, 32));
}

QSize RasterPicture::naturalSize() const {
    return m_images.isEmpty() ? QSize() : m_images[m_naturalIndex].image.size();
}

const RasterImage &RasterPicture::imageFor(QSize size) const {
    return m_images[indexFor(m_images, size)];
}

std::optional<QPoint> RasterPicture::hotspot() const {
    if (!m_cursor || m_images.isEmpty()) return std::nullopt;
    return m_images[m_naturalIndex].hotspot;
}

void RasterPicture::paint(QPainter &painter, const QRect &target) const {
    if (m_images.isEmpty()) return;
    const RasterImage &entry = imageFor(target.size());
    if (!entry.andMask.isNull() && paintWithRasterOps(painter, target, entry)) return;
    const QImage &image = entry.image;
    if (target.size() == image.size()) {
        painter.drawImage(target.topLeft(), image);
        return;
    }
    // Crisp pixels when enlarging, as icon users expect; smooth when shrinking.
    const bool enlarging = target.width() >= image.width() && target.height() >= image.height();
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !enlarging);
    painter.drawImage(target, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace pictavo
