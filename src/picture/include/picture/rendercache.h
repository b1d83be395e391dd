// SPDX-License-Identifier: MIT
// RenderCache: a metafile painted once per size and reused. A metafile is played again on
// every paint, which can take seconds for a large one; the view, the actual-size window and
// the copies they make all paint from here.
#pragma once

#include <QCache>
#include <QColor>
#include <QImage>
#include <QRect>

#include "picture/picture.h"

namespace pictavo {

// The picture painted into target on an image of the canvas size filled with the background.
struct RenderRequest {
    Picture picture;
    QSize canvas;
    QRect target;
    QColor background;
    bool operator==(const RenderRequest &other) const {
        return picture == other.picture && canvas == other.canvas && target == other.target &&
               background.rgba() == other.background.rgba();
    }
    // Paints it afresh, within the playback budget of the calling thread.
    QImage paint() const;
    // The same pixels as paint(), painted on `canvas`: an image of the canvas size, held
    // nowhere else, that shows the background everywhere but within `drawn`, where it is
    // filled again. Any other image is left alone and the rendering is painted afresh.
    QImage paintOver(QImage canvas, const QRect &drawn) const;
};
size_t qHash(const RenderRequest &request, size_t seed = 0) noexcept;

class RenderCache {
public:
    // Keeps the most recent renderings up to this many bytes of pixels in all.
    explicit RenderCache(qsizetype budgetBytes = 64 << 20);

    // The rendering asked for, painted now unless it is kept; for a metafile, the same image
    // (shared, not copied) on each call with the same arguments.
    QImage render(const Picture &picture, QSize canvas, const QRect &target,
                  const QColor &background);
    // The kept rendering, or a null image.
    QImage find(const RenderRequest &request);
    void insert(const RenderRequest &request, const QImage &image);

    // The cache shared by the program's windows.
    static RenderCache &shared();

private:
    // Keyed by the request itself: it holds its picture, so a picture loaded later at the
    // address of a dropped one cannot be taken for it.
    QCache<RenderRequest, QImage> m_images;
};

}  // namespace pictavo
