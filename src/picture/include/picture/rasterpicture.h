// SPDX-License-Identifier: MIT
// A raster picture: one image, or the several images of an icon or cursor file, with the
// rules that pick the image for a size and the drawing that keeps icons' inverted pixels.
// An icon's images are decoded the first time they are painted or asked for, not at load.
// A large image (a kilobyte of RLE can make a gigabyte of pixels) is never decoded at load:
// a paint decodes it for itself and drops it, and on a window's thread leaves it to the
// worker the playback budget hands over to, so stepping onto one holds nothing up.
#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "picture/picture.h"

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

// An image as its file describes it, and how to decode it when it is needed.
struct PendingImage {
    QSize size;
    int bitCount = 32;
    QPoint hotspot;
    // Gives the image (of `size`), or the reason it cannot; a large image's may be called
    // again, from any thread.
    std::function<LoadError(RasterImage &)> decode;
};

// Images of more pixels than this take more than a moment to decode and are not kept by a
// paint: they are decoded for each paint that needs them.
inline constexpr qint64 LargeImagePixels = 1 << 20;

// For tests: runs on the decoding thread before each large image is decoded, so a test can
// hold a decode there and see what the windows show meanwhile. Empty: nothing runs.
void setLargeDecodeHook(std::function<void()> hook);

class RasterPicture : public PictureSource {
public:
    explicit RasterPicture(QList<RasterImage> images, bool cursor = false);
    // Decodes the natural image at once (the one shown first) unless it is large; check
    // naturalError().
    explicit RasterPicture(std::vector<PendingImage> images, bool cursor = false);
    PictureKind kind() const override { return PictureKind::Raster; }
    QSize naturalSize() const override;
    void paint(QPainter &painter, const QRect &target) const override;

    int imageCount() const { return int(m_slots.size()); }
    // The image at this place in the file, decoded on first use and kept, large or not; null
    // when it cannot be.
    const RasterImage *imageAt(int index) const;
    // The image the classic rule picks for a target size: nearest size (width and height
    // differences summed), then most colours, then the earlier in the file. Images that
    // cannot be decoded are passed over.
    const RasterImage &imageFor(QSize size) const;
    // The image painted into a target of this size: among the images whose sides divide the
    // target's exactly (each source pixel an even block) the classic rule's choice, and only
    // when none does the classic rule's choice among all.
    const RasterImage &imageToPaint(QSize size) const;
    const RasterImage &naturalImage() const;
    // Why no image at all could be decoded (None while one can).
    LoadError naturalError() const { return m_naturalError; }
    // The hotspot of the natural-size image, for cursor files.
    std::optional<QPoint> hotspot() const;

private:
    struct Slot {
        PendingImage pending;
        RasterImage image;
        bool decoded = false;
        bool failed = false;
    };
    // Decodes a slot once; a failed one is passed over from then on.
    static LoadError decode(Slot &slot);
    int choose(QSize size, bool preferDivisors) const;
    const RasterImage &decoded(QSize size, bool preferDivisors) const;
    // What a paint of this size draws; nullopt when it is left to a worker.
    std::optional<RasterImage> imageForPaint(QSize size) const;

    mutable QMutex m_mutex;
    mutable std::vector<Slot> m_slots;
    int m_naturalIndex = 0;
    LoadError m_naturalError = LoadError::None;
    bool m_cursor = false;
};

}  // namespace pictavo
