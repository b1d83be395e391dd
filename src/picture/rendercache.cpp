// SPDX-License-Identifier: MIT
#include "picture/rendercache.h"

#include <QPainter>
#include <algorithm>

namespace pictavo {

namespace {

constexpr QImage::Format CanvasFormat = QImage::Format_RGB32;

// Fills the area with the very pixel QImage::fill puts everywhere.
void fillArea(QImage &image, const QRect &area, const QColor &colour) {
    QImage sample(1, 1, CanvasFormat);
    sample.fill(colour);
    const QRgb pixel = *reinterpret_cast<const QRgb *>(sample.constBits());
    const QRect part = area & image.rect();
    if (part.isEmpty()) return;
    uchar *const bits = image.bits();
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(bits + y * image.bytesPerLine()) + part.left(),
                    part.width(), pixel);
}

}  // namespace

QImage RenderRequest::paint() const {
    QImage image(canvas, CanvasFormat);
    if (image.isNull()) return image;
    image.fill(background);
    QPainter painter(&image);
    picture.paint(painter, target);
    return image;
}

QImage RenderRequest::paintOver(QImage image, const QRect &drawn) const {
    if (image.size() != canvas || image.format() != CanvasFormat || !image.isDetached())
        return paint();
    fillArea(image, drawn, background);
    QPainter painter(&image);
    picture.paint(painter, target);
    return image;
}

size_t qHash(const RenderRequest &request, size_t seed) noexcept {
    return qHashMulti(seed, request.picture.source(), request.canvas.width(),
                      request.canvas.height(), request.target.x(), request.target.y(),
                      request.target.width(), request.target.height(), request.background.rgba());
}

RenderCache::RenderCache(qsizetype budgetBytes) : m_images(budgetBytes) {}

QImage RenderCache::render(const Picture &picture, QSize canvas, const QRect &target,
                           const QColor &background) {
    const RenderRequest request{picture, canvas, target, background};
    if (QImage kept = find(request); !kept.isNull()) return kept;
    const QImage image = request.paint();
    insert(request, image);
    return image;
}

QImage RenderCache::find(const RenderRequest &request) {
    const QImage *kept = m_images.object(request);
    return kept ? *kept : QImage();
}

void RenderCache::insert(const RenderRequest &request, const QImage &image) {
    // A raster picture is painted again in less time than a kept rendering costs in memory
    // (and the picture it holds alive); only metafiles are worth keeping.
    if (image.isNull() || request.picture.kind() != PictureKind::Metafile) return;
    // The newest entry stays even when it alone is over the budget: it counts as the whole
    // budget and so puts out everything else.
    m_images.insert(request, new QImage(image), qMin(image.sizeInBytes(), m_images.maxCost()));
}

RenderCache &RenderCache::shared() {
    static RenderCache cache;
    return cache;
}

}  // namespace pictavo
