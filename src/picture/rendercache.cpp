// SPDX-License-Identifier: MIT
#include "picture/rendercache.h"

#include <QPainter>

namespace pictavo {

QImage RenderRequest::paint() const {
    QImage image(canvas, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.fill(background);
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
