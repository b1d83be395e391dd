// SPDX-License-Identifier: MIT
#include "picture/metafile/dcstate.h"

#include <algorithm>
#include <cmath>

#include "picture/metafile/recordreader.h"

namespace pictavo::metafile {

// Holds the state that GDI calls depend on: the stack of saved states, the mapping from logical
// units to the reference device, and the clip region. The mapping setters store extents, and
// pageTransform turns them into a transform on demand. Clip regions are integer regions in the
// units given to setClipSpace, which must therefore run before a clip is built. A shape passes
// through clipRegion and then combineClip, and both charge a shared work counter. Changes to the
// clip take a fresh serial, so a painter can tell when its own clip is stale.
QRegion unite(QList<QRegion> parts) {
    if (parts.isEmpty()) return {};
    // Merging neighbours in rounds keeps the operands small: five parts become three, then two,
    // then one.
    while (parts.size() > 1) {
        QList<QRegion> next;
        next.reserve(parts.size() / 2 + 1);
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2) next.append(parts[i] | parts[i + 1]);
        if (parts.size() % 2) next.append(parts.last());
        parts = std::move(next);
    }
    return parts.first();
}

void DeviceContext::save() {
    if (m_saved.size() >= size_t(kMaxSavedStates)) {
        // Past the bound, keep depth counting right by repeating the top state.
        m_saved.back() = m_state;
        return;
    }
    m_saved.push_back(m_state);
}

// A negative number counts back from the newest state and a positive one counts from the oldest,
// starting at 1. With three saved, -1 gives index 2 and 1 gives index 0; 0, 4 and -4 change
// nothing. The restored state and those saved after it leave the stack.
void DeviceContext::restore(int which) {
    const qint64 depth = qint64(m_saved.size());
    qint64 target = which < 0 ? depth + which : qint64(which) - 1;
    if (which == 0 || target < 0 || target >= depth) return;
    m_state = m_saved[size_t(target)];
    m_saved.resize(size_t(target));
}

// Zero marks a mode without a fixed unit size, which is how setMapMode knows to leave the extents
// alone.
double millimetresPerUnit(int mapMode) {
    switch (mapMode) {
        case gdi::MM_LOMETRIC:
            return 0.1;
        case gdi::MM_HIMETRIC:
            return 0.01;
        case gdi::MM_LOENGLISH:
            return 0.254;
        case gdi::MM_HIENGLISH:
            return 0.0254;
        case gdi::MM_TWIPS:
            return 25.4 / 1440;
        default:
            return 0;
    }
}

void DeviceContext::setMapMode(int mode) {
    Mapping &m = m_state.mapping;
    switch (mode) {
        case gdi::MM_TEXT:
            m.windowExt = m.viewportExt = QSizeF(1, 1);
            break;
        case gdi::MM_LOMETRIC:
        case gdi::MM_HIMETRIC:
        case gdi::MM_LOENGLISH:
        case gdi::MM_HIENGLISH:
        case gdi::MM_TWIPS:
        case gdi::MM_ISOTROPIC:
        case gdi::MM_ANISOTROPIC:
            break;  // the isotropic modes keep the extents the previous mode left
        default:
            return;
    }
    const double mmPerUnit = millimetresPerUnit(mode);
    // Only the ratio of the extents matters. At 4 pixels per millimetre MM_LOMETRIC gives a
    // viewport of 400 by -400, so a unit is 0.4 pixels; the negative height makes y grow upwards.
    if (mmPerUnit > 0) {
        m.windowExt = QSizeF(1000, 1000);
        m.viewportExt = QSizeF(1000 * mmPerUnit * m_pixelsPerMm.width(),
                               -1000 * mmPerUnit * m_pixelsPerMm.height());
    }
    m.mode = mode;
}

void DeviceContext::setWindowExt(QSizeF ext) {
    // GDI ignores extents outside the scalable modes and refuses zero.
    if (ext.width() == 0 || ext.height() == 0) return;
    if (m_state.mapping.mode == gdi::MM_ISOTROPIC || m_state.mapping.mode == gdi::MM_ANISOTROPIC)
        m_state.mapping.windowExt = ext;
}

// Refusing zero here and in setWindowExt keeps the scales in pageTransform from collapsing or
// dividing by zero. Negative extents are kept, since they mirror an axis.
void DeviceContext::setViewportExt(QSizeF ext) {
    if (ext.width() == 0 || ext.height() == 0) return;
    if (m_state.mapping.mode == gdi::MM_ISOTROPIC || m_state.mapping.mode == gdi::MM_ANISOTROPIC)
        m_state.mapping.viewportExt = ext;
}

