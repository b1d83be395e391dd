// SPDX-License-Identifier: MIT
#include "picture/metafile/canvas.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "picture/dib.h"
#include "picture/imagereader.h"
#include "picture/metafile/fonts.h"
#include "picture/metafile/recordreader.h"

namespace pictavo::metafile {

namespace {
using gdi::SRCCOPY, gdi::SRCPAINT, gdi::SRCAND, gdi::SRCINVERT, gdi::SRCERASE, gdi::NOTSRCCOPY,
    gdi::NOTSRCERASE, gdi::MERGEPAINT, gdi::PATCOPY, gdi::PATPAINT, gdi::PATINVERT, gdi::DSTINVERT,
    gdi::BLACKNESS, gdi::WHITENESS, gdi::DSTCOPY;

// Coordinates past this are not drawing but noise; Qt's rasteriser slows down or
// overflows on them.
constexpr qreal kMaxCoordinate = 1e7;

bool sane(const QPainterPath &path) {
    const QRectF r = path.controlPointRect();
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom()) && std::abs(r.left()) < kMaxCoordinate &&
           std::abs(r.right()) < kMaxCoordinate && std::abs(r.top()) < kMaxCoordinate &&
           std::abs(r.bottom()) < kMaxCoordinate;
}

// Glyphs drawn larger than this, in device pixels, are filled as outlines.
constexpr qreal kLargestCachedGlyph = 256;

qreal scaleOf(const QTransform &t) {
    const qreal s = std::sqrt(std::abs(t.determinant()));
    return std::isfinite(s) ? s : 0;
}

// The longer of a transform's two axes, as Qt measures it to flatten curves finely enough.
qreal longerAxis(const QTransform &t) {
    return std::sqrt(
        std::max(t.m11() * t.m11() + t.m12() * t.m12(), t.m21() * t.m21() + t.m22() * t.m22()));
}

// How far past the device Qt is left to stroke a shape: outlines this size take it a few
// milliseconds, and it grows faster than the size.
constexpr qreal kStrokeReachPastDevice = 1024;
// Qt draws a dash pattern repeated more often than this as a half-transparent solid line,
// as the eye sees it; so does the cut stroke.
constexpr qreal kMostDashRepeats = 10000;
// Qt's antialiasing rasteriser takes about the pixel cells a path's edges cross times the
// rows it spans: a few thousand random points across the picture (16 KB of WMF) take it
// seconds for one record, where its plain rasteriser takes milliseconds. Past this much
// work, about a third of a second, a path is drawn without antialiasing.
constexpr qreal kMostAntialiasingWork = 1e8;

// One repeat of a dashed pen's pattern, in the units of its width.
qreal dashPatternLength(const QPen &pen) {
    qreal pattern = 0;
    for (const qreal dash : pen.dashPattern()) pattern += std::max<qreal>(dash, 0);
    return pattern * (pen.widthF() > 0 ? pen.widthF() : 1);
}

// The painter's device in painter units; a device drawn at a ratio below one has more
// units than pixels.
QRectF surfaceOf(const QPainter &painter) {
    const QPaintDevice *device = painter.device();
    const qreal units = 1 / std::min<qreal>(device->devicePixelRatioF(), 1);
    return QRectF(0, 0, device->width() * units, device->height() * units);
}

// The pixel cells a path's edges cross on the device, along its control polygon.
qreal edgeCells(const QPainterPath &path, const QTransform &toDevice) {
    qreal cells = 0;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point = toDevice.map(QPointF(element.x, element.y));
        if (!element.isMoveTo())
            cells += std::abs(point.x() - last.x()) + std::abs(point.y() - last.y());
        last = point;
    }
    return cells;
}

// Antialiasing off while it lives, when Qt's would take too long for edges crossing the
// cells countCells() gives within these device bounds; they are counted only when the
// painter antialiases.
class AntialiasingWithinReason {
public:
    template <typename CountCells>
    AntialiasingWithinReason(QPainter &painter, const QRectF &deviceBounds, CountCells countCells)
        : m_painter(painter) {
        if (!painter.testRenderHint(QPainter::Antialiasing)) return;
        const qreal rows =
            std::max<qreal>(deviceBounds.intersected(surfaceOf(painter)).height(), 1);
        m_paused = !(countCells() * rows <= kMostAntialiasingWork);
        if (m_paused) painter.setRenderHint(QPainter::Antialiasing, false);
    }
    ~AntialiasingWithinReason() {
        if (m_paused) m_painter.setRenderHint(QPainter::Antialiasing, true);
    }
    AntialiasingWithinReason(const AntialiasingWithinReason &) = delete;
    AntialiasingWithinReason &operator=(const AntialiasingWithinReason &) = delete;

private:
    QPainter &m_painter;
    bool m_paused = false;
};

}  // namespace

void fillInTime(QPainter &painter, const QPainterPath &path, const QBrush &brush) {
    if (brush.style() == Qt::NoBrush || path.isEmpty()) return;
    const QTransform toDevice = painter.combinedTransform();
    const AntialiasingWithinReason antialiasing(painter, toDevice.mapRect(path.controlPointRect()),
                                                [&] { return edgeCells(path, toDevice); });
    painter.fillPath(path, brush);
}

