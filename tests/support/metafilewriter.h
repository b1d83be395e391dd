// SPDX-License-Identifier: MIT
// Small WMF and EMF writers for test fixtures, fuzz seeds and sample pictures: each call
// appends one record, finish() puts the header in front.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <optional>
#include <vector>

namespace pictavo::testsupport {

class WmfWriter {
public:
    WmfWriter() = default;
    // A placeable header with this bounding box (logical units) and resolution.
    void setPlaceable(const QRect &bounds, int unitsPerInch) {
        m_placeable = bounds;
        m_unitsPerInch = unitsPerInch;
    }

    // A record of the given 16-bit parameter words, or of raw parameter bytes (padded).
    void record(quint16 function, const QList<qint16> &params);
    void recordBytes(quint16 function, const QByteArray &params);

    void setMapMode(int mode) { record(0x0103, {qint16(mode)}); }
    void setWindowOrg(QPoint org) { record(0x020B, {qint16(org.y()), qint16(org.x())}); }
    void setWindowExt(QSize ext) { record(0x020C, {qint16(ext.height()), qint16(ext.width())}); }
    void setBkMode(int mode) { record(0x0102, {qint16(mode)}); }
    void setBkColor(QColor colour);
    void setTextColor(QColor colour);
    void setTextAlign(int align) { record(0x012E, {qint16(align)}); }
    void setPolyFillMode(int mode) { record(0x0106, {qint16(mode)}); }
    void setRop2(int rop) { record(0x0104, {qint16(rop)}); }
    void saveDc() { record(0x001E, {}); }
    void restoreDc(int which) { record(0x0127, {qint16(which)}); }

    // Object creation returns the slot the object lands in (lowest free slot).
    int createPen(int style, int width, QColor colour);
    int createBrush(int style, QColor colour, int hatch = 0);
    int createFont(int height, const QByteArray &face, int weight = 400, bool italic = false,
                   int escapement = 0, int charSet = 0);
    int createRegion(const QRect &box);  // a one-rectangle region
    int createDibPatternBrush(const QByteArray &dib);
    void selectObject(int slot) { record(0x012D, {qint16(slot)}); }
    void deleteObject(int slot);
    void selectClipRegion(int slot) { record(0x012C, {qint16(slot)}); }

    void moveTo(QPoint p) { record(0x0214, {qint16(p.y()), qint16(p.x())}); }
    void lineTo(QPoint p) { record(0x0213, {qint16(p.y()), qint16(p.x())}); }
    void rectangle(const QRect &r) { record(0x041B, ltrbReversed(r)); }
    void ellipse(const QRect &r) { record(0x0418, ltrbReversed(r)); }
    void roundRect(const QRect &r, QSize corner);
    void arc(quint16 function, const QRect &box, QPoint start, QPoint end);  // 0x0817/081A/0830
    void polygon(const QPolygon &points) { poly(0x0324, points); }
    void polyline(const QPolygon &points) { poly(0x0325, points); }
    void polyPolygon(const QList<QPolygon> &polygons);
    void setPixel(QPoint p, QColor colour);
    void patBlt(const QRect &r, quint32 rop);
    void textOut(QPoint p, const QByteArray &text);
    void extTextOut(QPoint p, const QByteArray &text, int options = 0,
                    std::optional<QRect> box = {}, const QList<qint16> &dx = {});
    void intersectClipRect(const QRect &r) { record(0x0416, ltrbReversed(r)); }
    void excludeClipRect(const QRect &r) { record(0x0415, ltrbReversed(r)); }
    // StretchDIBits with a packed DIB (from encodeDib); source in DIB pixels.
    void stretchDib(const QRect &dest, const QRect &source, const QByteArray &dib,
                    quint32 rop = 0x00CC0020);
    // BitBlt (0x0922, 0x0940) or StretchBlt (0x0B23, 0x0B41) with no source: the brush alone.
    void blitNoSource(quint16 function, const QRect &dest, quint32 rop);
    // StretchBlt with a monochrome device-dependent bitmap (set pixels: 1 bits).
    void stretchBltBitmap16(const QRect &dest, const QRect &source, const QImage &mono,
                            quint32 rop = 0x00CC0020);
    int createEmptyRegion(const QRect &box);  // bounding box only, no scans
    void setViewportOrg(QPoint org) { record(0x020D, {qint16(org.y()), qint16(org.x())}); }
    void setViewportExt(QSize ext) { record(0x020E, {qint16(ext.height()), qint16(ext.width())}); }
    void offsetViewportOrg(QPoint by) { record(0x0211, {qint16(by.y()), qint16(by.x())}); }

