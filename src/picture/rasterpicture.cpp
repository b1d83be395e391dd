// SPDX-License-Identifier: MIT
#include "picture/rasterpicture.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "picture/metafile/budget.h"

namespace pictavo {

namespace {

std::function<void()> &largeDecodeHook() {
    static std::function<void()> hook;
    return hook;
}

bool isLarge(QSize size) {
    return qint64(size.width()) * size.height() > LargeImagePixels;
}

LoadError decodeImage(const PendingImage &pending, RasterImage &out) {
    if (isLarge(pending.size) && largeDecodeHook()) largeDecodeHook()();
    return pending.decode(out);
}

// One large image decoded at a time in the process: many windows' workers (a page of preview
// boxes) never hold many of them at once.
QMutex &largeDecodeGate() {
    static QMutex gate;
    return gate;
}

bool onWindowThread() {
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// A large image decoded for one paint. Under a playback budget (a window's share, or a
// worker's) the budget decides whether it is decoded here: a window's thread leaves it to
// the worker rather than decode it or wait for another thread's decode, and a cancelled
// rendering decodes nothing. Nullopt when it is left.
std::optional<LoadError> decodeForPaint(const PendingImage &pending, RasterImage &out) {
    metafile::BudgetMeter meter;
    const qint64 pixels = qint64(pending.size.width()) * pending.size.height();
    if (meter.scoped() && !meter.chargeDecoding(pixels)) return std::nullopt;
    std::unique_lock gate(largeDecodeGate(), std::defer_lock);
    if (meter.scoped() && onWindowThread()) {
        if (!gate.try_lock()) {
            meter.giveUp();
            return std::nullopt;
        }
    } else {
        gate.lock();
        // The wait may have outlasted the rendering it was for.
        if (meter.scoped() && !meter.chargeDecoding(0)) return std::nullopt;
    }
    const LoadError error = decodeImage(pending, out);
    // Nor is it scaled for a rendering given up meanwhile.
    if (meter.scoped() && !meter.chargeDecoding(0)) return std::nullopt;
    return error;
}

// For each of `count` target pixels, the source pixel under its centre.
std::vector<int> nearestIndices(int count, int sourceCount) {
    std::vector<int> indices(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        indices[size_t(i)] = int((2 * qint64(i) + 1) * sourceCount / (2 * qint64(count)));
    return indices;
}

// Nearest-neighbour scaling of a 32-bit image. Our own because QImage::scaled goes through a
// transform and a thread pool, far slower at icon sizes.
QImage nearest(const QImage &source, QSize size) {
    QImage out(size, source.format());
    if (out.isNull()) return out;
    const std::vector<int> columns = nearestIndices(size.width(), source.width());
    const std::vector<int> rows = nearestIndices(size.height(), source.height());
    for (int y = 0; y < size.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(source.constScanLine(rows[size_t(y)]));
        auto *dst = reinterpret_cast<QRgb *>(out.bits() + y * out.bytesPerLine());
        for (int x = 0; x < size.width(); ++x) dst[x] = src[columns[size_t(x)]];
    }
    return out;
}

// Where an AND-then-XOR image lands on the painter's image, in device pixels; nullopt when the
// painter does not draw into a 32-bit image with a plain scale and offset.
std::optional<QRect> deviceTarget(QPainter &painter, const QRect &target) {
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return std::nullopt;
    const auto *surface = static_cast<const QImage *>(device);
    const QImage::Format format = surface->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
         format != QImage::Format_ARGB32_Premultiplied) ||
        surface->devicePixelRatio() != 1.0)
        return std::nullopt;
    const QTransform transform = painter.combinedTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() <= 0 || transform.m22() <= 0)
        return std::nullopt;
    const QRectF mapped = transform.mapRect(QRectF(target));
    return QRect(qRound(mapped.left()), qRound(mapped.top()), qRound(mapped.width()),
                 qRound(mapped.height()));
}

// AND then XOR straight into the painter's image: one pass over the pixels drawn, no scaled
// copies and no raster-operation blits. Only where nothing else of the painter's state
// (clipping, opacity) would apply and the image's pixels are its own.
bool composeInPlace(QPainter &painter, const QRect &deviceRect, const RasterImage &image) {
    auto *surface = static_cast<QImage *>(painter.device());
    if (painter.hasClipping() || painter.opacity() != 1.0 || !surface->isDetached()) return false;
    const QRect drawn = deviceRect.intersected(surface->rect());
    if (drawn.isEmpty()) return true;
    const QImage &andMask = image.andMask;
    const QImage &xorImage = image.xorImage;
    const std::vector<int> columns = nearestIndices(deviceRect.width(), andMask.width());
    const std::vector<int> rows = nearestIndices(deviceRect.height(), andMask.height());
    uchar *const bits = surface->bits();
    const qsizetype stride = surface->bytesPerLine();
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        const int sy = rows[size_t(y - deviceRect.top())];
        const auto *andRow = reinterpret_cast<const QRgb *>(andMask.constScanLine(sy));
        const auto *xorRow = reinterpret_cast<const QRgb *>(xorImage.constScanLine(sy));
        auto *dst = reinterpret_cast<QRgb *>(bits + y * stride);
        for (int x = drawn.left(); x <= drawn.right(); ++x) {
            const int sx = columns[size_t(x - deviceRect.left())];
            // As the raster operations do: the destination's alpha stays.
            dst[x] = (dst[x] & (andRow[sx] | 0xFF000000u)) ^ (xorRow[sx] & 0x00FFFFFFu);
        }
    }
    return true;
}