void strokeInView(QPainter &painter, const QPainterPath &path, const QPen &pen) {
    if (pen.style() == Qt::NoPen || path.isEmpty()) return;
    // Qt strokes cosmetic pens of a pixel or less a line at a time, clipped to the device.
    if (pen.isCosmetic() && pen.widthF() <= 1) {
        painter.strokePath(path, pen);
        return;
    }
    const QTransform toDevice = painter.combinedTransform();
    const qreal scale = longerAxis(toDevice);
    // A cosmetic pen's width is in device pixels, whatever the transform.
    const qreal unitsToDevice = pen.isCosmetic() ? 1 : scale;
    const qreal width = pen.widthF() * unitsToDevice;
    const qreal miter = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin
                            ? std::max<qreal>(pen.miterLimit(), 1)
                            : 1;
    const qreal reach = width * std::max<qreal>(miter, 2);
    const QRectF bounds =
        toDevice.mapRect(path.controlPointRect()).adjusted(-reach, -reach, reach, reach);
    if (!std::isfinite(bounds.width()) || !std::isfinite(bounds.height())) return;
    const QRectF surface = surfaceOf(painter);
    const qreal far = kStrokeReachPastDevice;
    if (surface.adjusted(-far, -far, far, far).contains(bounds)) {
        // The outline runs along both sides of each edge and around each join.
        const AntialiasingWithinReason antialiasing(painter, bounds, [&] {
            return 2 * edgeCells(path, toDevice) + 2 * width * path.elementCount();
        });
        painter.strokePath(path, pen);
        return;
    }
    // A cosmetic pen is outlined on the device, any other in the painter's units.
    const QPainterPath stroked = pen.isCosmetic() ? toDevice.map(path) : path;
    QPen outlined = pen;
    outlined.setCosmetic(false);
    if (pen.style() != Qt::SolidLine) {
        const qreal pattern = dashPatternLength(pen);
        if (!(pattern > 0)) return;
        if (!(stroked.length() <= pattern * kMostDashRepeats)) {
            QColor colour = pen.color();
            colour.setAlpha(colour.alpha() / 2);
            outlined.setStyle(Qt::SolidLine);
            outlined.setColor(colour);
        } else if (painter.backgroundMode() == Qt::OpaqueMode) {
            // The gaps between dashes, as Qt fills them on an opaque background.
            QPen gaps = pen;
            gaps.setStyle(Qt::SolidLine);
            gaps.setBrush(painter.background());
            strokeInView(painter, path, gaps);
        }
    }
    QPainterPathStroker stroker(outlined);
    const qreal fineness = pen.isCosmetic() ? 1 : scale;
    if (fineness > 0) stroker.setCurveThreshold(0.25 / fineness);
    QPainterPath outline = stroker.createStroke(stroked);
    if (!pen.isCosmetic()) outline = toDevice.map(outline);
    QPainterPath cut;
    cut.addRect(surface.adjusted(-2, -2, 2, 2));  // past the reach of edge antialiasing
    outline = outline.intersected(cut);
    QBrush brush = outlined.brush();
    if (brush.style() != Qt::SolidPattern) brush.setTransform(brush.transform() * toDevice);
    painter.save();
    painter.resetTransform();
    fillInTime(painter, outline, brush);
    painter.restore();
}

qint64 bitmapPixelLimit() {
    return std::min(kMaxBitmapPixels, dibPixelLimit());
}

QImage Canvas::decodeBitmap(const QByteArray &info, const QByteArray &bits) {
    // Charge the header's pixel count first: a short or compressed file still decodes to
    // its full size, so many small records could otherwise ask for far more than a picture.
    const Record header(0, reinterpret_cast<const uchar *>(info.constData()), info.size());
    const quint32 headerSize = header.u32(0);
    qint64 width = 0, height = 0;
    if (headerSize == 12) {
        width = header.u16(4);
        height = header.u16(6);
    } else if (headerSize >= 16 && header.has(0, 12)) {
        width = std::abs(qint64(header.s32(4)));
        height = std::abs(qint64(header.s32(8)));
    }
    if (!chargeBitmap(width, height)) return {};
    DibOptions options;
    options.pixelLimit = bitmapPixelLimit();
    // A packed DIB (WMF records) comes whole in info; EMF records pass the bits apart.
    const DibImage dib =
        bits.isEmpty() ? pictavo::decodePackedDib(QByteArrayView(info), options)
                       : pictavo::decodeDib(QByteArrayView(info), QByteArrayView(bits), options);
    return dib.ok() ? dib.image : QImage();
}

QImage Canvas::decodeImage(QByteArrayView file) {
    const qint64 limit = bitmapPixelLimit();
    const ImageHeader header = probeImage(file, nullptr, limit);
    if (header.error != LoadError::None || !chargeBitmap(header.size.width(), header.size.height()))
        return {};
    return readImage(file, nullptr, limit).image;
}

bool Canvas::chargeBitmap(qint64 width, qint64 height) {
    if (m_outer) return m_outer->chargeBitmap(width, height);
    const qint64 limit = bitmapPixelLimit();
    if (width <= 0 || height <= 0 || width > limit || height > limit || width * height > limit ||
        width * height > m_pixelBudget || !m_budget.chargeDecoding(width * height))
        return false;
    m_pixelBudget -= width * height;
    return true;
}

QImage monochromeImage(int width, int height, qint64 widthBytes, bool bottomUp,
                       const QByteArray &bits) {
    constexpr int kMaxSide = 4096;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        widthBytes * 8 < width || widthBytes > kMaxSide || widthBytes * height > bits.size())
        return {};
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const qsizetype rowBytes = (width + 7) / 8;
    for (int row = 0; row < height; ++row) {
        const int y = bottomUp ? height - 1 - row : row;
        std::memcpy(image.scanLine(y), bits.constData() + row * widthBytes, size_t(rowBytes));
    }
    return image;
}

QImage Canvas::inDcColours(QImage mono) const {
    if (mono.format() != QImage::Format_Mono) return mono;
    mono.setColorTable({m_dc.state().textColour.rgb(), m_dc.state().backgroundColour.rgb()});
    return mono;
}

