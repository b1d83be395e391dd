// SPDX-License-Identifier: MIT
// The drawing half of the metafile player: turns GDI drawing calls, in logical units and
// under the device context's current state, into QPainter calls. Both the WMF and the EMF
// player draw through it; it knows nothing of records.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <optional>

#include "dcstate.h"
#include "recordreader.h"

namespace pictavo::metafile {

// Whether a DIB's rows run bottom-up (the usual case), read from its header.
bool dibIsBottomUp(const QByteArray &info);

class Canvas {
public:
    // base maps the reference device onto the painter; frame is the picture's extent in
    // reference device coordinates. The painter must already be clipped to the target.
    Canvas(QPainter &painter, DeviceContext &dc, const QTransform &base, const QRectF &frame);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    DeviceContext &dc() { return m_dc; }

    // Decodes a DIB held in a record through the program's DIB decoder: a packed DIB in
    // info alone, or a BITMAPINFO and its bits, which EMF records store apart. Returns a
    // null image when the DIB is unsound, too large, or past the playback's pixel budget.
    QImage decodeBitmap(const QByteArray &info, const QByteArray &bits);

    // Lines and shapes, logical units.
    void moveTo(QPointF point);
    void lineTo(QPointF point);
    void polyline(const QPolygonF &points);
    void polylineTo(const QPolygonF &points);
    void polyBezier(const QPolygonF &points);
    void polyBezierTo(const QPolygonF &points);
    void polyDraw(const QPolygonF &points, const QByteArray &types);
    void polygon(const QPolygonF &points);
    void polyPolygon(const QList<QPolygonF> &polygons);
    void polyPolyline(const QList<QPolygonF> &polylines);
    void rectangle(const QRectF &box);
    void roundRect(const QRectF &box, QSizeF corner);
    void ellipse(const QRectF &box);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void arc(const QRectF &box, QPointF start, QPointF end, ArcKind kind);
    void angleArc(QPointF centre, qreal radius, qreal startDegrees, qreal sweepDegrees);
    void setPixel(QPointF point, const QColor &colour);

    // ETO_* option bits the text call understands.
    static constexpr quint32 kEtoOpaque = 0x0002, kEtoClipped = 0x0004, kEtoGlyphIndex = 0x0010,
                             kEtoPdy = 0x2000;
    // Text at a reference point; advances (logical units) place each character when given.
    void text(QPointF reference, const QString &text, const QList<qreal> &advances, quint32 options,
              const std::optional<QRectF> &box);

    // A bitmap stretched to dest (logical units), source rectangle in image pixels with the
    // origin at the top left.
    void image(const QRectF &dest, const QImage &image, const QRectF &source, quint32 rop,
               qreal opacity = 1.0, bool useAlpha = false);
    // Raster operations with no source: the brush or the destination alone.
    void patBlt(const QRectF &box, quint32 rop);

    // Regions: in reference device coordinates when toReference is the identity, else
    // mapped through it.
    void fillRegion(const QPainterPath &region, const QTransform &toReference,
                    const BrushSpec &brush);
    void frameRegion(const QPainterPath &region, const QTransform &toReference,
                     const BrushSpec &brush, QSizeF width);
    void invertRegion(const QPainterPath &region, const QTransform &toReference);

    // The path bracket.
    void beginPath();
    void endPath() { m_pathOpen = false; }
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void widenPath();
    void selectClipPath(int mode);
    // Clipping rectangles, logical units.
    void intersectClipRect(const QRectF &box) { combineClipRect(box, gdi::RGN_AND); }
    void excludeClipRect(const QRectF &box) { combineClipRect(box, gdi::RGN_DIFF); }

private:
    bool inPath() const { return m_pathOpen; }
    QTransform logicalToPainter() const { return m_dc.transform() * m_base; }
    // Brings the painter's clip up to date with the device context; false when the clip
    // leaves nothing to draw.
    void syncClip();
    // The current pen for a painter drawing in logical units, or in reference pixels.
    QPen makePen(bool logicalSpace) const;
    QBrush makeBrush(const BrushSpec &desc, const QTransform &logicalToPainter) const;
    // Applies ROP2 to pen and brush; false when nothing should be drawn.
    bool applyRop2(QPen &pen, QBrush &brush);
    void drawShape(const QPainterPath &path, bool fill, bool stroke);
    void addToPath(const QPainterPath &logicalPath);
    void continuePath();
    QPainterPath arcPath(const QRectF &box, QPointF start, QPointF end, ArcKind kind,
                         QPointF *arcStart, QPointF *arcEnd) const;
    void setFill(QPainterPath &path) const;
    void combineClipRect(const QRectF &box, int mode);
    // Draws a line of text in its local space (origin at the reference point, x along the
    // baseline); positions place each character when given.
    void drawTextRun(const QString &string, const QList<qreal> &positions, const QTransform &local,
                     const QFont &font, QPointF origin, qreal width,
                     const std::optional<QRectF> &box, quint32 options);

    QPainter &m_painter;
    DeviceContext &m_dc;
    QTransform m_base;
    QRectF m_frame;
    qreal m_baseScale = 1;
    bool m_rasterOps = false;
    bool m_innerSaved = false;
    quint64 m_appliedClip = 0;
    bool m_clipEmpty = false;
    bool m_pathOpen = false;
    QPainterPath m_path;                          // reference device coordinates
    qint64 m_pixelBudget = 4 * kMaxBitmapPixels;  // for all bitmaps of one playback
};

}  // namespace pictavo::metafile
