// SPDX-License-Identifier: MIT
// The metafile pictures: a validated record stream, its natural size, and playback into a
// rectangle at paint time.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <variant>

#include "picture/formats.h"
#include "picture/metafile/dcstate.h"
#include "picture/metafile/players.h"

namespace pictavo {

namespace {
using namespace metafile;

constexpr int kMaxNaturalSide = 4096;

QSize boundedSize(qreal width, qreal height) {
    width = std::abs(width);
    height = std::abs(height);
    if (!std::isfinite(width) || !std::isfinite(height)) return {1, 1};
    // A frame larger than any screen shrinks to fit, keeping its shape.
    const qreal scale = std::min<qreal>(1.0, kMaxNaturalSide / std::max<qreal>({width, height, 1}));
    return QSize(std::max(1, qRound(width * scale)), std::max(1, qRound(height * scale)));
}

class WmfPicture : public PictureSource {
public:
    WmfPicture(QByteArray bytes, const WmfLayout &layout)
        : m_bytes(std::move(bytes)), m_layout(layout), m_frame(wmfFrame(m_bytes, m_layout)) {
        if (layout.placeable && layout.unitsPerInch > 0 && !layout.bounds.isEmpty()) {
            m_natural = boundedSize(layout.bounds.width() * 96.0 / layout.unitsPerInch,
                                    layout.bounds.height() * 96.0 / layout.unitsPerInch);
            return;
        }
        // Without a placeable header the units are the metric mode's when the file sets
        // one, else taken as pixels.
        const qreal mmPerUnit = millimetresPerUnit(layout.mapMode.value_or(0));
        const qreal scale = mmPerUnit > 0 ? mmPerUnit * 96 / 25.4 : 1.0;
        m_natural =
            boundedSize(m_frame.windowExt.width() * scale, m_frame.windowExt.height() * scale);
    }
    PictureKind kind() const override { return PictureKind::Metafile; }
    QSize naturalSize() const override { return m_natural; }
    void paint(QPainter &painter, const QRect &target) const override {
        painter.save();
        painter.setClipRect(target, Qt::IntersectClip);
        playWmf(m_bytes, m_layout, m_frame, painter, QRectF(target));
        painter.restore();
    }

private:
    QByteArray m_bytes;
    WmfLayout m_layout;
    WmfFrame m_frame;
    QSize m_natural;
};

class EmfPicture : public PictureSource {
public:
    EmfPicture(QByteArray bytes, const EmfLayout &layout)
        : m_bytes(std::move(bytes)), m_layout(layout), m_frame(emfFrame(m_bytes, m_layout)) {
        const QRect f = layout.frame;
        if (f.right() > f.left() && f.bottom() > f.top()) {
            m_natural = boundedSize((qreal(f.right()) - f.left()) * 96 / 2540,
                                    (qreal(f.bottom()) - f.top()) * 96 / 2540);
        } else {
            // Without a frame, the bounds in reference pixels, taken at 96 dpi.
            m_natural =
                boundedSize(m_frame.frame.width() * 96 / 25.4 / m_frame.pixelsPerMm.width(),
                            m_frame.frame.height() * 96 / 25.4 / m_frame.pixelsPerMm.height());
        }
    }
    PictureKind kind() const override { return PictureKind::Metafile; }
    QSize naturalSize() const override { return m_natural; }
    void paint(QPainter &painter, const QRect &target) const override {
        painter.save();
        painter.setClipRect(target, Qt::IntersectClip);
        playEmf(m_bytes, m_layout, m_frame, painter, QRectF(target));
        painter.restore();
    }

private:
    QByteArray m_bytes;
    EmfLayout m_layout;
    EmfFrame m_frame;
    QSize m_natural;
};
}  // namespace

Picture::Loaded loadWmf(const QByteArray &bytes) {
    const Scanned<WmfLayout> scanned = scanWmf(bytes);
    if (scanned.error != LoadError::None) return {{}, scanned.error};
    return {Picture(std::make_shared<WmfPicture>(bytes, scanned.layout)), LoadError::None};
}

Picture::Loaded loadEmf(const QByteArray &bytes) {
    const Scanned<EmfLayout> scanned = scanEmf(bytes);
    if (scanned.error != LoadError::None) return {{}, scanned.error};
    return {Picture(std::make_shared<EmfPicture>(bytes, scanned.layout)), LoadError::None};
}

}  // namespace pictavo