    QByteArray finish() const;
    int objectSlots() const { return int(m_slots.size()); }

private:
    static QList<qint16> ltrbReversed(const QRect &r);
    void poly(quint16 function, const QPolygon &points);
    int takeSlot();

    QByteArray m_records;
    std::optional<QRect> m_placeable;
    int m_unitsPerInch = 1440;
    quint32 m_maxRecordWords = 3;
    std::vector<bool> m_slots;
};

class EmfWriter {
public:
    // The picture covers size pixels of a 96-dpi reference device, from (0, 0).
    explicit EmfWriter(QSize size);
    // A frame given in 0.01 mm, on the same 96-dpi device.
    static EmfWriter withFrame(const QRect &frameHundredthsMm);

    void recordBytes(quint32 type, const QByteArray &params);  // padded to 4 bytes
    void record(quint32 type, const QList<qint32> &params);

    void setMapMode(int mode) { record(17, {mode}); }
    void setWindowOrg(QPoint p) { record(10, {p.x(), p.y()}); }
    void setWindowExt(QSize s) { record(9, {s.width(), s.height()}); }
    void setViewportOrg(QPoint p) { record(12, {p.x(), p.y()}); }
    void setViewportExt(QSize s) { record(11, {s.width(), s.height()}); }
    void setWorldTransform(const QTransform &t);
    void modifyWorldTransform(const QTransform &t, int mode);
    void setBkMode(int mode) { record(18, {mode}); }
    void setTextAlign(int align) { record(22, {align}); }
    void setTextColor(QColor colour);
    void setBkColor(QColor colour);
    void setPolyFillMode(int mode) { record(19, {mode}); }
    void setRop2(int rop) { record(20, {rop}); }
    void setArcDirection(int dir) { record(57, {dir}); }
    void saveDc() { record(33, QList<qint32>{}); }
    void restoreDc(int which) { record(34, {which}); }

    void createPen(quint32 index, int style, int width, QColor colour);
    void extCreatePen(quint32 index, quint32 style, int width, QColor colour);
    void createBrush(quint32 index, int style, QColor colour, int hatch = 0);
    void createFont(quint32 index, int height, const QString &face, int weight = 400,
                    int escapement = 0, bool underline = false, int width = 0);
    void createDibPatternBrush(quint32 index, const QByteArray &dib);
    // A 1-bit pattern with no colour table: set pixels are 1 bits.
    void createMonoBrush(quint32 index, const QImage &mono);
    void selectObject(quint32 index) { record(37, {qint32(index)}); }
    void deleteObject(quint32 index) { record(40, {qint32(index)}); }

