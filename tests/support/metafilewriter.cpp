// SPDX-License-Identifier: MIT
#include "metafilewriter.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <utility>

#include "encoders.h"

namespace pictavo::testsupport {

namespace {
void putFloat(QByteArray &out, float f) {
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    put32(out, bits);
}
// EMF+ point data: a count, then float x, y pairs.
void putPointsF(QByteArray &out, const QPolygonF &points) {
    put32(out, quint32(points.size()));
    for (const QPointF &p : points) {
        putFloat(out, float(p.x()));
        putFloat(out, float(p.y()));
    }
}
quint32 colorRef(QColor c) {
    return quint32(c.red() | c.green() << 8 | c.blue() << 16);
}

// Size of the BITMAPINFO (header and colour table) at the start of a packed DIB.
int bitmapInfoSize(const QByteArray &dib) {
    if (dib.size() < 16) return dib.size();
    const quint32 header = qFromLittleEndian<quint32>(dib.constData());
    if (header == 12) {
        const int bits = qFromLittleEndian<quint16>(dib.constData() + 10);
        return 12 + (bits <= 8 ? 3 << bits : 0);
    }
    const int bits = qFromLittleEndian<quint16>(dib.constData() + 14);
    const quint32 compression = qFromLittleEndian<quint32>(dib.constData() + 16);
    const quint32 used = qFromLittleEndian<quint32>(dib.constData() + 32);
    int colours = used ? int(used) : (bits <= 8 ? 1 << bits : 0);
    int size = int(header) + colours * 4;
    if (header == 40 && compression == 3) size += 12;
    return std::min<int>(size, dib.size());
}

void padTo4(QByteArray &out) {
    while (out.size() % 4) out.append('\0');
}
}  // namespace

// ---- WMF ----

void WmfWriter::record(quint16 function, const QList<qint16> &params) {
    QByteArray bytes;
    for (qint16 p : params) put16(bytes, quint16(p));
    recordBytes(function, bytes);
}

void WmfWriter::recordBytes(quint16 function, const QByteArray &params) {
    QByteArray p = params;
    if (p.size() % 2) p.append('\0');
    const quint32 words = 3 + quint32(p.size() / 2);
    put32(m_records, words);
    put16(m_records, function);
    m_records.append(p);
    m_maxRecordWords = std::max(m_maxRecordWords, words);
}

QList<qint16> WmfWriter::ltrbReversed(const QRect &r) {
    return {qint16(r.top() + r.height()), qint16(r.left() + r.width()), qint16(r.top()),
            qint16(r.left())};
}

void WmfWriter::setBkColor(QColor colour) {
    QByteArray p;
    put32(p, colorRef(colour));
    recordBytes(0x0201, p);
}

void WmfWriter::setTextColor(QColor colour) {
    QByteArray p;
    put32(p, colorRef(colour));
    recordBytes(0x0209, p);
}

int WmfWriter::takeSlot() {
    const auto free = std::find(m_slots.begin(), m_slots.end(), false);
    if (free != m_slots.end()) {
        *free = true;
        return int(free - m_slots.begin());
    }
    m_slots.push_back(true);
    return int(m_slots.size()) - 1;
}

void WmfWriter::deleteObject(int slot) {
    record(0x01F0, {qint16(slot)});
    if (slot >= 0 && size_t(slot) < m_slots.size()) m_slots[size_t(slot)] = false;
}

int WmfWriter::createPen(int style, int width, QColor colour) {
    QByteArray p;
    put16(p, quint16(style));
    put16(p, quint16(width));
    put16(p, 0);
    put32(p, colorRef(colour));
    recordBytes(0x02FA, p);
    return takeSlot();
}

int WmfWriter::createBrush(int style, QColor colour, int hatch) {
    QByteArray p;
    put16(p, quint16(style));
    put32(p, colorRef(colour));
    put16(p, quint16(hatch));
    recordBytes(0x02FC, p);
    return takeSlot();
}

int WmfWriter::createFont(int height, const QByteArray &face, int weight, bool italic,
                          int escapement, int charSet) {
    QByteArray p;
    put16(p, quint16(height));
    put16(p, 0);
    put16(p, quint16(escapement));
    put16(p, quint16(escapement));
    put16(p, quint16(weight));
    p.append(char(italic ? 1 : 0)).append('\0').append('\0').append(char(charSet));
    p.append(QByteArray(4, '\0'));
    QByteArray name = face.left(31);
    name.append('\0');
    p.append(name);
    recordBytes(0x02FB, p);
    return takeSlot();
}

int WmfWriter::createRegion(const QRect &box) {
    const qint16 l = qint16(box.left()), t = qint16(box.top()),
                 r = qint16(box.left() + box.width()), b = qint16(box.top() + box.height());
    QByteArray p;
    put16(p, 0);        // next in chain
    put16(p, 6);        // object type
    put32(p, 0);        // object count
    put16(p, 22 + 10);  // region size
    put16(p, 1);        // scan count
    put16(p, 2);        // max scan
    for (qint16 v : {l, t, r, b}) put16(p, quint16(v));
    for (qint16 v : {qint16(2), t, b, l, r, qint16(2)}) put16(p, quint16(v));
    recordBytes(0x06FF, p);
    return takeSlot();
}

int WmfWriter::createDibPatternBrush(const QByteArray &dib) {
    QByteArray p;
    put16(p, 5);  // BS_DIBPATTERN
    put16(p, 0);  // DIB_RGB_COLORS
    p.append(dib);
    recordBytes(0x0142, p);
    return takeSlot();
}

void WmfWriter::roundRect(const QRect &r, QSize corner) {
    QList<qint16> params{qint16(corner.height()), qint16(corner.width())};
    params.append(ltrbReversed(r));
    record(0x061C, params);
}

void WmfWriter::arc(quint16 function, const QRect &box, QPoint start, QPoint end) {
    QList<qint16> params{qint16(end.y()), qint16(end.x()), qint16(start.y()), qint16(start.x())};
    params.append(ltrbReversed(box));
    record(function, params);
}

void WmfWriter::poly(quint16 function, const QPolygon &points) {
    QList<qint16> params{qint16(points.size())};
    for (const QPoint &p : points) params << qint16(p.x()) << qint16(p.y());
    record(function, params);
}

void WmfWriter::polyPolygon(const QList<QPolygon> &polygons) {
    QList<qint16> params{qint16(polygons.size())};
    for (const QPolygon &poly : polygons) params << qint16(poly.size());
    for (const QPolygon &poly : polygons)
        for (const QPoint &p : poly) params << qint16(p.x()) << qint16(p.y());
    record(0x0538, params);
}

void WmfWriter::setPixel(QPoint p, QColor colour) {
    QByteArray bytes;
    put32(bytes, colorRef(colour));
    put16(bytes, quint16(p.y()));
    put16(bytes, quint16(p.x()));
    recordBytes(0x041F, bytes);
}

void WmfWriter::patBlt(const QRect &r, quint32 rop) {
    QByteArray bytes;
    put32(bytes, rop);
    for (int v : {r.height(), r.width(), r.top(), r.left()}) put16(bytes, quint16(v));
    recordBytes(0x061D, bytes);
}

void WmfWriter::textOut(QPoint p, const QByteArray &text) {
    QByteArray bytes;
    put16(bytes, quint16(text.size()));
    bytes.append(text);
    if (bytes.size() % 2) bytes.append('\0');
    put16(bytes, quint16(p.y()));
    put16(bytes, quint16(p.x()));
    recordBytes(0x0521, bytes);
}

void WmfWriter::extTextOut(QPoint p, const QByteArray &text, int options, std::optional<QRect> box,
                           const QList<qint16> &dx) {
    QByteArray bytes;
    put16(bytes, quint16(p.y()));
    put16(bytes, quint16(p.x()));
    put16(bytes, quint16(text.size()));
    put16(bytes, quint16(options));
    if (box)
        for (int v :
             {box->left(), box->top(), box->left() + box->width(), box->top() + box->height()})
            put16(bytes, quint16(v));
    bytes.append(text);
    if (bytes.size() % 2) bytes.append('\0');
    for (qint16 d : dx) put16(bytes, quint16(d));
    recordBytes(0x0A32, bytes);
}

void WmfWriter::stretchDib(const QRect &dest, const QRect &source, const QByteArray &dib,
                           quint32 rop) {
    QByteArray bytes;
    put32(bytes, rop);
    put16(bytes, 0);  // DIB_RGB_COLORS
    for (int v : {source.height(), source.width(), source.top(), source.left(), dest.height(),
                  dest.width(), dest.top(), dest.left()})
        put16(bytes, quint16(v));
    bytes.append(dib);
    recordBytes(0x0F43, bytes);
}

void WmfWriter::blitNoSource(quint16 function, const QRect &dest, quint32 rop) {
    QByteArray bytes;
    put32(bytes, rop);
    if ((function & 0xFF) == 0x23 || (function & 0xFF) == 0x41)
        for (int v : {dest.height(), dest.width()}) put16(bytes, quint16(v));  // source size
    for (int v : {0, 0, 0, dest.height(), dest.width(), dest.top(), dest.left()})
        put16(bytes, quint16(v));  // source origin, the reserved word, destination
    recordBytes(function, bytes);
}

namespace {
// Rows of a 1-bit image, most significant bit first, padded to 16 bits (Bitmap16) or 32.
QByteArray monoRows(const QImage &mono, int align, bool bottomUp) {
    const int stride = (mono.width() + align - 1) / align * align / 8;
    QByteArray bits;
    for (int row = 0; row < mono.height(); ++row) {
        const int y = bottomUp ? mono.height() - 1 - row : row;
        QByteArray line(stride, '\0');
        for (int x = 0; x < mono.width(); ++x)
            if (qGray(mono.pixel(x, y)) > 127) line[x / 8] = char(line[x / 8] | 0x80 >> (x % 8));
        bits.append(line);
    }
    return bits;
}
}  // namespace

void WmfWriter::stretchBltBitmap16(const QRect &dest, const QRect &source, const QImage &mono,
                                   quint32 rop) {
    QByteArray bytes;
    put32(bytes, rop);
    for (int v : {source.height(), source.width(), source.top(), source.left(), dest.height(),
                  dest.width(), dest.top(), dest.left()})
        put16(bytes, quint16(v));
    const int widthBytes = (mono.width() + 15) / 16 * 2;
    for (int v : {0, mono.width(), mono.height(), widthBytes}) put16(bytes, quint16(v));
    bytes.append(char(1)).append(char(1));  // planes, bits per pixel
    bytes.append(monoRows(mono, 16, false));
    recordBytes(0x0B23, bytes);
}

int WmfWriter::createEmptyRegion(const QRect &box) {
    QByteArray p;
    put16(p, 0);   // next in chain
    put16(p, 6);   // object type
    put32(p, 0);   // object count
    put16(p, 22);  // region size
    put16(p, 0);   // scan count
    put16(p, 0);   // max scan
    for (int v : {box.left(), box.top(), box.left() + box.width(), box.top() + box.height()})
        put16(p, quint16(v));
    recordBytes(0x06FF, p);
    return takeSlot();
}

QByteArray WmfWriter::finish() const {
    QByteArray out;
    if (m_placeable) {
        QByteArray head;
        put32(head, 0x9AC6CDD7u);
        put16(head, 0);
        for (int v :
             {m_placeable->left(), m_placeable->top(), m_placeable->left() + m_placeable->width(),
              m_placeable->top() + m_placeable->height()})
            put16(head, quint16(v));
        put16(head, quint16(m_unitsPerInch));
        put32(head, 0);
        quint16 checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= qFromLittleEndian<quint16>(head.constData() + 2 * i);
        put16(head, checksum);
        out.append(head);
    }
    QByteArray body = m_records;
    put32(body, 3);  // EOF
    put16(body, 0);
    put16(out, 1);       // in memory
    put16(out, 9);       // header words
    put16(out, 0x0300);  // version
    put32(out, quint32(9 + body.size() / 2));
    put16(out, quint16(m_slots.size()));
    put32(out, m_maxRecordWords);
    put16(out, 0);
    out.append(body);
    return out;
}

// ---- EMF ----

EmfWriter::EmfWriter(QSize size)
    : m_frame(0, 0, qRound(size.width() * 2540.0 / 96) + 1,
              qRound(size.height() * 2540.0 / 96) + 1),
      m_bounds(QPoint(0, 0), size - QSize(1, 1)) {}

EmfWriter EmfWriter::withFrame(const QRect &frame) {
    EmfWriter writer(
        QSize(qRound(frame.width() * 96 / 2540.0), qRound(frame.height() * 96 / 2540.0)));
    writer.m_frame = frame;
    return writer;
}

void EmfWriter::recordBytes(quint32 type, const QByteArray &params) {
    QByteArray p = params;
    padTo4(p);
    put32(m_records, type);
    put32(m_records, quint32(8 + p.size()));
    m_records.append(p);
    ++m_count;
}

void EmfWriter::record(quint32 type, const QList<qint32> &params) {
    QByteArray bytes;
    for (qint32 v : params) put32(bytes, quint32(v));
    recordBytes(type, bytes);
}

void EmfWriter::setWorldTransform(const QTransform &t) {
    QByteArray p;
    for (qreal v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) putFloat(p, float(v));
    recordBytes(35, p);
}

void EmfWriter::modifyWorldTransform(const QTransform &t, int mode) {
    QByteArray p;
    for (qreal v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) putFloat(p, float(v));
    put32(p, quint32(mode));
    recordBytes(36, p);
}

void EmfWriter::setTextColor(QColor colour) {
    record(24, {qint32(colorRef(colour))});
}

void EmfWriter::setBkColor(QColor colour) {
    record(25, {qint32(colorRef(colour))});
}

void EmfWriter::createMonoBrush(quint32 index, const QImage &mono) {
    QByteArray info;
    for (quint32 v : {40u, quint32(mono.width()), quint32(mono.height())}) put32(info, v);
    put16(info, 1);
    put16(info, 1);
    for (int i = 0; i < 6; ++i) put32(info, 0);
    const QByteArray bits = monoRows(mono, 32, true);
    QByteArray p;
    for (qint32 v : {qint32(index), 0, 32, 40, 72, qint32(bits.size())}) put32(p, quint32(v));
    p.append(info).append(bits);
    recordBytes(93, p);
    m_maxHandle = std::max(m_maxHandle, index);
}

void EmfWriter::createPen(quint32 index, int style, int width, QColor colour) {
    record(38, {qint32(index), style, width, 0, qint32(colorRef(colour))});
    m_maxHandle = std::max(m_maxHandle, index);
}

void EmfWriter::extCreatePen(quint32 index, quint32 style, int width, QColor colour) {
    record(95,
           {qint32(index), 0, 0, 0, 0, qint32(style), width, 0, qint32(colorRef(colour)), 0, 0});
    m_maxHandle = std::max(m_maxHandle, index);
}

void EmfWriter::createBrush(quint32 index, int style, QColor colour, int hatch) {
    record(39, {qint32(index), style, qint32(colorRef(colour)), hatch});
    m_maxHandle = std::max(m_maxHandle, index);
}

void EmfWriter::createFont(quint32 index, int height, const QString &face, int weight,
                           int escapement, bool underline, int width) {
    QByteArray p;
    for (qint32 v : {qint32(index), height, width, escapement, escapement, weight})
        put32(p, quint32(v));
    p.append(QByteArray(8, '\0'));
    p[p.size() - 7] = char(underline);
    for (int i = 0; i < 32; ++i) put16(p, i < face.size() && i < 31 ? face[i].unicode() : 0);
    recordBytes(82, p);
    m_maxHandle = std::max(m_maxHandle, index);
}

void EmfWriter::createDibPatternBrush(quint32 index, const QByteArray &dib) {
    const int info = bitmapInfoSize(dib);
    QByteArray p;
    for (qint32 v : {qint32(index), 0, 32, info, 32 + info, qint32(dib.size() - info)})
        put32(p, quint32(v));
    p.append(dib);
    recordBytes(94, p);
    m_maxHandle = std::max(m_maxHandle, index);
}

void EmfWriter::arc(quint32 type, const QRect &box, QPoint start, QPoint end) {
    QList<qint32> params = ltrb(box);
    params << start.x() << start.y() << end.x() << end.y();
    record(type, params);
}

void EmfWriter::poly(quint32 type, const QPolygon &points, bool small) {
    QByteArray p;
    const QRect b = points.boundingRect();
    for (qint32 v : {b.left(), b.top(), b.right(), b.bottom(), qint32(points.size())})
        put32(p, quint32(v));
    for (const QPoint &pt : points) {
        if (small) {
            put16(p, quint16(pt.x()));
            put16(p, quint16(pt.y()));
        } else {
            put32(p, quint32(pt.x()));
            put32(p, quint32(pt.y()));
        }
    }
    recordBytes(type, p);
}

void EmfWriter::polyPolygon16(const QList<QPolygon> &polygons) {
    QByteArray p;
    qint32 total = 0;
    for (const QPolygon &poly : polygons) total += qint32(poly.size());
    for (qint32 v : {0, 0, 0, 0, qint32(polygons.size()), total}) put32(p, quint32(v));
    for (const QPolygon &poly : polygons) put32(p, quint32(poly.size()));
    for (const QPolygon &poly : polygons)
        for (const QPoint &pt : poly) {
            put16(p, quint16(pt.x()));
            put16(p, quint16(pt.y()));
        }
    recordBytes(91, p);
}

void EmfWriter::extSelectClipRgn(const QList<QRect> &rects, int mode) {
    QByteArray rgn;
    for (qint32 v : {32, 1, qint32(rects.size()), qint32(rects.size() * 16), 0, 0, 0, 0})
        put32(rgn, quint32(v));
    for (const QRect &r : rects)
        for (qint32 v : ltrb(r)) put32(rgn, quint32(v));
    QByteArray p;
    put32(p, quint32(rgn.size()));
    put32(p, quint32(mode));
    p.append(rgn);
    recordBytes(75, p);
}

void EmfWriter::extTextOutW(QPoint pos, const QString &text, const QList<qint32> &dx, int options) {
    QByteArray p;
    for (qint32 v : {0, 0, -1, -1, 1}) put32(p, quint32(v));  // bounds, graphics mode
    putFloat(p, 1);
    putFloat(p, 1);
    const qint32 stringAt = 76;
    QByteArray string;
    for (QChar ch : text) put16(string, ch.unicode());
    padTo4(string);
    const qint32 dxAt = dx.isEmpty() ? 0 : stringAt + qint32(string.size());
    for (qint32 v : {pos.x(), pos.y(), qint32(text.size()), stringAt, options, 0, 0, -1, -1, dxAt})
        put32(p, quint32(v));
    p.append(string);
    for (qint32 d : dx) put32(p, quint32(d));
    recordBytes(84, p);
}

void EmfWriter::stretchDiBits(const QRect &dest, const QRect &source, const QByteArray &dib,
                              quint32 rop) {
    const int info = bitmapInfoSize(dib);
    QByteArray p;
    for (qint32 v :
         {dest.left(), dest.top(), dest.right(), dest.bottom(), dest.left(), dest.top(),
          source.left(), source.top(), source.width(), source.height(), 80, info, 80 + info,
          qint32(dib.size() - info), 0, qint32(rop), dest.width(), dest.height()})
        put32(p, quint32(v));
    p.append(dib);
    recordBytes(81, p);
}

void EmfWriter::stretchDiBits(const QRect &dest, const QRect &source, const QByteArray &info,
                              const QByteArray &bits, quint32 usage) {
    const qint32 infoSize = qint32(info.size());
    QByteArray p;
    for (qint32 v :
         {dest.left(), dest.top(), dest.right(), dest.bottom(), dest.left(), dest.top(),
          source.left(), source.top(), source.width(), source.height(), 80, infoSize, 80 + infoSize,
          qint32(bits.size()), qint32(usage), 0x00CC0020, dest.width(), dest.height()})
        put32(p, quint32(v));
    p.append(info).append(bits);
    recordBytes(81, p);
}

void EmfWriter::stretchBlt(const QRect &dest, const QRect &source, const QTransform &xformSrc,
                           const QByteArray &dib) {
    const int info = bitmapInfoSize(dib);
    QByteArray p;
    for (qint32 v : {dest.left(), dest.top(), dest.right(), dest.bottom(), dest.left(), dest.top(),
                     dest.width(), dest.height(), qint32(0x00CC0020), source.left(), source.top()})
        put32(p, quint32(v));
    for (qreal v : {xformSrc.m11(), xformSrc.m12(), xformSrc.m21(), xformSrc.m22(), xformSrc.dx(),
                    xformSrc.dy()})
        putFloat(p, float(v));
    for (qint32 v :
         {0, 0, 108, info, 108 + info, qint32(dib.size() - info), source.width(), source.height()})
        put32(p, quint32(v));
    p.append(dib);
    recordBytes(77, p);
}

void EmfWriter::gradientFill(const QList<Vertex> &vertices, const QList<QList<quint32>> &shapes,
                             int mode) {
    QByteArray p;
    for (qint32 v : {0, 0, -1, -1, qint32(vertices.size()), qint32(shapes.size()), mode})
        put32(p, quint32(v));
    for (const Vertex &v : vertices) {
        put32(p, quint32(v.point.x()));
        put32(p, quint32(v.point.y()));
        for (int c : {v.colour.red(), v.colour.green(), v.colour.blue(), 0})
            put16(p, quint16(c << 8));
    }
    for (const QList<quint32> &shape : shapes)
        for (quint32 index : shape) put32(p, index);
    recordBytes(118, p);
}

void EmfWriter::createPalette(quint32 index, const QList<QColor> &colours) {
    QByteArray p;
    put32(p, index);
    put16(p, 0x0300);
    put16(p, quint16(colours.size()));
    for (const QColor &c : colours)
        p.append(char(c.red())).append(char(c.green())).append(char(c.blue())).append('\0');
    recordBytes(49, p);
    m_maxHandle = std::max(m_maxHandle, index);
}

void EmfWriter::comment(const QByteArray &data) {
    QByteArray p;
    put32(p, quint32(data.size()));
    p.append(data);
    recordBytes(70, p);
}

QByteArray EmfWriter::finish() const {
    QByteArray body = m_records;
    for (quint32 v : {14u, 20u, 0u, 16u, 20u}) put32(body, v);  // EOF
    QByteArray out;
    put32(out, 1);
    put32(out, 88);
    for (qint32 v : {m_bounds.left(), m_bounds.top(), m_bounds.right(), m_bounds.bottom(),
                     m_frame.left(), m_frame.top(), m_frame.left() + m_frame.width() - 1,
                     m_frame.top() + m_frame.height() - 1})
        put32(out, quint32(v));
    put32(out, 0x464D4520u);
    put32(out, 0x10000);
    put32(out, quint32(88 + body.size()));
    put32(out, m_count + 1);
    put16(out, quint16(m_maxHandle + 1));
    put16(out, 0);
    for (qint32 v : {0, 0, 0, 960, 960, 254, 254}) put32(out, quint32(v));
    out.append(body);
    return out;
}

// ---- EMF+ ----

namespace {
constexpr quint32 kPlusVersion = 0xDBC01002;

quint32 argb(QColor c) {
    return quint32(c.alpha()) << 24 | quint32(c.red()) << 16 | quint32(c.green()) << 8 |
           quint32(c.blue());
}
}  // namespace

void EmfPlusWriter::record(quint16 type, quint16 flags, const QByteArray &data) {
    if (type != 0x4008 || m_pieceSize <= 0 || data.size() <= m_pieceSize) {
        put(type, flags, data);
        return;
    }
    for (qsizetype at = 0; at < data.size(); at += m_pieceSize) {
        if (at + m_pieceSize >= data.size()) {
            put(type, flags, data.mid(at));
            break;
        }
        QByteArray piece;
        put32(piece, quint32(data.size()));
        piece.append(data.mid(at, m_pieceSize));
        put(type, quint16(flags | 0x8000), piece);
    }
}

void EmfPlusWriter::put(quint16 type, quint16 flags, const QByteArray &data) {
    QByteArray d = data;
    padTo4(d);
    put16(m_records, type);
    put16(m_records, flags);
    put32(m_records, quint32(12 + d.size()));
    put32(m_records, quint32(d.size()));
    m_records.append(d);
}

void EmfPlusWriter::floats(quint16 type, quint16 flags, const QList<qreal> &values) {
    QByteArray d;
    for (qreal v : values) putFloat(d, float(v));
    record(type, flags, d);
}

void EmfPlusWriter::header(bool dual) {
    QByteArray d;
    for (quint32 v : {kPlusVersion, 1u, 96u, 96u}) put32(d, v);
    record(0x4001, dual ? 1 : 0, d);
}

void EmfPlusWriter::solidBrush(int id, QColor colour) {
    QByteArray d;
    for (quint32 v : {kPlusVersion, 0u, argb(colour)}) put32(d, v);
    record(0x4008, quint16(1 << 8 | id), d);
}

void EmfPlusWriter::pen(int id, qreal width, QColor colour) {
    QByteArray d;
    for (quint32 v : {kPlusVersion, 0u, 0u, 0u}) put32(d, v);  // no optional data, world units
    putFloat(d, float(width));
    for (quint32 v : {kPlusVersion, 0u, argb(colour)}) put32(d, v);
    record(0x4008, quint16(2 << 8 | id), d);
}

void EmfPlusWriter::arrowPen(int id, qreal width, QColor colour, QSizeF arrow) {
    QByteArray d;
    for (quint32 v : {kPlusVersion, 0u, 0x1000u, 0u}) put32(d, v);  // a custom end cap
    putFloat(d, float(width));
    QByteArray cap;
    for (quint32 v : {kPlusVersion, 1u}) put32(cap, v);  // an adjustable arrow
    for (qreal v : {arrow.width(), arrow.height(), 0.0}) putFloat(cap, float(v));
    for (quint32 v : {1u, 0u, 0u, 0u}) put32(cap, v);  // filled; flat, flat, miter
    for (qreal v : {10.0, 1.0, 0.0, 0.0, 0.0, 0.0}) putFloat(cap, float(v));
    put32(d, quint32(cap.size()));
    d.append(cap);
    for (quint32 v : {kPlusVersion, 0u, argb(colour)}) put32(d, v);
    record(0x4008, quint16(2 << 8 | id), d);
}

QByteArray EmfPlusWriter::pathObject(const QPolygonF &polygon, bool closed) {
    QByteArray d;
    for (quint32 v : {kPlusVersion, quint32(polygon.size()), 0u}) put32(d, v);
    for (const QPointF &p : polygon) {
        putFloat(d, float(p.x()));
        putFloat(d, float(p.y()));
    }
    for (qsizetype i = 0; i < polygon.size(); ++i)
        d.append(char(i == 0 ? 0 : i + 1 == polygon.size() && closed ? 0x81 : 1));
    padTo4(d);
    return d;
}

void EmfPlusWriter::path(int id, const QPolygonF &polygon) {
    record(0x4008, quint16(3 << 8 | id), pathObject(polygon, true));
}

void EmfPlusWriter::customCapPen(int id, qreal width, QColor colour, const QPolygonF &capPath,
                                 bool filled, qreal inset) {
    QByteArray d;
    for (quint32 v : {kPlusVersion, 0u, 0x1000u, 0u}) put32(d, v);  // a custom end cap
    putFloat(d, float(width));
    QByteArray cap;
    for (quint32 v : {kPlusVersion, 0u, filled ? 1u : 2u, 0u}) put32(cap, v);  // paths, flat
    putFloat(cap, float(inset));
    for (quint32 v : {0u, 0u, 0u}) put32(cap, v);  // flat, flat, miter
    for (qreal v : {10.0, 1.0, 0.0, 0.0, 0.0, 0.0}) putFloat(cap, float(v));
    const QByteArray path = pathObject(capPath, filled);
    put32(cap, quint32(path.size()));
    cap.append(path);
    put32(d, quint32(cap.size()));
    d.append(cap);
    for (quint32 v : {kPlusVersion, 0u, argb(colour)}) put32(d, v);
    record(0x4008, quint16(2 << 8 | id), d);
}

void EmfPlusWriter::linearGradientBrush(int id, const QRectF &rect, QColor start, QColor end,
                                        const QList<QPair<qreal, QColor>> &presets,
                                        const QList<QPair<qreal, qreal>> &factors) {
    QByteArray d;
    const quint32 flags = !presets.isEmpty() ? 0x04u : !factors.isEmpty() ? 0x08u : 0u;
    for (quint32 v : {kPlusVersion, 4u, flags, 0u}) put32(d, v);  // tiled
    for (qreal v : {rect.x(), rect.y(), rect.width(), rect.height()}) putFloat(d, float(v));
    for (quint32 v : {argb(start), argb(end), 0u, 0u}) put32(d, v);
    if (!presets.isEmpty()) {
        put32(d, quint32(presets.size()));
        for (const auto &preset : presets) putFloat(d, float(preset.first));
        for (const auto &preset : presets) put32(d, argb(preset.second));
    } else if (!factors.isEmpty()) {
        put32(d, quint32(factors.size()));
        for (const auto &factor : factors) putFloat(d, float(factor.first));
        for (const auto &factor : factors) putFloat(d, float(factor.second));
    }
    record(0x4008, quint16(1 << 8 | id), d);
}

void EmfPlusWriter::font(int id, qreal emPixels, const QString &family) {
    QByteArray d;
    put32(d, kPlusVersion);
    putFloat(d, float(emPixels));
    for (quint32 v : {2u, 0u, 0u, quint32(family.size())}) put32(d, v);  // pixels, regular
    for (QChar ch : family) put16(d, ch.unicode());
    record(0x4008, quint16(6 << 8 | id), d);
}

void EmfPlusWriter::bitmap(int id, const QImage &image) {
    record(0x4008, quint16(5 << 8 | id), imageObject(image));
}

void EmfPlusWriter::compressedImage(int id, const QByteArray &file) {
    QByteArray d;
    // Image version, type bitmap; width, height, stride and pixel format unused; compressed.
    for (quint32 v : {kPlusVersion, 1u, 0u, 0u, 0u, 0u, 1u}) put32(d, v);
    d.append(file);
    record(0x4008, quint16(5 << 8 | id), d);
}

void EmfPlusWriter::rawBitmap(int id, QSize size, quint32 pixelFormat, int stride,
                              const QByteArray &pixels, const QList<QRgb> &palette) {
    QByteArray d;
    for (quint32 v : {kPlusVersion, 1u, quint32(size.width()), quint32(size.height()),
                      quint32(stride), pixelFormat, 0u})
        put32(d, v);
    if (pixelFormat & 0x00010000) {
        put32(d, 0);
        put32(d, quint32(palette.size()));
        for (QRgb c : palette) put32(d, c);
    }
    d.append(pixels);
    record(0x4008, quint16(5 << 8 | id), d);
}

void EmfPlusWriter::metafileImage(int id, int type, const QByteArray &metafile) {
    QByteArray d;
    for (quint32 v : {kPlusVersion, 2u, quint32(type), quint32(metafile.size())}) put32(d, v);
    d.append(metafile);
    record(0x4008, quint16(5 << 8 | id), d);
}

QByteArray EmfPlusWriter::imageObject(const QImage &image) {
    const QImage argbImage = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray d;
    for (quint32 v : {kPlusVersion, 1u, quint32(image.width()), quint32(image.height()),
                      quint32(image.width() * 4), 0x0026200Au, 0u})
        put32(d, v);
    for (int y = 0; y < argbImage.height(); ++y)
        for (int x = 0; x < argbImage.width(); ++x) put32(d, argbImage.pixel(x, y));
    return d;
}

void EmfPlusWriter::textureBrush(int id, const QImage &image, int wrapMode,
                                 const QTransform &transform) {
    QByteArray d;
    const bool transformed = !transform.isIdentity();
    for (quint32 v : {kPlusVersion, 2u, transformed ? 0x02u : 0u, quint32(wrapMode)}) put32(d, v);
    if (transformed)
        for (qreal v : {transform.m11(), transform.m12(), transform.m21(), transform.m22(),
                        transform.dx(), transform.dy()})
            putFloat(d, float(v));
    d.append(imageObject(image));
    record(0x4008, quint16(1 << 8 | id), d);
}

void EmfPlusWriter::pathGradientBrush(int id, QColor centre, QPointF centrePoint, QColor surround,
                                      const QPolygonF &boundary) {
    QByteArray d;
    for (quint32 v : {kPlusVersion, 3u, 0u, 4u, argb(centre)}) put32(d, v);  // clamped
    putFloat(d, float(centrePoint.x()));
    putFloat(d, float(centrePoint.y()));
    put32(d, 1);
    put32(d, argb(surround));
    putPointsF(d, boundary);
    record(0x4008, quint16(1 << 8 | id), d);
}

void EmfPlusWriter::fillRects(QColor colour, const QList<QRectF> &rects) {
    fillRects(argb(colour), 0x8000, rects);
}

void EmfPlusWriter::fillRectsWith(int brushId, const QList<QRectF> &rects) {
    fillRects(quint32(brushId), 0, rects);
}

void EmfPlusWriter::fillRects(quint32 brush, quint16 flags, const QList<QRectF> &rects) {
    QByteArray d;
    put32(d, brush);
    put32(d, quint32(rects.size()));
    for (const QRectF &r : rects)
        for (qreal v : {r.x(), r.y(), r.width(), r.height()}) putFloat(d, float(v));
    record(0x400A, flags, d);
}

void EmfPlusWriter::drawLines(int penId, const QPolygonF &points) {
    QByteArray d;
    putPointsF(d, points);
    record(0x400D, quint16(penId), d);
}

void EmfPlusWriter::drawCurve(int penId, const QPolygonF &points, qreal tension) {
    QByteArray d;
    putFloat(d, float(tension));
    put32(d, 0);                           // offset: from the first point
    put32(d, quint32(points.size() - 1));  // every segment
    putPointsF(d, points);
    record(0x4018, quint16(penId), d);
}

void EmfPlusWriter::fillClosedCurve(QColor colour, const QPolygonF &points, qreal tension) {
    QByteArray d;
    put32(d, argb(colour));
    putFloat(d, float(tension));
    putPointsF(d, points);
    record(0x4016, 0x8000, d);
}

void EmfPlusWriter::fillPath(int pathId, QColor colour) {
    QByteArray d;
    put32(d, argb(colour));
    record(0x4014, quint16(0x8000 | pathId), d);
}

void EmfPlusWriter::stringFormat(int id, quint32 flags, int align, int lineAlign) {
    QByteArray d;
    for (quint32 v : {kPlusVersion, flags, 0u, quint32(align), quint32(lineAlign)}) put32(d, v);
    for (int i = 0; i < 10; ++i) put32(d, 0);  // digits, tabs, margins, tracking, no ranges
    record(0x4008, quint16(7 << 8 | id), d);
}

void EmfPlusWriter::drawString(int fontId, QColor colour, const QString &text, const QRectF &layout,
                               int formatId) {
    QByteArray d;
    put32(d, argb(colour));
    put32(d, formatId < 0 ? 0xFFFFFFFFu : quint32(formatId));
    put32(d, quint32(text.size()));
    for (qreal v : {layout.x(), layout.y(), layout.width(), layout.height()}) putFloat(d, float(v));
    for (QChar ch : text) put16(d, ch.unicode());
    record(0x401C, quint16(0x8000 | fontId), d);
}

void EmfPlusWriter::drawImage(int imageId, const QRectF &source, const QRectF &dest) {
    QByteArray d;
    put32(d, 0xFFFFFFFFu);  // no image attributes
    put32(d, 2);            // source in pixels
    for (const QRectF &r : {source, dest})
        for (qreal v : {r.x(), r.y(), r.width(), r.height()}) putFloat(d, float(v));
    record(0x401A, quint16(imageId), d);
}

void EmfPlusWriter::drawImagePoints(int imageId, const QRectF &source, const QPolygonF &corners) {
    QByteArray d;
    put32(d, 0xFFFFFFFFu);  // no image attributes
    put32(d, 2);            // source in pixels
    for (qreal v : {source.x(), source.y(), source.width(), source.height()}) putFloat(d, float(v));
    putPointsF(d, corners);
    record(0x401B, quint16(imageId), d);
}

void EmfPlusWriter::save(quint32 index) {
    QByteArray d;
    put32(d, index);
    record(0x4025, 0, d);
}

void EmfPlusWriter::restore(quint32 index) {
    QByteArray d;
    put32(d, index);
    record(0x4026, 0, d);
}

QByteArray EmfPlusWriter::take() {
    return std::exchange(m_records, {});
}

// ---- samples ----

QByteArray pictureOfMetafile(QSize size, int type, const QByteArray &metafile,
                             const QRectF &source) {
    EmfWriter e(size);
    EmfPlusWriter plus;
    plus.header(false);
    plus.metafileImage(0, type, metafile);
    plus.drawImage(0, source, QRectF(QPointF(0, 0), QSizeF(size)));
    plus.endOfFile();
    e.emfPlus(plus.take());
    return e.finish();
}

QByteArray halvesEmf(QColor colour, int idleRecords) {
    constexpr quint32 NullPen = 0x80000008;
    EmfWriter e(QSize(100, 100));
    e.selectObject(NullPen);
    e.createBrush(1, 0, colour);
    e.selectObject(1);
    e.rectangle(QRect(0, 0, 50, 100));
    for (int i = 0; i < idleRecords; ++i) e.setBkMode(1);
    e.rectangle(QRect(50, 0, 50, 100));
    return e.finish();
}

QList<QPair<QString, QByteArray>> sampleMetafiles() {
    QList<QPair<QString, QByteArray>> samples;

    {  // Shapes: a placeable WMF at 1440 units per inch, 3 x 2 inches.
        WmfWriter w;
        w.setPlaceable(QRect(0, 0, 4320, 2880), 1440);
        w.setMapMode(8);
        w.setWindowOrg(QPoint(0, 0));
        w.setWindowExt(QSize(4320, 2880));
        const int pen = w.createPen(0, 30, QColor(20, 20, 80));
        w.selectObject(pen);
        const int sky = w.createBrush(0, QColor(200, 225, 255));
        w.selectObject(sky);
        w.rectangle(QRect(0, 0, 4320, 2880));
        const int sun = w.createBrush(0, QColor(255, 200, 0));
        w.selectObject(sun);
        w.ellipse(QRect(3200, 200, 800, 800));
        const int roof = w.createBrush(0, QColor(180, 40, 40));
        w.selectObject(roof);
        w.polygon(QPolygon({QPoint(600, 1300), QPoint(1500, 500), QPoint(2400, 1300)}));
        const int wall = w.createBrush(2, QColor(120, 80, 40), 4);
        w.setBkMode(2);
        w.setBkColor(QColor(240, 220, 180));
        w.selectObject(wall);
        w.rectangle(QRect(800, 1300, 1400, 1300));
        const int door = w.createBrush(0, QColor(90, 60, 30));
        w.selectObject(door);
        w.roundRect(QRect(1350, 1900, 300, 700), QSize(120, 120));
        const int grass = w.createBrush(0, QColor(60, 170, 60));
        w.selectObject(grass);
        w.arc(0x081A, QRect(2600, 1800, 1400, 1400), QPoint(4000, 2500), QPoint(2600, 2500));
        samples.append({QStringLiteral("shapes.wmf"), w.finish()});
    }
    {  // Text in several alignments, sizes and angles.
        EmfWriter e(QSize(320, 200));
        e.createBrush(1, 0, QColor(255, 255, 240));
        e.selectObject(1);
        e.rectangle(QRect(0, 0, 320, 200));
        e.setBkMode(1);
        e.createFont(2, -28, QStringLiteral("Liberation Serif"), 700);
        e.selectObject(2);
        e.setTextColor(QColor(30, 30, 120));
        e.setTextAlign(6);  // centred, top
        e.extTextOutW(QPoint(160, 12), QStringLiteral("Metafile text"));
        e.createFont(3, -16, QStringLiteral("Liberation Sans"));
        e.selectObject(3);
        e.setTextColor(QColor(0, 0, 0));
        e.setTextAlign(0);
        e.extTextOutW(QPoint(12, 70), QStringLiteral("Left aligned"));
        e.setTextAlign(2);
        e.extTextOutW(QPoint(308, 100), QStringLiteral("Right aligned"));
        e.createFont(4, -18, QStringLiteral("Liberation Mono"), 400, 300);
        e.selectObject(4);
        e.setTextColor(QColor(160, 30, 30));
        e.setTextAlign(24);  // baseline
        e.extTextOutW(QPoint(40, 185), QStringLiteral("At thirty degrees"));
        samples.append({QStringLiteral("text.emf"), e.finish()});
    }
    {  // A bitmap stretched into a frame.
        QImage image(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(x * 16, y * 16, 255 - x * 8));
        EmfWriter e(QSize(200, 160));
        e.stretchDiBits(QRect(20, 20, 160, 120), QRect(0, 0, 16, 16), encodeDib(image, 24));
        e.createPen(1, 0, 3, QColor(40, 40, 40));
        e.selectObject(1);
        e.selectObject(0x80000005);  // NULL_BRUSH
        e.rectangle(QRect(18, 18, 164, 124));
        samples.append({QStringLiteral("bitmap.emf"), e.finish()});
    }
    {  // Drawn in hundredths of a millimetre with y going up: 60 x 40 mm.
        EmfWriter e = EmfWriter::withFrame(QRect(0, 0, 6000, 4000));
        e.setMapMode(3);  // MM_HIMETRIC
        e.createPen(1, 0, 50, QColor(0, 90, 160));
        e.selectObject(1);
        e.createBrush(2, 2, QColor(0, 90, 160), 5);
        e.selectObject(2);
        e.ellipse(QRect(500, -3500, 5000, 3000));
        e.createPen(3, 0, 80, QColor(200, 60, 0));
        e.selectObject(3);
        e.moveTo(QPoint(500, -3800));
        e.lineTo(QPoint(5500, -200));
        samples.append({QStringLiteral("himetric.emf"), e.finish()});
    }
    return samples;
}

}  // namespace pictavo::testsupport