QByteArray Canvas::withPaletteColours(const QByteArray &info, qint64 *tableEnd) const {
    const Record header(0, reinterpret_cast<const uchar *>(info.constData()), info.size());
    const qint64 headerSize = header.u32(0);
    if (headerSize < 40 || !header.has(0, headerSize)) return info;
    const int bits = header.u16(14);
    if (bits > 8) return info;
    qint64 entries = header.u32(32);
    if (entries == 0 || entries > (1 << bits)) entries = qint64(1) << bits;
    if (!header.hasArray(headerSize, entries, 2)) return info;
    // The palette every device starts with: the twenty static colours.
    static const QList<QRgb> standard = {
        0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080,
        0xFFC0C0C0, 0xFFC0DCC0, 0xFFA6CAF0, 0xFFFFFBF0, 0xFFA0A0A4, 0xFF808080, 0xFFFF0000,
        0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    const QList<QRgb> &palette = m_dc.state().palette.isEmpty() ? standard : m_dc.state().palette;
    QByteArray out = info.left(headerSize);
    for (qint64 i = 0; i < entries; ++i) {
        const QRgb c = palette[header.u16(headerSize + 2 * i) % palette.size()];
        out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    if (tableEnd) *tableEnd = headerSize + 2 * entries;
    return out;
}

bool dibIsBottomUp(const QByteArray &info) {
    const Record header(0, reinterpret_cast<const uchar *>(info.constData()), info.size());
    return header.u32(0) == 12 || header.s32(8) > 0;
}

Canvas::Canvas(QPainter &painter, DeviceContext &dc, const QTransform &base, const QRectF &frame,
               Canvas *outer)
    : m_painter(painter),
      m_dc(dc),
      m_outer(outer),
      m_base(base),
      m_frame(frame),
      m_pixelBudget(4 * bitmapPixelLimit()) {
    m_baseScale = std::max<qreal>(1.0, scaleOf(base));
    // Clip regions as fine as the painter's pixels, but never more than a few thousand
    // units across the frame; what lies beyond a frame's width of margin is never seen.
    const qreal side = std::max<qreal>({frame.width(), frame.height(), 1});
    const qreal margin = side;
    dc.setClipSpace(std::min<qreal>(m_baseScale, 8192 / side),
                    frame.adjusted(-margin, -margin, margin, margin));
    m_rasterOps =
        painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    m_appliedClip = dc.state().clipSerial;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

Canvas::~Canvas() {
    m_painter.restore();
}

void Canvas::syncClip() {
    const DcState &s = m_dc.state();
    if (s.clipSerial == m_appliedClip) return;
    m_appliedClip = s.clipSerial;
    m_painter.restore();
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    m_clipEmpty = false;
    if (s.clip) {
        const qreal units = m_dc.clipScale();
        m_painter.setTransform(QTransform::fromScale(1 / units, 1 / units) * m_base);
        m_painter.setClipRegion(*s.clip, Qt::IntersectClip);
        m_clipEmpty = s.clip->isEmpty();
    }
}

QPen Canvas::makePen(bool logicalSpace) const {
    const PenSpec &desc = m_dc.state().pen;
    if (desc.isNull()) return Qt::NoPen;
    QPen pen(desc.colour);
    const quint32 style = desc.style & gdi::PS_STYLE_MASK;
    const qreal toReference = scaleOf(m_dc.transform());
    const qreal widthPx = desc.width * toReference * scaleOf(m_base);
    // Cosmetic pens are one device pixel wide: the reference device's pixel scaled with
    // the picture, never thinner than one pixel of the painter. GDI draws no line thinner
    // than a pixel either.
    if (desc.cosmetic || desc.width <= 0 || widthPx < 1) {
        pen.setCosmetic(true);
        pen.setWidthF(m_baseScale);
        // Round ends keep the dots of short strokes visible once the picture is reduced;
        // dashes keep flat ends so their pattern stays as long as GDI's.
        const bool dashed = style >= gdi::PS_DASH && style <= gdi::PS_DASHDOTDOT;
        pen.setCapStyle(dashed || style == gdi::PS_ALTERNATE ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(Qt::MiterJoin);
        QList<qreal> dashes;  // reference pixels
        switch (style) {
            case gdi::PS_DASH:
                dashes = {18, 6};
                break;
            case gdi::PS_DOT:
                dashes = {3, 3};
                break;
            case gdi::PS_DASHDOT:
                dashes = {9, 6, 3, 6};
                break;
            case gdi::PS_DASHDOTDOT:
                dashes = {9, 3, 3, 3, 3, 3};
                break;
            case gdi::PS_ALTERNATE:
                dashes = {1, 1};
                break;
            default:
                break;
        }
        if (!dashes.isEmpty()) pen.setDashPattern(dashes);
        return pen;
    }
    // Geometric: the width in the painter's space, logical units or reference pixels.
    pen.setWidthF(logicalSpace ? desc.width : desc.width * toReference);
    switch (desc.style & gdi::PS_ENDCAP_MASK) {
        case gdi::PS_ENDCAP_SQUARE:
            pen.setCapStyle(Qt::SquareCap);
            break;
        case gdi::PS_ENDCAP_FLAT:
            pen.setCapStyle(Qt::FlatCap);
            break;
        default:
            pen.setCapStyle(Qt::RoundCap);
    }
    switch (desc.style & gdi::PS_JOIN_MASK) {
        case gdi::PS_JOIN_BEVEL:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case gdi::PS_JOIN_MITER:
            pen.setJoinStyle(Qt::MiterJoin);
            break;
        default:
            pen.setJoinStyle(Qt::RoundJoin);
    }
    pen.setMiterLimit(m_dc.state().miterLimit);
    // Plain wide pens draw solid whatever their style; only extended geometric pens keep
    // their dashes, which scale with the width.
    if (!(desc.style & gdi::PS_GEOMETRIC)) return pen;
    switch (style) {
        case gdi::PS_DASH:
            pen.setStyle(Qt::DashLine);
            break;
        case gdi::PS_DOT:
            pen.setStyle(Qt::DotLine);
            break;
        case gdi::PS_DASHDOT:
            pen.setStyle(Qt::DashDotLine);
            break;
        case gdi::PS_DASHDOTDOT:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        case gdi::PS_USERSTYLE: {
            QList<qreal> dashes;
            for (qreal d : desc.userDashes) dashes.append(std::max<qreal>(d / desc.width, 0.1));
            if (dashes.size() >= 2 && dashes.size() % 2 == 0) pen.setDashPattern(dashes);
            break;
        }
        default:
            break;
    }
    return pen;
}

QBrush Canvas::makeBrush(const BrushSpec &desc, const QTransform &logicalToPainter) const {
    switch (desc.style) {
        case gdi::BS_NULL:
            return Qt::NoBrush;
        case gdi::BS_HATCHED: {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
            return QBrush(desc.colour, desc.hatch < 6 ? hatches[desc.hatch] : Qt::SolidPattern);
        }
        case gdi::BS_PATTERN:
        case gdi::BS_DIBPATTERN:
        case gdi::BS_DIBPATTERNPT: {
            if (desc.pattern.isNull()) return QBrush(desc.colour);
            QBrush brush(desc.monochrome ? inDcColours(desc.pattern) : desc.pattern);
            // Patterns are laid in device pixels, as GDI lays them.
            bool invertible = false;
            const QTransform inverse = logicalToPainter.inverted(&invertible);
            if (invertible) {
                const qreal s = m_baseScale;
                brush.setTransform(QTransform::fromScale(s, s) * inverse);
            }
            return brush;
        }
        default:
            return QBrush(desc.colour);
    }
}

bool Canvas::applyRop2(QPen &pen, QBrush &brush) {
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    const auto recolour = [&](const QColor &colour) {
        if (pen.style() != Qt::NoPen) pen.setColor(colour);
        if (brush.style() != Qt::NoBrush)
            brush = QBrush(colour,
                           brush.style() == Qt::TexturePattern ? Qt::SolidPattern : brush.style());
    };
    switch (m_dc.state().rop2) {
        case gdi::R2_NOP:
            return false;
        case gdi::R2_BLACK:
            recolour(Qt::black);
            break;
        case gdi::R2_WHITE:
            recolour(Qt::white);
            break;
        case gdi::R2_NOT:
            mode = QPainter::RasterOp_NotDestination;
            break;
        case gdi::R2_XORPEN:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case gdi::R2_NOTXORPEN:
            mode = QPainter::RasterOp_NotSourceXorDestination;
            break;
        case gdi::R2_MASKPEN:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case gdi::R2_MERGEPEN:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        case gdi::R2_NOTCOPYPEN:
            mode = QPainter::RasterOp_NotSource;
            break;
        case gdi::R2_MASKPENNOT:
            mode = QPainter::RasterOp_SourceAndNotDestination;
            break;
        case gdi::R2_MASKNOTPEN:
            mode = QPainter::RasterOp_NotSourceAndDestination;
            break;
        case gdi::R2_MERGENOTPEN:
            mode = QPainter::RasterOp_NotSourceOrDestination;
            break;
        case gdi::R2_NOTMASKPEN:
            mode = QPainter::RasterOp_NotSourceOrNotDestination;
            break;
        case gdi::R2_NOTMERGEPEN:
            mode = QPainter::RasterOp_NotSourceAndNotDestination;
            break;
        default:
            break;  // R2_COPYPEN and the rare rest draw plainly
    }
    if (mode != QPainter::CompositionMode_SourceOver && !m_rasterOps)
        mode = QPainter::CompositionMode_SourceOver;
    // Raster operations on antialiased edges would apply twice to shared pixels.
    m_painter.setRenderHint(QPainter::Antialiasing, mode == QPainter::CompositionMode_SourceOver);
    m_painter.setCompositionMode(mode);
    return true;
}

void Canvas::setFill(QPainterPath &path) const {
    path.setFillRule(m_dc.state().polyFillMode == gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void Canvas::drawShape(const QPainterPath &logicalPath, bool fill, bool stroke) {
    if (inPath()) {
        addToPath(logicalPath);
        return;
    }
    syncClip();
    if (m_clipEmpty) return;
    const QTransform toReference = m_dc.transform();
    const QTransform toPainter = toReference * m_base;
    const QRectF mapped = toPainter.mapRect(logicalPath.controlPointRect());
    if (!std::isfinite(mapped.width()) || !std::isfinite(mapped.height()) ||
        std::abs(mapped.left()) > kMaxCoordinate || std::abs(mapped.right()) > kMaxCoordinate ||
        std::abs(mapped.top()) > kMaxCoordinate || std::abs(mapped.bottom()) > kMaxCoordinate)
        return;
    QPen pen = stroke ? makePen(true) : QPen(Qt::NoPen);
    QBrush brush = fill ? makeBrush(m_dc.state().brush, toPainter) : QBrush(Qt::NoBrush);
    if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush) return;
    if (!applyRop2(pen, brush)) return;
    const DcState &s = m_dc.state();
    m_painter.setTransform(toPainter);
    m_painter.setBackgroundMode(s.backgroundMode == gdi::OPAQUE ? Qt::OpaqueMode
                                                                : Qt::TransparentMode);
    m_painter.setBackground(s.backgroundColour);
    QPainterPath path = logicalPath;
    setFill(path);
    fillInTime(m_painter, path, brush);
    strokeInView(m_painter, path, pen);
}

void Canvas::addToPath(const QPainterPath &logicalPath) {
    const QPainterPath mapped = m_dc.transform().map(logicalPath);
    if (!sane(mapped)) return;
    m_path.addPath(mapped);
}

void Canvas::continuePath() {
    const QPointF cp = m_dc.transform().map(m_dc.state().currentPosition);
    if (m_path.elementCount() == 0 || m_path.currentPosition() != cp) m_path.moveTo(cp);
}

void Canvas::moveTo(QPointF point) {
    m_dc.state().currentPosition = point;
    if (inPath()) m_path.moveTo(m_dc.transform().map(point));
}

void Canvas::lineTo(QPointF point) {
    if (inPath()) {
        continuePath();
        m_path.lineTo(m_dc.transform().map(point));
    } else {
        QPainterPath path(m_dc.state().currentPosition);
        path.lineTo(point);
        drawShape(path, false, true);
    }
    m_dc.state().currentPosition = point;
}

void Canvas::polyline(const QPolygonF &points) {
    if (points.size() < 2) return;
    QPainterPath path;
    path.addPolygon(points);
    if (inPath()) {
        m_path.addPath(m_dc.transform().map(path));
        return;
    }
    drawShape(path, false, true);
}

void Canvas::polylineTo(const QPolygonF &points) {
    if (points.isEmpty()) return;
    if (inPath()) {
        continuePath();
        const QTransform t = m_dc.transform();
        for (const QPointF &p : points) m_path.lineTo(t.map(p));
    } else {
        QPainterPath path(m_dc.state().currentPosition);
        for (const QPointF &p : points) path.lineTo(p);
        drawShape(path, false, true);
    }
    m_dc.state().currentPosition = points.last();
}

void Canvas::polyBezier(const QPolygonF &points) {
    if (points.size() < 4) return;
    QPainterPath path(points[0]);
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (inPath()) {
        m_path.addPath(m_dc.transform().map(path));
        return;
    }
    drawShape(path, false, true);
}

void Canvas::polyBezierTo(const QPolygonF &points) {
    if (points.size() < 3) return;
    const qsizetype usable = points.size() - points.size() % 3;
    if (inPath()) {
        continuePath();
        const QTransform t = m_dc.transform();
        for (qsizetype i = 0; i + 2 < usable; i += 3)
            m_path.cubicTo(t.map(points[i]), t.map(points[i + 1]), t.map(points[i + 2]));
    } else {
        QPainterPath path(m_dc.state().currentPosition);
        for (qsizetype i = 0; i + 2 < usable; i += 3)
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
        drawShape(path, false, true);
    }
    m_dc.state().currentPosition = points[usable - 1];
}

void Canvas::polyDraw(const QPolygonF &points, const QByteArray &types) {
    constexpr quint8 PT_CLOSEFIGURE = 1, PT_LINETO = 2, PT_BEZIERTO = 4, PT_MOVETO = 6;
    QPainterPath path(m_dc.state().currentPosition);
    QPointF cp = m_dc.state().currentPosition;
    for (qsizetype i = 0; i < points.size() && i < types.size(); ++i) {
        const quint8 type = quint8(types[i]);
        switch (type & ~PT_CLOSEFIGURE) {
            case PT_MOVETO:
                path.moveTo(points[i]);
                break;
            case PT_LINETO:
                path.lineTo(points[i]);
                break;
            case PT_BEZIERTO:
                if (i + 2 >= points.size() || i + 2 >= types.size()) break;
                path.cubicTo(points[i], points[i + 1], points[i + 2]);
                i += 2;
                break;
            default:
                break;
        }
        cp = points[std::min(i, points.size() - 1)];
        if (type & PT_CLOSEFIGURE && (type & ~PT_CLOSEFIGURE) != PT_MOVETO) path.closeSubpath();
    }
    if (inPath())
        m_path.addPath(m_dc.transform().map(path));
    else
        drawShape(path, false, true);
    m_dc.state().currentPosition = cp;
}

void Canvas::polygon(const QPolygonF &points) {
    if (points.size() < 2) return;
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    drawShape(path, true, true);
}

void Canvas::polyPolygon(const QList<QPolygonF> &polygons) {
    QPainterPath path;
    for (const QPolygonF &points : polygons) {
        if (points.size() < 2) continue;
        path.addPolygon(points);
        path.closeSubpath();
    }
    drawShape(path, true, true);
}

void Canvas::polyPolyline(const QList<QPolygonF> &polylines) {
    QPainterPath path;
    for (const QPolygonF &points : polylines)
        if (points.size() >= 2) path.addPolygon(points);
    if (inPath())
        m_path.addPath(m_dc.transform().map(path));
    else
        drawShape(path, false, true);
}

void Canvas::rectangle(const QRectF &box) {
    QPainterPath path;
    path.addRect(box.normalized());
    drawShape(path, true, true);
}

void Canvas::roundRect(const QRectF &box, QSizeF corner) {
    QPainterPath path;
    // GDI gives the corner ellipse's full width and height.
    path.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2,
                        std::abs(corner.height()) / 2);
    drawShape(path, true, true);
}

void Canvas::ellipse(const QRectF &box) {
    QPainterPath path;
    path.addEllipse(box.normalized());
    drawShape(path, true, true);
}

QPainterPath Canvas::arcPath(const QRectF &rawBox, QPointF start, QPointF end, ArcKind kind,
                             QPointF *arcStart, QPointF *arcEnd) const {
    const QRectF box = rawBox.normalized();
    const QPointF c = box.center();
    const qreal rx = box.width() / 2, ry = box.height() / 2;
    QPainterPath path;
    if (rx <= 0 || ry <= 0) return path;
    // Angles of the radials through the given points, in Qt's convention (counter-
    // clockwise on screen, parametric on the ellipse).
    const auto angle = [&](QPointF p) {
        return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx));
    };
    const qreal a0 = angle(start), a1 = angle(end);
    qreal sweep = std::fmod(a1 - a0 + 720.0, 360.0);
    if (!std::isfinite(sweep)) return path;
    // GDI draws counter-clockwise in device space unless told otherwise; a mapping that
    // flips an axis turns the logical direction round.
    bool counterClockwise = m_dc.state().arcDirection != gdi::AD_CLOCKWISE;
    if (m_dc.transform().determinant() < 0) counterClockwise = !counterClockwise;
    if (counterClockwise) {
        if (sweep <= 0) sweep += 360;
    } else {
        sweep -= 360;
        if (sweep >= 0) sweep -= 360;
    }
    const auto pointAt = [&](qreal degrees) {
        const qreal r = qDegreesToRadians(degrees);
        return QPointF(c.x() + rx * std::cos(r), c.y() - ry * std::sin(r));
    };
    *arcStart = pointAt(a0);
    *arcEnd = pointAt(a0 + sweep);
    if (kind == ArcKind::Pie) {
        path.moveTo(c);
        path.lineTo(*arcStart);
    } else {
        path.moveTo(*arcStart);
    }
    path.arcTo(box, a0, sweep);
    if (kind == ArcKind::Pie || kind == ArcKind::Chord) path.closeSubpath();
    return path;
}

void Canvas::arc(const QRectF &box, QPointF start, QPointF end, ArcKind kind) {
    QPointF arcStart, arcEnd;
    QPainterPath path = arcPath(box, start, end, kind, &arcStart, &arcEnd);
    if (path.isEmpty()) return;
    if (kind == ArcKind::ArcTo) {
        QPainterPath joined(m_dc.state().currentPosition);
        joined.lineTo(arcStart);
        joined.connectPath(path);
        path = joined;
        if (inPath()) {
            continuePath();
            m_path.connectPath(m_dc.transform().map(path));
        } else {
            drawShape(path, false, true);
        }
        m_dc.state().currentPosition = arcEnd;
        return;
    }
    const bool closed = kind != ArcKind::Arc;
    drawShape(path, closed, true);
}

void Canvas::angleArc(QPointF centre, qreal radius, qreal startDegrees, qreal sweepDegrees) {
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees) || radius <= 0) return;
    sweepDegrees = std::clamp<qreal>(sweepDegrees, -3600, 3600);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const auto pointAt = [&](qreal degrees) {
        const qreal r = qDegreesToRadians(degrees);
        return QPointF(centre.x() + radius * std::cos(r), centre.y() - radius * std::sin(r));
    };
    QPainterPath path(m_dc.state().currentPosition);
    path.lineTo(pointAt(startDegrees));
    path.arcTo(box, startDegrees, sweepDegrees);
    if (inPath()) {
        continuePath();
        m_path.connectPath(m_dc.transform().map(path));
    } else {
        drawShape(path, false, true);
    }
    m_dc.state().currentPosition = pointAt(startDegrees + sweepDegrees);
}