    void moveTo(QPoint p) { record(27, {p.x(), p.y()}); }
    void lineTo(QPoint p) { record(54, {p.x(), p.y()}); }
    void rectangle(const QRect &r) { record(43, ltrb(r)); }
    void ellipse(const QRect &r) { record(42, ltrb(r)); }
    void arc(quint32 type, const QRect &box, QPoint start, QPoint end);  // 45 arc, 46 chord, 47 pie
    void polygon(const QPolygon &points) { poly(3, points, false); }
    void polyline(const QPolygon &points) { poly(4, points, false); }
    void polygon16(const QPolygon &points) { poly(86, points, true); }
    void polyline16(const QPolygon &points) { poly(87, points, true); }
    void polyBezier16(const QPolygon &points) { poly(85, points, true); }
    void polyPolygon16(const QList<QPolygon> &polygons);
    void beginPath() { record(59, QList<qint32>{}); }
    void endPath() { record(60, QList<qint32>{}); }
    void closeFigure() { record(61, QList<qint32>{}); }
    void fillPath() { record(62, {0, 0, 0, 0}); }
    void strokePath() { record(64, {0, 0, 0, 0}); }
    void strokeAndFillPath() { record(63, {0, 0, 0, 0}); }
    void selectClipPath(int mode) { record(67, {mode}); }
    void intersectClipRect(const QRect &r) { record(30, ltrb(r)); }
    void excludeClipRect(const QRect &r) { record(29, ltrb(r)); }
    void extSelectClipRgn(const QList<QRect> &rects, int mode);
    void extTextOutW(QPoint p, const QString &text, const QList<qint32> &dx = {}, int options = 0);
    void stretchDiBits(const QRect &dest, const QRect &source, const QByteArray &dib,
                       quint32 rop = 0x00CC0020);
    // The same from a BITMAPINFO and bits apart; usage 1 is DIB_PAL_COLORS.
    void stretchDiBits(const QRect &dest, const QRect &source, const QByteArray &info,
                       const QByteArray &bits, quint32 usage);
    // StretchBlt from a DIB whose source rectangle is in logical units mapped by xformSrc.
    void stretchBlt(const QRect &dest, const QRect &source, const QTransform &xformSrc,
                    const QByteArray &dib);
    struct Vertex {
        QPoint point;
        QColor colour;
    };
    // GradientFill: shapes are index pairs (rectangles, mode 0 or 1) or triples (mode 2).
    void gradientFill(const QList<Vertex> &vertices, const QList<QList<quint32>> &shapes, int mode);
    void createPalette(quint32 index, const QList<QColor> &colours);
    void selectPalette(quint32 index) { record(48, {qint32(index)}); }
    void comment(const QByteArray &data);
    // A comment holding EMF+ records (from EmfPlusWriter::take).
    void emfPlus(const QByteArray &records) { comment(QByteArray("EMF+") + records); }

    QByteArray finish() const;

private:
    static QList<qint32> ltrb(const QRect &r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    void poly(quint32 type, const QPolygon &points, bool small);

    QRect m_frame;   // 0.01 mm
    QRect m_bounds;  // pixels
    QByteArray m_records;
    quint32 m_count = 1;
    quint32 m_maxHandle = 0;
};

// EMF+ records, each call one record; take() hands them over for EmfWriter::emfPlus.
// Coordinates are floats in world units; colours are drawn with their alpha.
class EmfPlusWriter {
public:
    void record(quint16 type, quint16 flags, const QByteArray &data);
    // Objects larger than this many bytes are written in pieces, as GDI+ writes those past
    // its record size: each but the last marked continued and led by the whole size.
    void splitObjectsOver(int bytes) { m_pieceSize = bytes; }
    void header(bool dual = true);
    void endOfFile() { record(0x4002, 0, {}); }
    void getDc() { record(0x4004, 0, {}); }

