// SPDX-License-Identifier: MIT
// The drawing half of the metafile player: turns GDI drawing calls, in logical units and
// under the device context's current state, into QPainter calls. Both the WMF and the EMF
// player draw through it; it knows nothing of records.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <optional>

#include "picture/metafile/budget.h"
#include "picture/metafile/dcstate.h"
#include "picture/metafile/recordreader.h"

namespace pictavo::metafile {

// One bitmap's pixels at most: ours, or less when the process limits what images may
// allocate, as it does for the pictures the raster decoders read.
qint64 bitmapPixelLimit();

// Whether a DIB's rows run bottom-up (the usual case), read from its header.
bool dibIsBottomUp(const QByteArray &info);

// A 1-bit image whose index 0 and 1 take colours later: rows of widthBytes bytes, most
// significant bit first, top-down unless bottomUp. Null when the rows do not fit in bits or
// the size is past the pattern limit.
QImage monochromeImage(int width, int height, qint64 widthBytes, bool bottomUp,
                       const QByteArray &bits);

// painter.strokePath(path, pen) in bounded time. Qt's rasteriser walks a stroke's whole
// outline, which a file's transform can make millions of pixels long (seconds for one
// record): a wide pen on a shape reaching far past the painter's device is outlined here and
// cut to the device before it is filled, which draws the same but for a few levels of
// antialiasing on its edges. The brush origin is taken to be the painter's default. The
// stroke is antialiased as the painter asks, unless its edges cross so many pixel cells that
// Qt's antialiasing would take long (a scribble of thousands of points): then it is not.
void strokeInView(QPainter &painter, const QPainterPath &path, const QPen &pen);
// painter.fillPath(path, brush), antialiased unless that would take Qt long, as above.
void fillInTime(QPainter &painter, const QPainterPath &path, const QBrush &brush);

class Canvas {
public:
    // base maps the reference device onto the painter; frame is the picture's extent in
    // reference device coordinates. The painter must already be clipped to the target.
    // A picture drawn inside another's playback (an EMF+ image of a metafile) gives the
    // outer canvas: its records, time and pixels are charged to the outer budget.
    Canvas(QPainter &painter, DeviceContext &dc, const QTransform &base, const QRectF &frame,
           Canvas *outer = nullptr);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    DeviceContext &dc() { return m_dc; }
    // For drawing that keeps its own state (EMF+): the painter, with the clip the device
    // context gives, and the map from the reference device onto it.
    QPainter &painter() {
        syncClip();
        return m_painter;
    }
    const QTransform &base() const { return m_base; }

    // The playback's work budget: the players charge each record to it.
    BudgetMeter &budget() { return m_outer ? m_outer->budget() : m_budget; }
    // How many pictures this one is drawn inside.
    int depth() const { return m_outer ? m_outer->depth() + 1 : 0; }
    // Decodes a DIB held in a record through the program's DIB decoder: a packed DIB in
    // info alone, or a BITMAPINFO and its bits, which EMF records store apart. Returns a
    // null image when the DIB is unsound, too large, or past the playback's pixel budget.
    QImage decodeBitmap(const QByteArray &info, const QByteArray &bits);
    // Decodes a PNG, JPEG or other file Qt reads, held in a record, under the same limits;
    // its header's size is charged before a pixel is decoded.
    QImage decodeImage(QByteArrayView file);
    // Charges a bitmap of this size to the playback before it is made: false when it is past
    // one bitmap's limit, what is left of the pixel budget, or the time left to decode it.
    bool chargeBitmap(qint64 width, qint64 height);
    // A monochrome image in the current text (0 bits) and background (1 bits) colours.
    QImage inDcColours(QImage mono) const;
    // A BITMAPINFO whose colour table holds 16-bit indices into the selected palette
    // (DIB_PAL_COLORS), rewritten with the colours; tableEnd receives where the indices
    // ended, so a packed DIB's bits can be found after them.
    QByteArray withPaletteColours(const QByteArray &info, qint64 *tableEnd = nullptr) const;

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
    // A triangle shaded between the colours of its corners.
    void gradientTriangle(const QPolygonF &corners, const QList<QColor> &colours);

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
    // A line of text laid out in its local space (origin at the reference point, x along
    // the baseline): the characters or glyph numbers, and where each goes when placed.
    struct TextRun {
        QString string;
        QList<quint32> glyphs;  // glyph numbers in raw, when the text gives them
        QRawFont raw;
        QFont font;
        QList<qreal> positions;
        qreal x0 = 0, baseline = 0, width = 0;
    };
    void drawTextRun(const TextRun &run, const QTransform &local, const std::optional<QRectF> &box,
                     quint32 options);
    static QPainterPath textPath(const TextRun &run);

    QPainter &m_painter;
    DeviceContext &m_dc;
    Canvas *m_outer;
    QTransform m_base;
    QRectF m_frame;
    qreal m_baseScale = 1;
    bool m_rasterOps = false;
    quint64 m_appliedClip = 0;
    bool m_clipEmpty = false;
    bool m_pathOpen = false;
    QPainterPath m_path;   // reference device coordinates
    qint64 m_pixelBudget;  // for all bitmaps of one playback
    BudgetMeter m_budget;
};

}  // namespace pictavo::metafile