void Canvas::setPixel(QPointF point, const QColor &colour) {
    syncClip();
    if (m_clipEmpty) return;
    const QPointF p = m_dc.transform().map(point);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return;
    m_painter.setTransform(m_base);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.fillRect(QRectF(std::floor(p.x()), std::floor(p.y()), 1, 1), colour);
}

void Canvas::gradientTriangle(const QPolygonF &corners, const QList<QColor> &colours) {
    if (inPath() || corners.size() != 3 || colours.size() != 3) return;
    syncClip();
    if (m_clipEmpty) return;
    const QTransform toPainter = logicalToPainter();
    const QPolygonF mapped = toPainter.map(corners);
    QPainterPath shape;
    shape.addPolygon(mapped);
    shape.closeSubpath();
    if (!sane(shape)) return;
    QRectF area = mapped.boundingRect();
    if (const QPaintDevice *device = m_painter.device())
        area &= QRectF(0, 0, device->width(), device->height());
    if (area.isEmpty()) return;
    // Shaded on an image at most 512 pixels across, stretched over the triangle.
    constexpr qreal kMaxSide = 512;
    const qreal scale = std::min<qreal>(1.0, kMaxSide / std::max(area.width(), area.height()));
    const QSize size(std::max(1, qCeil(area.width() * scale)),
                     std::max(1, qCeil(area.height() * scale)));
    const QPointF a = mapped[0], b = mapped[1], c = mapped[2];
    const qreal det = (b.y() - c.y()) * (a.x() - c.x()) + (c.x() - b.x()) * (a.y() - c.y());
    if (std::abs(det) < 1e-9) return;
    QImage shade(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shade.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QPointF p = area.topLeft() + QPointF(x + 0.5, y + 0.5) / scale;
            // Weights of the corners, clamped so pixels just outside take the edge colour.
            qreal wa =
                ((b.y() - c.y()) * (p.x() - c.x()) + (c.x() - b.x()) * (p.y() - c.y())) / det;
            qreal wb =
                ((c.y() - a.y()) * (p.x() - c.x()) + (a.x() - c.x()) * (p.y() - c.y())) / det;
            wa = std::clamp<qreal>(wa, 0, 1);
            wb = std::clamp<qreal>(wb, 0, 1 - wa);
            const qreal wc = 1 - wa - wb;
            const auto mix = [&](auto channel) {
                return int(std::lround(channel(colours[0]) * wa + channel(colours[1]) * wb +
                                       channel(colours[2]) * wc));
            };
            line[x] = qRgb(mix([](const QColor &k) { return k.red(); }),
                           mix([](const QColor &k) { return k.green(); }),
                           mix([](const QColor &k) { return k.blue(); }));
        }
    }
    m_painter.save();
    m_painter.resetTransform();
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.setClipPath(shape, Qt::IntersectClip);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(area, shade);
    m_painter.restore();
}

