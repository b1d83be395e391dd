// SPDX-License-Identifier: MIT
#include "rendercache.h"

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

QImage RenderCache::render(const Picture &picture, QSize canvas, const QRect &target,
                           const QColor &background) {
    const RenderRequest request{picture, canvas, target, background};
    if (QImage kept = find(request); !kept.isNull()) return kept;
    const QImage image = request.paint();
    insert(request, image);
    return image;
}

QImage RenderCache::find(const RenderRequest &request) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->request == request) {
            m_entries.splice(m_entries.begin(), m_entries, it);
            return it->image;
        }
    }
    return {};
}

void RenderCache::insert(const RenderRequest &request, const QImage &image) {
    if (image.isNull()) return;
    m_entries.remove_if([&](const Entry &entry) { return entry.request == request; });
    m_entries.push_front({request, image});
    // The newest entry stays even when it alone is over the budget.
    qsizetype used = 0;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        used += it->image.sizeInBytes();
        it = used > m_budget && it != m_entries.begin() ? m_entries.erase(it) : std::next(it);
    }
}

RenderCache &RenderCache::shared() {
    static RenderCache cache;
    return cache;
}

}  // namespace pictavo