    // Objects in slots 0..63.
    void solidBrush(int id, QColor colour);
    void pen(int id, qreal width, QColor colour);
    // A pen whose lines end in a filled arrow of this width and length, in pen widths.
    void arrowPen(int id, qreal width, QColor colour, QSizeF arrow);
    // A pen whose lines end in a custom cap of pen widths (y on past the end): the polygon
    // filled, or stroked as an open line, and the line stopped inset short of the end.
    void customCapPen(int id, qreal width, QColor colour, const QPolygonF &cap, bool filled,
                      qreal inset);
    // A linear gradient left to right across rect, with preset colours or blend factors
    // (position, factor of the way from start to end) when given.
    void linearGradientBrush(int id, const QRectF &rect, QColor start, QColor end,
                             const QList<QPair<qreal, QColor>> &presets = {},
                             const QList<QPair<qreal, qreal>> &factors = {});
    // A texture of the image, a pixel per world unit; wrap mode 0 tiles, 1-3 flip.
    void textureBrush(int id, const QImage &image, int wrapMode,
                      const QTransform &transform = QTransform());
    // A path gradient inside the boundary, from the centre point's colour out to surround.
    void pathGradientBrush(int id, QColor centre, QPointF centrePoint, QColor surround,
                           const QPolygonF &boundary);
    // A string format: flags (0x1000 no wrapping), alignment along and across lines.
    void stringFormat(int id, quint32 flags, int align, int lineAlign);
    void path(int id, const QPolygonF &polygon);  // one closed figure
    void font(int id, qreal emPixels, const QString &family);
    void bitmap(int id, const QImage &image);  // 32-bit ARGB pixel data
    // An image object holding a compressed file (PNG, JPEG...) as it is.
    void compressedImage(int id, const QByteArray &file);
    // Raw pixels in an EMF+ pixel format: rows of stride bytes from the top, after the
    // palette the indexed formats carry.
    void rawBitmap(int id, QSize size, quint32 pixelFormat, int stride, const QByteArray &pixels,
                   const QList<QRgb> &palette = {});
    // An image object holding a metafile: 1 WMF, 2 placeable WMF, 3 EMF, 4 EMF+ only, 5 dual.
    void metafileImage(int id, int type, const QByteArray &metafile);

    void fillRects(QColor colour, const QList<QRectF> &rects);
    void fillRectsWith(int brushId, const QList<QRectF> &rects);
    void drawLines(int penId, const QPolygonF &points);
    // Cardinal splines through the points: open, drawn with a pen, or closed and filled.
    void drawCurve(int penId, const QPolygonF &points, qreal tension);
    void fillClosedCurve(QColor colour, const QPolygonF &points, qreal tension);
    void fillPath(int pathId, QColor colour);
    // Without a format (-1) the string is laid out with the default one.
    void drawString(int fontId, QColor colour, const QString &text, const QRectF &layout,
                    int formatId = -1);
    void drawImage(int imageId, const QRectF &source, const QRectF &dest);
    // The source placed on a parallelogram: its top left, top right and bottom left corners.
    void drawImagePoints(int imageId, const QRectF &source, const QPolygonF &corners);
    void translate(qreal dx, qreal dy) { floats(0x402D, 0, {dx, dy}); }
    void setClipRect(const QRectF &rect, int combineMode) {
        floats(0x4032, quint16(combineMode << 8),
               {rect.x(), rect.y(), rect.width(), rect.height()});
    }
    void save(quint32 index);
    void restore(quint32 index);

    QByteArray take();

private:
    void put(quint16 type, quint16 flags, const QByteArray &data);  // one record as it is
    void floats(quint16 type, quint16 flags, const QList<qreal> &values);
    void fillRects(quint32 brush, quint16 flags, const QList<QRectF> &rects);
    static QByteArray imageObject(const QImage &image);
    static QByteArray pathObject(const QPolygonF &polygon, bool closed);
    QByteArray m_records;
    int m_pieceSize = 0;
};

// A 100 x 100 EMF filled in the colour on the left, then the given number of records that
// draw nothing, then filled on the right: a playback cut short shows the left half alone.
QByteArray halvesEmf(QColor colour, int idleRecords);

// A size-unit EMF+ only picture that draws the metafile over all of it through an image
// object of the given metafile type (as EmfPlusWriter::metafileImage takes it), its
// source the rectangle given; applied again, pictures nest.
QByteArray pictureOfMetafile(QSize size, int type, const QByteArray &metafile,
                             const QRectF &source);

// Sample pictures for the program's samples folder: (file name, bytes).
QList<QPair<QString, QByteArray>> sampleMetafiles();

}  // namespace pictavo::testsupport