void Canvas::text(QPointF reference, const QString &rawString, const QList<qreal> &advances,
                  quint32 options, const std::optional<QRectF> &box) {
    if (!inPath()) {
        syncClip();
        if (m_clipEmpty) return;
    }
    const DcState &s = m_dc.state();
    const bool glyphIndexes = options & kEtoGlyphIndex;
    TextRun run;
    run.string = glyphIndexes ? rawString : symbolFontText(s.font.face, rawString);
    const QTransform toPainter = logicalToPainter();
    const bool updateCp = s.textAlign & gdi::TA_UPDATECP;
    const QPointF refLogical = updateCp ? s.currentPosition : reference;

    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (box && (options & kEtoOpaque) && !inPath()) {
        m_painter.setTransform(toPainter);
        m_painter.fillRect(box->normalized(), s.backgroundColour);
    }
    if (run.string.isEmpty()) return;

    // Scale of the logical axes on the painter.
    const QPointF o = toPainter.map(QPointF(0, 0));
    const QPointF vx = toPainter.map(QPointF(1, 0)) - o;
    const QPointF vy = toPainter.map(QPointF(0, 1)) - o;
    const qreal sx = std::hypot(vx.x(), vx.y()), sy = std::hypot(vy.x(), vy.y());
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
    const QPointF p = toPainter.map(refLogical);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) > kMaxCoordinate ||
        std::abs(p.y()) > kMaxCoordinate)
        return;

    // Font size in painter pixels; a whole pixel size and a scale for the remainder.
    const FontSpec &f = s.font;
    // A zero height asks for the default font, about 12 device pixels.
    const qreal height = f.height == 0 ? 12 * scaleOf(m_base) : std::abs(qreal(f.height)) * sy;
    if (!(height > 0.05) || height > 20000) return;
    run.font = fontFor(f);
    const int pixelSize = std::max(1, qRound(std::min<qreal>(height, 2000)));
    run.font.setPixelSize(pixelSize);
    qreal fontScale = height / pixelSize;
    if (f.height > 0) {  // cell height: ascent plus descent
        const QFontMetricsF cell(run.font);
        if (cell.height() > 0) fontScale *= pixelSize / cell.height();
    }
    const QFontMetricsF metrics(run.font);
    qreal stretch = 1;
    if (f.width > 0 && metrics.averageCharWidth() > 0) {
        stretch = std::clamp(f.width * sx / fontScale / metrics.averageCharWidth(), 0.05, 20.0);
    }
    // Local text space: origin at the reference point, x along the baseline, in font
    // pixels before fontScale.
    QTransform local;
    local.translate(p.x(), p.y());
    local.rotate(-qreal(f.escapement) / 10);
    local.scale(fontScale * stretch, fontScale);

    const qsizetype n = run.string.size();
    QList<qreal> glyphAdvances;
    if (glyphIndexes) {
        // Glyph numbers of the font the file was made with, drawn from the font standing in.
        run.raw = QRawFont::fromFont(run.font);
        if (!run.raw.isValid()) return;
        run.glyphs.reserve(n);
        for (const QChar ch : run.string) run.glyphs.append(ch.unicode());
        for (const QPointF &a : run.raw.advancesForGlyphIndexes(run.glyphs))
            glyphAdvances.append(a.x());
    } else if (!advances.isEmpty() && !run.font.underline() && !run.font.strikeOut()) {
        // Characters placed one by one are one glyph run when the font has them all:
        // shaping each alone costs far more, and only falling back to other fonts needs it.
        // Glyph runs draw no underline or strike-out, so decorated text keeps the slow way.
        const QRawFont raw = QRawFont::fromFont(run.font);
        const bool whole =
            raw.isValid() && std::all_of(run.string.begin(), run.string.end(), [&](QChar ch) {
                return !ch.isSurrogate() && raw.supportsCharacter(ch);
            });
        if (whole) {
            run.glyphs = raw.glyphIndexesForString(run.string);
            if (run.glyphs.size() == n)
                run.raw = raw;
            else
                run.glyphs.clear();
        }
    }
    qreal width = 0;
    const qreal advanceScale = sx / (fontScale * stretch);
    if (!advances.isEmpty() || glyphIndexes) {
        run.positions.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            run.positions.append(width);
            if (i < advances.size() && std::isfinite(advances[i]))
                width += std::clamp(advances[i], -kMaxCoordinate, kMaxCoordinate) * advanceScale;
            else if (advances.isEmpty() && i < glyphAdvances.size())
                width += glyphAdvances[i];
        }
    } else {
        width = metrics.horizontalAdvance(run.string);
    }
    run.width = width;
    switch (s.textAlign & gdi::TA_CENTER) {
        case gdi::TA_RIGHT:
            run.x0 = -width;
            break;
        case gdi::TA_CENTER:
            run.x0 = -width / 2;
            break;
        default:
            break;
    }
    switch (s.textAlign & gdi::TA_BASELINE) {
        case gdi::TA_BASELINE:
            run.baseline = 0;
            break;
        case gdi::TA_BOTTOM:
            run.baseline = -metrics.descent();
            break;
        default:
            run.baseline = metrics.ascent();
            break;
    }

    if (inPath()) {
        // The outlines join the path, in reference coordinates.
        bool invertible = false;
        const QTransform toReference = local * m_base.inverted(&invertible);
        const QPainterPath outline = toReference.map(textPath(run));
        if (invertible && sane(outline)) m_path.addPath(outline);
    } else {
        // Text wholly off the painter's device costs shaping and glyphs for nothing.
        const qreal h = metrics.height();
        const QRectF inkBox = local.mapRect(QRectF(run.x0 - h, run.baseline - metrics.ascent() - h,
                                                   std::abs(width) + 2 * h, 3 * h));
        const QPaintDevice *device = m_painter.device();
        if (!device || inkBox.intersects(QRectF(0, 0, device->width(), device->height())))
            drawTextRun(run, local, box, options);
    }

    if (updateCp) {
        qreal endX = run.x0 + width;
        if ((s.textAlign & gdi::TA_CENTER) == gdi::TA_RIGHT) endX = run.x0;
        if ((s.textAlign & gdi::TA_CENTER) == gdi::TA_CENTER) return;
        bool invertible = false;
        const QTransform back = toPainter.inverted(&invertible);
        if (invertible) m_dc.state().currentPosition = back.map(local.map(QPointF(endX, 0)));
    }
}