QTransform DeviceContext::pageTransform() const {
    const Mapping &m = m_state.mapping;
    double sx = 1, sy = 1;
    if (m.mode != gdi::MM_TEXT) {
        sx = m.viewportExt.width() / m.windowExt.width();
        sy = m.viewportExt.height() / m.windowExt.height();
        if (m.mode == gdi::MM_ISOTROPIC) {
            // Both axes take the smaller magnitude but keep their own sign: 2 and -3 become 2 and
            // -2.
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        if (!std::isfinite(sx) || !std::isfinite(sy)) sx = sy = 1;
    }
    // The window origin lands on the viewport origin: with origins 10 and 5 and scale 2 the shift
    // is -15, so logical 10 maps to 5.
    return QTransform(sx, 0, 0, sy, m.viewportOrg.x() - m.windowOrg.x() * sx,
                      m.viewportOrg.y() - m.windowOrg.y() * sy);
}

void DeviceContext::setClipSpace(qreal unitsPerReference, const QRectF &limit) {
    m_clipScale = unitsPerReference;
    m_clipLimit = limit;
}

QRegion DeviceContext::clipRegion(const QRectF &referenceRect) const {
    const QRectF r = referenceRect.normalized().intersected(m_clipLimit);
    if (r.isEmpty()) return {};
    const QRectF scaled(r.topLeft() * m_clipScale, r.size() * m_clipScale);
    // A QRect built from two corners includes both, hence the -1: edges 0 and 10 cover ten
    // columns, and a neighbour starting at 10 doesn't overlap.
    return QRegion(QRect(QPoint(qRound(scaled.left()), qRound(scaled.top())),
                         QPoint(qRound(scaled.right()) - 1, qRound(scaled.bottom()) - 1)));
}

QRegion DeviceContext::clipRegion(const QPainterPath &referencePath) {
    // Cut to the limit first, so a far-flung shape cannot make a region of millions of
    // bands; the path arithmetic counts against the clip budget.
    const qint64 work = referencePath.elementCount();
    // A shape over the limit, or a spent budget, yields an empty region rather than an error.
    if (work > kMaxClipElements || m_clipWork + work > kMaxClipWork) return {};
    m_clipWork += work;
    QPainterPath limit;
    limit.addRect(m_clipLimit);
    const QPainterPath cut = referencePath.intersected(limit);
    const QTransform toUnits = QTransform::fromScale(m_clipScale, m_clipScale);
    QList<QRegion> parts;
    for (const QPolygonF &polygon : cut.toFillPolygons(toUnits)) {
        parts.append(QRegion(polygon.toPolygon(), referencePath.fillRule()));
        if (parts.size() > kMaxRegionRects) break;
    }
    return unite(std::move(parts));
}

QRegion DeviceContext::clipRegion(const QRegion &region, const QTransform &toReference) {
    // A rotated or sheared rectangle is no longer a rectangle, so such regions take the path
    // route, which also charges the budget.
    if (toReference.type() > QTransform::TxScale) {
        QPainterPath path;
        path.addRegion(region);
        return clipRegion(toReference.map(path));
    }
    // Mapped rectangles may overlap once rounded; a union keeps the result exact.
    QList<QRegion> parts;
    for (const QRect &r : region) {
        parts.append(clipRegion(toReference.mapRect(QRectF(r.topLeft(), QSizeF(r.size())))));
        if (parts.size() > kMaxRegionRects) break;
    }
    return unite(std::move(parts));
}

void DeviceContext::combineClip(const QRegion &region, int mode) {
    std::optional<QRegion> &clip = m_state.clip;
    // Region arithmetic costs about the rectangles of both sides; a file that piles up clip
    // operations stops changing the clip once it has spent its share.
    const qint64 work = qint64(region.rectCount()) + (clip ? clip->rectCount() : 1);
    if (m_clipWork + work > kMaxClipWork) return;
    m_clipWork += work;
    // No clip means the whole limit, which gives a first intersection or exclusion something to
    // work on.
    const QRegion current = clip ? *clip : clipRegion(m_clipLimit);
    QRegion result;
    switch (mode) {
        case gdi::RGN_AND:
            result = current & region;
            break;
        case gdi::RGN_OR:
            result = current | region;
            break;
        case gdi::RGN_XOR:
            result = current ^ region;
            break;
        case gdi::RGN_DIFF:
            result = current - region;
            break;
        case gdi::RGN_COPY:
            result = region;
            break;
        default:
            return;
    }
    // A result too fragmented is dropped and the old clip stays, though its work has been charged.
    if (result.rectCount() > kMaxClipRects) return;
    clip = result;
    // The counter lies outside the saved state, so restore brings back the old serial with the old
    // clip and later changes never repeat a number.
    m_state.clipSerial = ++m_clipCounter;
}

// No clip at all differs from an empty region, which would hide everything.
void DeviceContext::resetClip() {
    m_state.clip.reset();
    m_state.clipSerial = ++m_clipCounter;
}

void DeviceContext::offsetClip(QPointF referenceDelta) {
    if (!m_state.clip) return;
    const QPointF d = referenceDelta * m_clipScale;
    // The bound also keeps the rounded offsets within the range of int.
    if (!std::isfinite(d.x()) || !std::isfinite(d.y()) || std::abs(d.x()) > 1e6 ||
        std::abs(d.y()) > 1e6)
        return;
    m_state.clip->translate(qRound(d.x()), qRound(d.y()));
    m_state.clipSerial = ++m_clipCounter;
}

}  // namespace pictavo::metafile