// AND-then-XOR drawing needs raster operations, which Qt's raster engine offers on 32-bit
// images only, and only for unscaled blits: both images are scaled here first.
bool paintWithRasterOps(QPainter &painter, const QRect &target, const RasterImage &image) {
    const std::optional<QRect> deviceRect = deviceTarget(painter, target);
    if (!deviceRect) return false;
    if (deviceRect->isEmpty()) return true;
    if (composeInPlace(painter, *deviceRect, image)) return true;
    const auto scaled = [&](const QImage &source) {
        return source.size() == deviceRect->size() ? source : nearest(source, deviceRect->size());
    };
    painter.save();
    painter.resetTransform();
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(deviceRect->topLeft(), scaled(image.andMask));
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(deviceRect->topLeft(), scaled(image.xorImage));
    painter.restore();
    return true;
}

}  // namespace

RasterPicture::RasterPicture(QList<RasterImage> images, bool cursor) : m_cursor(cursor) {
    for (RasterImage &image : images) {
        Slot slot;
        slot.pending.size = image.image.size();
        slot.pending.bitCount = image.bitCount;
        slot.pending.hotspot = image.hotspot;
        slot.image = std::move(image);
        slot.decoded = true;
        m_slots.push_back(std::move(slot));
    }
    m_naturalIndex = std::max(choose(QSize(32, 32), false), 0);
}

RasterPicture::RasterPicture(std::vector<PendingImage> images, bool cursor) : m_cursor(cursor) {
    for (PendingImage &image : images) m_slots.push_back({std::move(image), {}, false, false});
    // The natural image is the one shown first; a file none of whose images decodes is
    // refused at load rather than painted as nothing.
    for (;;) {
        const int index = choose(QSize(32, 32), false);
        if (index < 0) {
            m_naturalIndex = 0;
            if (m_naturalError == LoadError::None) m_naturalError = LoadError::Corrupt;
            return;
        }
        // Its header checked, a large image is trusted to decode: doing it here would hold up
        // the window that loads it.
        if (isLarge(m_slots[size_t(index)].pending.size)) {
            m_naturalIndex = index;
            m_naturalError = LoadError::None;
            return;
        }
        const LoadError error = decode(m_slots[size_t(index)]);
        if (error == LoadError::None) {
            m_naturalIndex = index;
            m_naturalError = LoadError::None;
            return;
        }
        if (m_naturalError == LoadError::None) m_naturalError = error;
    }
}

void setLargeDecodeHook(std::function<void()> hook) {
    largeDecodeHook() = std::move(hook);
}

LoadError RasterPicture::decode(Slot &slot) {
    LoadError error = decodeImage(slot.pending, slot.image);
    slot.pending.decode = nullptr;
    if (error == LoadError::None && slot.image.image.size() != slot.pending.size)
        error = LoadError::Corrupt;
    slot.decoded = error == LoadError::None;
    slot.failed = !slot.decoded;
    if (slot.decoded) {
        slot.image.bitCount = slot.pending.bitCount;
        slot.image.hotspot = slot.pending.hotspot;
    } else {
        slot.image = {};
    }
    return error;
}