QPainterPath Canvas::textPath(const TextRun &run) {
    QPainterPath path;
    const qsizetype n = run.string.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF at(run.x0 + (run.positions.isEmpty() ? 0 : run.positions[i]), run.baseline);
        if (!run.glyphs.isEmpty()) {
            path.addPath(run.raw.pathForGlyph(run.glyphs[i]).translated(at));
        } else if (run.positions.isEmpty()) {
            path.addText(at, run.font, run.string);
            break;
        } else {
            const QChar ch = run.string[i];
            if (ch.isLowSurrogate()) continue;
            const bool pair =
                ch.isHighSurrogate() && i + 1 < n && run.string[i + 1].isLowSurrogate();
            path.addText(at, run.font, run.string.mid(i, pair ? 2 : 1));
        }
    }
    return path;
}

void Canvas::drawTextRun(const TextRun &run, const QTransform &local,
                         const std::optional<QRectF> &box, quint32 options) {
    const bool clipped = box && (options & kEtoClipped);
    // Qt's glyph cache keeps an image of each glyph as large as it is drawn: a font a file
    // asks for thousands of pixels high or wide would cost hundreds of megabytes there, so
    // glyphs past a few hundred pixels are filled as outlines, which cost the target's
    // pixels at most.
    const qreal glyphPixels = run.font.pixelSize() * std::max(std::hypot(local.m11(), local.m12()),
                                                              std::hypot(local.m21(), local.m22()));
    const bool outlined = !(glyphPixels <= kLargestCachedGlyph);
    const QFontMetricsF metrics(run.font);
    const DcState &s = m_dc.state();
    const qsizetype n = run.string.size();
    if (clipped) {
        m_painter.save();
        m_painter.setTransform(logicalToPainter());
        m_painter.setClipRect(box->normalized(), Qt::IntersectClip);
    }
    m_painter.setTransform(local);
    if (s.backgroundMode == gdi::OPAQUE)
        m_painter.fillRect(
            QRectF(run.x0, run.baseline - metrics.ascent(), run.width, metrics.height()),
            s.backgroundColour);
    // The cell background is filled above when asked for; the painter's own opaque mode,
    // left from a shape, would fill each drawText call's box again.
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.setFont(run.font);
    m_painter.setPen(s.textColour);
    if (outlined) {
        m_painter.fillPath(textPath(run), s.textColour);
    } else if (!run.glyphs.isEmpty()) {
        QGlyphRun glyphs;
        glyphs.setRawFont(run.raw);
        glyphs.setGlyphIndexes(run.glyphs);
        QList<QPointF> at;
        at.reserve(n);
        for (qsizetype i = 0; i < n; ++i) at.append(QPointF(run.x0 + run.positions[i], 0));
        glyphs.setPositions(at);
        m_painter.drawGlyphRun(QPointF(0, run.baseline), glyphs);
    } else if (run.positions.isEmpty()) {
        m_painter.drawText(QPointF(run.x0, run.baseline), run.string);
    } else {
        for (qsizetype i = 0; i < n; ++i) {
            const QChar ch = run.string[i];
            if (ch.isLowSurrogate()) continue;
            const bool pair =
                ch.isHighSurrogate() && i + 1 < n && run.string[i + 1].isLowSurrogate();
            m_painter.drawText(QPointF(run.x0 + run.positions[i], run.baseline),
                               run.string.mid(i, pair ? 2 : 1));
        }
    }
    if (clipped) m_painter.restore();
}

void Canvas::image(const QRectF &dest, const QImage &source, const QRectF &sourceRect, quint32 rop,
                   qreal opacity, bool useAlpha) {
    if (inPath() || source.isNull()) return;
    syncClip();
    if (m_clipEmpty) return;
    const QTransform toPainter = logicalToPainter();
    const QRectF mapped = toPainter.mapRect(dest);
    if (!std::isfinite(mapped.width()) || !std::isfinite(mapped.height()) ||
        std::abs(mapped.left()) > kMaxCoordinate || std::abs(mapped.right()) > kMaxCoordinate ||
        std::abs(mapped.top()) > kMaxCoordinate || std::abs(mapped.bottom()) > kMaxCoordinate)
        return;
    QImage img = useAlpha ? source : source.convertToFormat(QImage::Format_RGB32);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
        case SRCCOPY:
            break;
        case SRCAND:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case SRCPAINT:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        case SRCINVERT:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case SRCERASE:
            mode = QPainter::RasterOp_SourceAndNotDestination;
            break;
        case NOTSRCERASE:
            mode = QPainter::RasterOp_NotSourceAndNotDestination;
            break;
        case MERGEPAINT:
            mode = QPainter::RasterOp_NotSourceOrDestination;
            break;
        case NOTSRCCOPY:
            img.invertPixels();
            break;
        case DSTCOPY:
            return;
        case PATCOPY:
        case PATPAINT:
        case PATINVERT:
        case DSTINVERT:
        case BLACKNESS:
        case WHITENESS:
            patBlt(dest, rop);
            return;
        default:
            break;
    }
    if (mode != QPainter::CompositionMode_SourceOver && !m_rasterOps)
        mode = QPainter::CompositionMode_SourceOver;
    m_painter.setTransform(toPainter);
    m_painter.setCompositionMode(mode);
    const QRectF target = mapped;
    const bool enlarging = target.width() >= std::abs(sourceRect.width()) &&
                           target.height() >= std::abs(sourceRect.height());
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, !enlarging);
    m_painter.setOpacity(std::clamp<qreal>(opacity, 0, 1));
    // Mirroring is given by negative extents.
    QRectF d = dest;
    QRectF srcRect = sourceRect;
    QImage drawn = img;
    if (d.width() < 0 || srcRect.width() < 0 || d.height() < 0 || srcRect.height() < 0) {
        const bool flipX = (d.width() < 0) != (srcRect.width() < 0);
        const bool flipY = (d.height() < 0) != (srcRect.height() < 0);
        d = d.normalized();
        srcRect = srcRect.normalized();
        const QRect cut = srcRect.toAlignedRect().intersected(img.rect());
        drawn = img.copy(cut).mirrored(flipX, flipY);
        srcRect = QRectF(QPointF(0, 0), QSizeF(cut.size()));
    }
    // A source larger than the bitmap all round stretches what there is, not a corner of it.
    const QRectF bounds(drawn.rect());
    if (!bounds.contains(srcRect) && srcRect.contains(bounds)) srcRect = bounds;
    m_painter.drawImage(d, drawn, srcRect);
    m_painter.setOpacity(1);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::patBlt(const QRectF &box, quint32 rop) {
    if (inPath()) return;
    syncClip();
    if (m_clipEmpty) return;
    const QTransform toPainter = logicalToPainter();
    QBrush brush;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
        case BLACKNESS:
            brush = QBrush(Qt::black);
            break;
        case WHITENESS:
            brush = QBrush(Qt::white);
            break;
        case DSTINVERT:
            brush = QBrush(Qt::black);
            mode = QPainter::RasterOp_NotDestination;
            break;
        case PATINVERT:
            brush = makeBrush(m_dc.state().brush, toPainter);
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case DSTCOPY:
            return;
        default:
            brush = makeBrush(m_dc.state().brush, toPainter);
            break;
    }
    if (brush.style() == Qt::NoBrush) return;
    if (mode != QPainter::CompositionMode_SourceOver && !m_rasterOps) return;
    QPainterPath path;
    path.addRect(box.normalized());
    const QRectF mapped = toPainter.mapRect(box);
    if (!std::isfinite(mapped.width()) || std::abs(mapped.left()) > kMaxCoordinate ||
        std::abs(mapped.top()) > kMaxCoordinate || std::abs(mapped.right()) > kMaxCoordinate ||
        std::abs(mapped.bottom()) > kMaxCoordinate)
        return;
    m_painter.setTransform(toPainter);
    m_painter.setCompositionMode(mode);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    fillInTime(m_painter, path, brush);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::fillRegion(const QPainterPath &region, const QTransform &toReference,
                        const BrushSpec &desc) {
    if (inPath()) return;
    syncClip();
    if (m_clipEmpty) return;
    const QPainterPath mapped = toReference.map(region);
    if (!sane(mapped)) return;
    m_painter.setTransform(m_base);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    fillInTime(m_painter, mapped, makeBrush(desc, m_base));
}