int RasterPicture::choose(QSize size, bool preferDivisors) const {
    const auto divides = [&](QSize s) {
        return s.width() > 0 && s.height() > 0 && size.width() % s.width() == 0 &&
               size.height() % s.height() == 0;
    };
    int best = -1;
    qint64 bestDistance = INT64_MAX;
    for (const bool onlyDivisors : {true, false}) {
        if (onlyDivisors && !preferDivisors) continue;
        for (int i = 0; i < int(m_slots.size()); ++i) {
            const Slot &slot = m_slots[size_t(i)];
            const QSize s = slot.pending.size;
            if (slot.failed || (onlyDivisors && !divides(s))) continue;
            // Sizes come from headers and may be near the int range's ends.
            const qint64 distance = std::abs(qint64(s.width()) - size.width()) +
                                    std::abs(qint64(s.height()) - size.height());
            if (best < 0 || distance < bestDistance ||
                (distance == bestDistance &&
                 slot.pending.bitCount > m_slots[size_t(best)].pending.bitCount)) {
                best = i;
                bestDistance = distance;
            }
        }
        if (best >= 0) break;
    }
    return best;
}

const RasterImage &RasterPicture::decoded(QSize size, bool preferDivisors) const {
    static const RasterImage none;
    const QMutexLocker locker(&m_mutex);
    for (;;) {
        const int index = choose(size, preferDivisors);
        if (index < 0) return none;
        Slot &slot = m_slots[size_t(index)];
        if (slot.decoded || decode(slot) == LoadError::None) return slot.image;
    }
}

const RasterImage *RasterPicture::imageAt(int index) const {
    const QMutexLocker locker(&m_mutex);
    if (index < 0 || index >= int(m_slots.size())) return nullptr;
    Slot &slot = m_slots[size_t(index)];
    if (slot.failed) return nullptr;
    return slot.decoded || decode(slot) == LoadError::None ? &slot.image : nullptr;
}

QSize RasterPicture::naturalSize() const {
    return m_slots.empty() ? QSize() : m_slots[size_t(m_naturalIndex)].pending.size;
}

const RasterImage &RasterPicture::imageFor(QSize size) const {
    return decoded(size, false);
}

const RasterImage &RasterPicture::imageToPaint(QSize size) const {
    return decoded(size, true);
}

const RasterImage &RasterPicture::naturalImage() const {
    static const RasterImage none;
    const RasterImage *image = imageAt(m_naturalIndex);
    return image ? *image : none;
}

std::optional<RasterImage> RasterPicture::imageForPaint(QSize size) const {
    for (;;) {
        int index = -1;
        PendingImage pending;
        {
            const QMutexLocker locker(&m_mutex);
            index = choose(size, true);
            if (index < 0) return RasterImage{};
            Slot &slot = m_slots[size_t(index)];
            if (slot.decoded) return slot.image;
            if (!isLarge(slot.pending.size)) {
                if (decode(slot) == LoadError::None) return slot.image;
                continue;
            }
            pending = slot.pending;
        }
        // Outside the lock: a window painting this picture meanwhile is not held up.
        RasterImage image;
        const std::optional<LoadError> error = decodeForPaint(pending, image);
        if (!error) return std::nullopt;
        if (*error == LoadError::None && image.image.size() == pending.size) {
            image.bitCount = pending.bitCount;
            image.hotspot = pending.hotspot;
            return image;
        }
        const QMutexLocker locker(&m_mutex);
        m_slots[size_t(index)].failed = true;
    }
}

std::optional<QPoint> RasterPicture::hotspot() const {
    if (!m_cursor || m_slots.empty()) return std::nullopt;
    return m_slots[size_t(m_naturalIndex)].pending.hotspot;
}

void RasterPicture::paint(QPainter &painter, const QRect &target) const {
    const std::optional<RasterImage> chosen = imageForPaint(target.size());
    if (!chosen) return;  // left to a worker
    const RasterImage &entry = *chosen;
    const QImage &image = entry.image;
    if (image.isNull()) return;
    if (!entry.andMask.isNull() && paintWithRasterOps(painter, target, entry)) return;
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