void Canvas::frameRegion(const QPainterPath &region, const QTransform &toReference,
                         const BrushSpec &desc, QSizeF width) {
    if (inPath()) return;
    syncClip();
    if (m_clipEmpty) return;
    const QPainterPath mapped = toReference.map(region);
    if (!sane(mapped)) return;
    const qreal w = std::clamp<qreal>(
        std::max(std::abs(width.width()), std::abs(width.height())) * scaleOf(toReference), 0,
        1000);
    m_painter.setTransform(m_base);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // GDI draws the frame inside the region.
    m_painter.save();
    m_painter.setClipPath(mapped, Qt::IntersectClip);
    strokeInView(m_painter, mapped, QPen(makeBrush(desc, m_base), std::max<qreal>(w, 1) * 2));
    m_painter.restore();
}

void Canvas::invertRegion(const QPainterPath &region, const QTransform &toReference) {
    if (inPath() || !m_rasterOps) return;
    syncClip();
    if (m_clipEmpty) return;
    const QPainterPath mapped = toReference.map(region);
    if (!sane(mapped)) return;
    m_painter.setTransform(m_base);
    m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    fillInTime(m_painter, mapped, Qt::black);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Canvas::beginPath() {
    m_path = QPainterPath();
    m_path.moveTo(m_dc.transform().map(m_dc.state().currentPosition));
    m_pathOpen = true;
}

void Canvas::abortPath() {
    m_path = QPainterPath();
    m_pathOpen = false;
}

void Canvas::closeFigure() {
    if (inPath()) m_path.closeSubpath();
}

void Canvas::fillPath() {
    m_pathOpen = false;
    QPainterPath path = m_path;
    m_path = QPainterPath();
    syncClip();
    if (m_clipEmpty || !sane(path)) return;
    // Open figures are closed for filling.
    setFill(path);
    QPen pen(Qt::NoPen);
    QBrush brush = makeBrush(m_dc.state().brush, logicalToPainter());
    if (brush.style() == Qt::NoBrush || !applyRop2(pen, brush)) return;
    m_painter.setTransform(m_base);
    fillInTime(m_painter, path, brush);
}

void Canvas::strokePath() {
    m_pathOpen = false;
    const QPainterPath path = m_path;
    m_path = QPainterPath();
    syncClip();
    if (m_clipEmpty || !sane(path)) return;
    QPen pen = makePen(false);
    QBrush brush(Qt::NoBrush);
    if (pen.style() == Qt::NoPen || !applyRop2(pen, brush)) return;
    m_painter.setTransform(m_base);
    strokeInView(m_painter, path, pen);
}

void Canvas::strokeAndFillPath() {
    const QPainterPath path = m_path;
    fillPath();
    m_path = path;
    strokePath();
}

void Canvas::widenPath() {
    if (m_path.isEmpty()) return;
    QPen pen = makePen(false);
    // A path widened again and again with dashes would multiply them (each dash's outline
    // dashed in turn): past the repeats Qt draws as dashes, it is widened as the line it
    // looks like.
    if (pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen &&
        !(m_path.length() <= dashPatternLength(pen) * kMostDashRepeats))
        pen.setStyle(Qt::SolidLine);
    QPainterPathStroker stroker(pen);
    m_path = stroker.createStroke(m_path);
}

void Canvas::selectClipPath(int mode) {
    m_pathOpen = false;
    QPainterPath path = m_path;
    m_path = QPainterPath();
    if (!sane(path)) return;
    setFill(path);
    m_dc.combineClip(m_dc.clipRegion(path), mode);
}

void Canvas::combineClipRect(const QRectF &box, int mode) {
    const QTransform t = m_dc.transform();
    if (t.type() <= QTransform::TxScale) {
        const QRectF mapped = t.mapRect(box.normalized());
        if (!std::isfinite(mapped.width()) || !std::isfinite(mapped.height())) return;
        m_dc.combineClip(m_dc.clipRegion(mapped), mode);
        return;
    }
    QPainterPath path;
    path.addRect(box.normalized());
    const QPainterPath mapped = t.map(path);
    if (sane(mapped)) m_dc.combineClip(m_dc.clipRegion(mapped), mode);
}

}  // namespace pictavo::metafile
