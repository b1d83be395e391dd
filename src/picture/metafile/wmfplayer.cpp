// SPDX-License-Identifier: MIT
#include <QRegion>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

#include "picture/metafile/budget.h"
#include "picture/metafile/canvas.h"
#include "picture/metafile/objecttable.h"
#include "picture/metafile/players.h"

namespace pictavo::metafile {

namespace {
// Plays the 16-bit records of a WMF onto a QPainter, and works out the frame to play them in.
// wmfFrame picks the source window, scanning the drawing coordinates if the header and window
// records give none; playWmf maps that window onto the target and sets up a DeviceContext and
// Canvas. WmfPlayer then walks the records in file order, since each one acts on what earlier ones
// left behind: the drawing state in the DeviceContext, shared with the Canvas, and the numbered
// objects in its ObjectTable. Small readers turn record bytes into pens, brushes, fonts, regions
// and images, and decodeAnsi turns text bytes into a string.
enum WmfFunction : quint16 {
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SELECTPALETTE = 0x0234,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_CREATEBITMAPINDIRECT = 0x02FD,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEBITMAP = 0x06FE,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};

// Character set bytes of a font, which decodeAnsi maps to code pages. A value not listed here is
// read as windows-1252.
enum CharSet : quint8 {
    SYMBOL_CHARSET = 2,
    MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128,
    HANGUL_CHARSET = 129,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
};

constexpr int kParams = 6;  // parameters start after the size and function fields

// A WMF record's parameters are 16-bit words, mostly in reverse order of the call's
// arguments.
struct Params {
    // Held by reference, so a Params must not outlive the record it was made from.
    const Record &r;
    // Counts words from the first parameter: has(4) asks for words 0 to 3, which are bytes 6 to 13
    // of the record. The play methods ask before reading, and skip a record that is too short.
    bool has(int words) const { return r.has(kParams, qint64(words) * 2); }
    qint16 s(int i) const { return r.s16(kParams + 2 * i); }
    quint16 u(int i) const { return r.u16(kParams + 2 * i); }
    // The index is still in 16-bit words, so u32(0) takes words 0 and 1 and the next parameter is
    // word 2.
    quint32 u32(int i) const { return r.u32(kParams + 2 * i); }
};

// Corners are kept as given. If right is less than left the rectangle has a negative width, as
// nothing is normalised here.
QRectF ltrb(qreal left, qreal top, qreal right, qreal bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Points stored as (x, y) pairs of signed 16-bit values.
QPolygonF points16(const Record &r, qint64 offset, qint64 count) {
    // The result stays empty when the record cannot hold all count points, so a caller gets the
    // full list or nothing, not a cut one.
    QPolygonF points;
    if (!r.hasArray(offset, count, 4)) return points;
    points.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        points.append(QPointF(r.s16(offset + 4 * i), r.s16(offset + 4 * i + 2)));
    return points;
}

// Scans become rectangles that are united into one region. The region is returned with a path of
// the same area, because clipping uses the region while filling, framing and inverting use the
// path. A negative scan count runs no loop and gives an empty region.
RegionSpec regionFromRecord(const Record &r) {
    // Region object: header, bounding box, then scans of (left, right) pairs.
    const qint64 scanCount = r.s16(kParams + 10);
    QList<QRegion> rects;
    qint64 at = kParams + 22;
    // Six bytes are the fixed start of a scan: its value count, top and bottom. A record that ends
    // early keeps the scans read so far.
    for (qint64 scan = 0; scan < scanCount && r.has(at, 6); ++scan) {
        const qint64 count = r.u16(at);
        const int top = r.s16(at + 2), bottom = r.s16(at + 4);
        // The count is of single values, two to a span, so an odd one means the scan cannot be
        // paired up. Reading stops there, because the position of the next scan depends on this
        // count.
        if (count % 2 || !r.hasArray(at + 6, count, 2)) break;
        // Once the limit is reached no more rectangles are added, which bounds the work of uniting
        // them.
        for (qint64 i = 0; i + 1 < count && rects.size() < kMaxRegionRects; i += 2) {
            const int left = r.s16(at + 6 + 2 * i), right = r.s16(at + 8 + 2 * i);
            // QRect built from two points includes both corners, while the file's right and bottom
            // lie just outside. A span from 10 to 20 must end at 19 to be 10 wide.
            if (right > left && bottom > top)
                rects.append(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
        }
        // Steps over the fixed start, the values and the count repeated after them. A scan with
        // two values takes 6 + 4 + 2 = 12 bytes.
        at += 6 + 2 * count + 2;
    }
    QRegion region = unite(std::move(rects));  // scans may overlap in bad files
    // A region written with no scans stands for its bounding box.
    if (scanCount == 0) {
        const int left = r.s16(kParams + 14), top = r.s16(kParams + 16),
                  right = r.s16(kParams + 18), bottom = r.s16(kParams + 20);
        if (right > left && bottom > top)
            region = QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
    QPainterPath path;
    path.addRegion(region);
    return {region, path};
}

// A monochrome Bitmap16 (the device-dependent bitmaps of old files and pattern brushes).
// Writers put 10 to 32 bytes of header before the bits, so the bits are taken from the end.
QImage bitmap16(const Record &r, qint64 at) {
    // The first two bytes at the offset are passed over; width, height and bytes per row follow as
    // words, then planes and bits per pixel as single bytes, 10 bytes in all.
    const int width = r.s16(at + 2), height = r.s16(at + 4), widthBytes = r.s16(at + 6);
    const int planes = r.u8(at + 8), bits = r.u8(at + 9);
    // Only one plane of one bit is read. Positive row and height values also keep the size
    // computed below above zero. A null image tells the callers there is nothing to draw.
    if (planes != 1 || bits != 1 || widthBytes <= 0 || height <= 0) return {};
    const qint64 size = qint64(widthBytes) * height;
    const qint64 bitsAt = r.size() - size;
    // The bits must not overlap the 10 header bytes. With 2 bytes a row and 8 rows the bits take
    // 16 bytes, so a bitmap at offset 6 needs a record of at least 32 bytes.
    if (bitsAt < at + 10) return {};
    return monochromeImage(width, height, widthBytes, false, r.bytes(bitsAt, size));
}

// A pen too short to read still takes its slot.
PenSpec penIndirect(const Record &r) {
    const Params p{r};
    PenSpec pen;
    if (!p.has(5)) return pen;
    pen.style = p.u(0);
    // The width is stored as a point; its x is used, and the word after it is passed over. That is
    // why the colour starts at word 3, byte 6 of the parameters.
    pen.width = std::abs(p.s(1));
    // In GDI a pen of width zero is drawn one device pixel wide at whatever scale, so it is marked
    // here rather than scaled away to nothing.
    pen.cosmetic = pen.width == 0;
    pen.colour = colorRef(r.u32(kParams + 6));
    return pen;
}

BrushSpec brushIndirect(const Record &r) {
    const Params p{r};
    BrushSpec brush;
    if (p.has(4)) {
        brush.style = p.u(0);
        brush.colour = colorRef(r.u32(kParams + 2));
        brush.hatch = p.u(3);
    }
    // This record gives no bitmap to a BS_PATTERN brush, so that style falls back to a solid brush
    // in the colour already read, as do styles above the known range. The test also runs on the
    // default brush of a short record.
    if (brush.style == gdi::BS_PATTERN || brush.style > gdi::BS_DIBPATTERNPT)
        brush.style = gdi::BS_SOLID;
    return brush;
}

FontSpec fontIndirect(const Record &r) {
    const Params p{r};
    FontSpec font;
    // Nine words are the fixed part up to the face name, which also keeps the name's length below
    // from going negative. A shorter record gives a default font, so the slot is still filled.
    if (!p.has(9)) return font;
    font.height = p.s(0);
    font.width = p.s(1);
    font.escapement = p.s(2);
    // Word 3 is passed over. From byte 10 the fields are single bytes, so they are read by byte
    // offset and not through Params.
    font.weight = p.s(4);
    font.italic = r.u8(kParams + 10);
    font.underline = r.u8(kParams + 11);
    font.strikeOut = r.u8(kParams + 12);
    font.charSet = r.u8(kParams + 13);
    font.pitchAndFamily = r.u8(kParams + 17);
    // The name takes up to 32 bytes but writers may cut the record after it, so the length is
    // limited by what is left. The text ends at the first zero byte, or at the end of the field if
    // there is none.
    const QByteArray face = r.bytes(kParams + 18, std::min<qint64>(32, r.size() - kParams - 18));
    font.face =
        QString::fromLatin1(face.left(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0')));
    return font;
}

// A pattern that cannot be read paints grey.
BrushSpec patternOrGrey(BrushSpec brush) {
    // The style has to change along with the colour, since a pattern style would leave the brush
    // depending on the null image.
    if (brush.pattern.isNull()) brush.style = gdi::BS_SOLID, brush.colour = Qt::gray;
    return brush;
}

BrushSpec patternBrush(const Record &r) {
    BrushSpec brush;
    brush.style = gdi::BS_PATTERN;
    brush.pattern = bitmap16(r, kParams);
    brush.monochrome = true;
    return patternOrGrey(brush);
}

// Keeps references to the bytes, layout and canvas, so all three must outlive the player. m_dc is
// the canvas's own device context: what a state record changes here is what the canvas draws with
// next.
class WmfPlayer {
public:
    WmfPlayer(const QByteArray &bytes, const WmfLayout &layout, Canvas &canvas)
        : m_bytes(bytes),
          m_layout(layout),
          m_canvas(canvas),
          m_dc(canvas.dc()),
          m_objects(ObjectTable::Kind::Wmf, layout.objectCount) {}

    void play() {
        RecordCursor cursor(RecordCursor::Kind::Wmf, m_bytes, m_layout.recordsBegin,
                            m_layout.recordsEnd);
        // The budget is charged after a record has been read, once for each. Playback ends at the
        // last record or when the budget refuses, and what was drawn by then stays.
        Record record;
        while (cursor.next(record) && m_canvas.budget().charge()) playRecord(record);
    }

private:
    void playRecord(const Record &r);
    bool playStateRecord(const Record &r);
    bool playMappingRecord(const Record &r);
    bool playObjectRecord(const Record &r);
    bool playRegionRecord(const Record &r);
    bool playShapeRecord(const Record &r);
    bool playTextRecord(const Record &r);
    bool playBitmapRecord(const Record &r);
    // Each creation record must come through here, even when its content could not be read. Later
    // records name objects by number, and numbers are given out as objects are created, so a
    // skipped one would shift those that follow.
    void create(GdiObject object) { m_objects.create(std::move(object)); }
    void select(quint16 index);
    // Gives null when there is no such region, which the callers test before drawing.
    const RegionSpec *region(quint16 index) const { return m_objects.find<RegionSpec>(index); }
    const BrushSpec *brush(quint16 index) const { return m_objects.find<BrushSpec>(index); }
    void text(const Record &r, QPointF at, qint64 offset, qint64 count, quint32 options,
              std::optional<QRectF> box, bool withAdvances);
    void bitmap(const Record &r, const QRectF &dest, QRectF source, quint32 rop, qint64 dibAt,
                bool bottomUpSource, quint16 usage = 0);
    QByteArray packedDib(const Record &r, qint64 at, quint16 usage) const;
    BrushSpec dibPatternBrush(const Record &r) const;
    void blit(const Record &r);

    const QByteArray &m_bytes;
    const WmfLayout &m_layout;
    Canvas &m_canvas;
    DeviceContext &m_dc;
    ObjectTable m_objects;
};

// The object's type decides which part of the state it replaces. At most one test matches; a
// palette matches none, as it has a select record of its own. An unknown number leaves the state
// as it was.
void WmfPlayer::select(quint16 index) {
    const GdiObject *object = m_objects.find(index);
    if (!object) return;
    DcState &s = m_dc.state();
    if (const auto *pen = std::get_if<PenSpec>(object)) s.pen = *pen;
    if (const auto *b = std::get_if<BrushSpec>(object)) s.brush = *b;
    if (const auto *font = std::get_if<FontSpec>(object)) s.font = *font;
    // Selecting a region replaces the clip, as in GDI, instead of storing a current region. It is
    // placed with the transform in force at this moment.
    if (const auto *rgn = std::get_if<RegionSpec>(object))
        m_dc.combineClip(m_dc.clipRegion(rgn->region, m_dc.transform()), gdi::RGN_COPY);
}

// Draws count bytes of text starting at offset. The bytes are decoded with the character set of
// the font now in the state, so the font must have been selected first.
void WmfPlayer::text(const Record &r, QPointF at, qint64 offset, qint64 count, quint32 options,
                     std::optional<QRectF> box, bool withAdvances) {
    if (count <= 0 || count > kMaxTextLength || !r.has(offset, count)) return;
    const QString string = decodeAnsi(r.bytes(offset, count), m_dc.state().font.charSet);
    QList<qreal> advances;
    // Advances start on an even byte after the string: 5 characters take 6 bytes and 4 take 4.
    const qint64 dxAt = offset + ((count + 1) & ~qint64(1));
    if (withAdvances && r.hasArray(dxAt, count, 2)) {
        // Advances are per byte; multi-byte code pages give fewer characters than bytes.
        if (string.size() == count) {
            advances.reserve(count);
            for (qint64 i = 0; i < count; ++i) advances.append(r.s16(dxAt + 2 * i));
        }
    }
    m_canvas.text(at, string, advances, options, box);
}

// A packed DIB from the record; one with palette indices gets the colours.
QByteArray WmfPlayer::packedDib(const Record &r, qint64 at, quint16 usage) const {
    const QByteArray dib = r.bytes(at, r.size() - at);
    if (usage != gdi::DIB_PAL_COLORS) return dib;
    // Stays 0 if the colours could not be put in, and the DIB is then used as it came. Otherwise
    // it marks where the old colour table ended: the new header and table are joined to the bits
    // from there on.
    qint64 tableEnd = 0;
    const QByteArray info = m_canvas.withPaletteColours(dib, &tableEnd);
    return tableEnd > 0 ? info + dib.mid(tableEnd) : dib;
}

BrushSpec WmfPlayer::dibPatternBrush(const Record &r) const {
    const Params p{r};
    BrushSpec brush;
    brush.style = gdi::BS_DIBPATTERN;
    // Word 0 is the style, which is not read, and word 1 says how the colour table is used; the
    // DIB starts at word 2. A record without both words leaves the pattern null, so the brush
    // turns grey.
    if (p.has(2)) brush.pattern = m_canvas.decodeBitmap(packedDib(r, kParams + 4, p.u(1)), {});
    return patternOrGrey(brush);
}

void WmfPlayer::bitmap(const Record &r, const QRectF &dest, QRectF source, quint32 rop,
                       qint64 dibAt, bool bottomUpSource, quint16 usage) {
    const QByteArray dib = packedDib(r, dibAt, usage);
    const QImage image = m_canvas.decodeBitmap(dib, {});
    if (image.isNull()) return;
    // For these records the source is measured from the bottom row of a bottom-up DIB, while the
    // decoded image counts from the top. In an image 100 high, a source at 10 and 20 high moves to
    // 100 - 10 - 20 = 70. A top-down DIB needs no change.
    if (bottomUpSource && dibIsBottomUp(dib))
        source.moveTop(image.height() - source.top() - source.height());
    m_canvas.image(dest, image, source, rop);
}

// Handles four record types that differ in whether they carry a source size, a bitmap and which
// kind of bitmap. In each, d is the word where the destination starts, stored as height, width, y,
// x.
void WmfPlayer::blit(const Record &r) {
    const Params p{r};
    const bool stretch = r.type() == META_STRETCHBLT || r.type() == META_DIBSTRETCHBLT;
    // Parameters after the raster operation: the source size when stretching, the source
    // origin, then the destination.
    const int sourceSize = stretch ? 2 : 0;
    // A function number's high byte counts its parameters when it has a source bitmap.
    if (r.size() == qint64((r.type() >> 8) + 3) * 2) {
        // No source: a reserved word follows the source origin.
        const int d = 2 + sourceSize + 3;
        if (p.has(d + 4))
            m_canvas.patBlt(QRectF(p.s(d + 3), p.s(d + 2), p.s(d + 1), p.s(d)), p.u32(0));
        return;
    }
    // Without the reserved word d is 4, or 6 when stretching. The bitmap follows the destination's
    // four words, so it starts at word 8 or 10.
    const int d = 2 + sourceSize + 2;
    if (!p.has(d + 4)) return;
    const QRectF dest(p.s(d + 3), p.s(d + 2), p.s(d + 1), p.s(d));
    // Only the stretching records store a source size, as height then width. The others copy at
    // the same size, so the destination's is used.
    const QSizeF sourceExtent = stretch ? QSizeF(p.s(3), p.s(2)) : dest.size();
    const QRectF source(QPointF(p.s(d - 1), p.s(d - 2)), sourceExtent);
    const qint64 bitmapAt = kParams + 2 * qint64(d + 4);
    // These two types hold an old monochrome bitmap, not a DIB. It has no colours of its own and
    // gets them from the device context before it is drawn.
    if (r.type() == META_BITBLT || r.type() == META_STRETCHBLT) {
        const QImage image = bitmap16(r, bitmapAt);
        if (!image.isNull()) m_canvas.image(dest, m_canvas.inDcColours(image), source, p.u32(0));
        return;
    }
    // The source origin is used as stored here, without the bottom-up flip that META_STRETCHDIB
    // and META_SETDIBTODEV need.
    bitmap(r, dest, source, p.u32(0), bitmapAt, false);
}

// Saved states, modes and colours.
bool WmfPlayer::playStateRecord(const Record &r) {
    const Params p{r};
    DcState &s = m_dc.state();
    switch (r.type()) {
        case META_SAVEDC:
            m_dc.save();
            break;
        case META_RESTOREDC:
            // Read as signed: GDI takes a negative number as steps back from the current state and
            // a positive one as a particular saved state.
            if (p.has(1)) m_dc.restore(p.s(0));
            break;
        case META_SETBKMODE:
            if (p.has(1)) s.backgroundMode = p.u(0);
            break;
        case META_SETMAPMODE:
            // The player owns the viewport; the file's window is mapped onto the frame in
            // any mode, keeping the aspect only when asked to.
            if (p.has(1))
                m_dc.setMapMode(p.u(0) == gdi::MM_ISOTROPIC ? gdi::MM_ISOTROPIC
                                                            : gdi::MM_ANISOTROPIC);
            break;
        case META_SETROP2:
            if (p.has(1)) s.rop2 = p.u(0);
            break;
        case META_SETPOLYFILLMODE:
            if (p.has(1)) s.polyFillMode = p.u(0);
            break;
        case META_SETTEXTALIGN:
            if (p.has(1)) s.textAlign = p.u(0);
            break;
        case META_SETBKCOLOR:
            if (p.has(2)) s.backgroundColour = colorRef(p.u32(0));
            break;
        case META_SETTEXTCOLOR:
            if (p.has(2)) s.textColour = colorRef(p.u32(0));
            break;
        default:
            return false;
    }
    return true;
}

// The window and viewport.
bool WmfPlayer::playMappingRecord(const Record &r) {
    const Params p{r};
    DcState &s = m_dc.state();
    switch (r.type()) {
        case META_SETWINDOWORG:
            if (p.has(2)) m_dc.setWindowOrg(QPointF(p.s(1), p.s(0)));
            break;
        case META_SETWINDOWEXT:
            if (p.has(2)) m_dc.setWindowExt(QSizeF(p.s(1), p.s(0)));
            break;
        case META_OFFSETWINDOWORG:
            if (p.has(2)) m_dc.setWindowOrg(s.mapping.windowOrg + QPointF(p.s(1), p.s(0)));
            break;
        case META_SETVIEWPORTORG:
            if (p.has(2)) m_dc.setViewportOrg(QPointF(p.s(1), p.s(0)));
            break;
        case META_SETVIEWPORTEXT:
            if (p.has(2)) m_dc.setViewportExt(QSizeF(p.s(1), p.s(0)));
            break;
        case META_OFFSETVIEWPORTORG:
            if (p.has(2)) m_dc.setViewportOrg(s.mapping.viewportOrg + QPointF(p.s(1), p.s(0)));
            break;
        case META_SCALEWINDOWEXT:
        case META_SCALEVIEWPORTEXT:
            // The words are y divisor, y multiplier, x divisor, x multiplier. A zero divisor
            // leaves the extent alone. A width of 1000 with multiplier 1 and divisor 2 becomes
            // 500; the arithmetic is in floating point, so nothing is cut off between the steps.
            if (p.has(4) && p.s(0) != 0 && p.s(2) != 0) {
                const bool window = r.type() == META_SCALEWINDOWEXT;
                const QSizeF ext = window ? s.mapping.windowExt : s.mapping.viewportExt;
                const QSizeF scaled(ext.width() * p.s(3) / p.s(2), ext.height() * p.s(1) / p.s(0));
                window ? m_dc.setWindowExt(scaled) : m_dc.setViewportExt(scaled);
            }
            break;
        default:
            return false;
    }
    return true;
}

// Creating, selecting and deleting objects.
bool WmfPlayer::playObjectRecord(const Record &r) {
    const Params p{r};
    DcState &s = m_dc.state();
    switch (r.type()) {
        case META_CREATEPENINDIRECT:
            create(penIndirect(r));
            break;
        case META_CREATEBRUSHINDIRECT:
            create(brushIndirect(r));
            break;
        case META_CREATEFONTINDIRECT:
            create(fontIndirect(r));
            break;
        case META_DIBCREATEPATTERNBRUSH:
            create(dibPatternBrush(r));
            break;
        case META_CREATEPATTERNBRUSH:
            create(patternBrush(r));
            break;
        case META_CREATEREGION:
            create(regionFromRecord(r));
            break;
        case META_CREATEPALETTE:
            // Start, entry count, then red, green, blue and flags.
            create(readPalette(r, kParams + 4, Params{r}.u(1)));
            break;
        case META_SELECTPALETTE:
            if (p.has(1))
                if (const auto *palette = m_objects.find<PaletteSpec>(p.u(0)))
                    s.palette = palette->colours;
            break;
        case META_CREATEBITMAPINDIRECT:
        case META_CREATEBITMAP:
            create(PaletteSpec{});  // never drawn from, but it takes a slot
            break;
        case META_SELECTOBJECT:
            if (p.has(1)) select(p.u(0));
            break;
        case META_DELETEOBJECT:
            // Removing an object frees its number for a later creation record, so deletions must
            // be played in order too.
            if (p.has(1)) m_objects.remove(p.u(0));
            break;
        default:
            return false;
    }
    return true;
}

// Clipping, and drawing with regions.
bool WmfPlayer::playRegionRecord(const Record &r) {
    const Params p{r};
    DcState &s = m_dc.state();
    switch (r.type()) {
        case META_SELECTCLIPREGION:
            if (p.has(1)) {
                // A number with no region behind it removes the clip altogether instead of leaving
                // the old one.
                if (const RegionSpec *rgn = region(p.u(0)))
                    m_dc.combineClip(m_dc.clipRegion(rgn->region, m_dc.transform()), gdi::RGN_COPY);
                else
                    m_dc.resetClip();
            }
            break;
        case META_OFFSETCLIPRGN:
            if (p.has(2)) {
                const QTransform t = m_dc.transform();
                // An offset is a distance, so the transform's translation must drop out. With a
                // scale of 2 and a shift of 50, an offset of 10 gives 70 - 50 = 20.
                m_dc.offsetClip(t.map(QPointF(p.s(1), p.s(0))) - t.map(QPointF(0, 0)));
            }
            break;
        case META_EXCLUDECLIPRECT:
            // Rectangles in this group and in the shapes are stored bottom, right, top, left, so
            // they are read from the highest word down.
            if (p.has(4)) m_canvas.excludeClipRect(ltrb(p.s(3), p.s(2), p.s(1), p.s(0)));
            break;
        case META_INTERSECTCLIPRECT:
            if (p.has(4)) m_canvas.intersectClipRect(ltrb(p.s(3), p.s(2), p.s(1), p.s(0)));
            break;
        case META_FILLREGION:
            if (p.has(2)) {
                const RegionSpec *rgn = region(p.u(0));
                const BrushSpec *b = brush(p.u(1));
                // Both objects must exist. The brush is named by the record and the current one is
                // left alone, unlike META_PAINTREGION, which uses the brush in the state.
                if (rgn && b) m_canvas.fillRegion(rgn->path, m_dc.transform(), *b);
            }
            break;
        case META_PAINTREGION:
            if (p.has(1))
                if (const RegionSpec *rgn = region(p.u(0)))
                    m_canvas.fillRegion(rgn->path, m_dc.transform(), s.brush);
            break;
        case META_FRAMEREGION:
            if (p.has(4)) {
                const RegionSpec *rgn = region(p.u(0));
                const BrushSpec *b = brush(p.u(1));
                // The frame's thickness is stored as height then width, in words 2 and 3.
                if (rgn && b)
                    m_canvas.frameRegion(rgn->path, m_dc.transform(), *b, QSizeF(p.s(3), p.s(2)));
            }
            break;
        case META_INVERTREGION:
            if (p.has(1))
                if (const RegionSpec *rgn = region(p.u(0)))
                    m_canvas.invertRegion(rgn->path, m_dc.transform());
            break;
        default:
            return false;
    }
    return true;
}

// Lines and shapes.
bool WmfPlayer::playShapeRecord(const Record &r) {
    const Params p{r};
    switch (r.type()) {
        case META_MOVETO:
            if (p.has(2)) m_canvas.moveTo(QPointF(p.s(1), p.s(0)));
            break;
        case META_LINETO:
            if (p.has(2)) m_canvas.lineTo(QPointF(p.s(1), p.s(0)));
            break;
        case META_RECTANGLE:
            if (p.has(4)) m_canvas.rectangle(ltrb(p.s(3), p.s(2), p.s(1), p.s(0)));
            break;
        case META_ELLIPSE:
            if (p.has(4)) m_canvas.ellipse(ltrb(p.s(3), p.s(2), p.s(1), p.s(0)));
            break;
        case META_ROUNDRECT:
            // Words 0 and 1 are the height and width of the corner ellipse; the rectangle comes
            // after them.
            if (p.has(6))
                m_canvas.roundRect(ltrb(p.s(5), p.s(4), p.s(3), p.s(2)), QSizeF(p.s(1), p.s(0)));
            break;
        case META_ARC:
        case META_PIE:
        case META_CHORD:
            // The end point comes first, then the start point, then the rectangle that bounds the
            // whole ellipse.
            if (p.has(8)) {
                const auto kind = r.type() == META_ARC   ? Canvas::ArcKind::Arc
                                  : r.type() == META_PIE ? Canvas::ArcKind::Pie
                                                         : Canvas::ArcKind::Chord;
                m_canvas.arc(ltrb(p.s(7), p.s(6), p.s(5), p.s(4)), QPointF(p.s(3), p.s(2)),
                             QPointF(p.s(1), p.s(0)), kind);
            }
            break;
        case META_POLYGON:
        case META_POLYLINE:
            if (p.has(1)) {
                // The count comes before the points, and each point is x then y, unlike the
                // reversed parameters elsewhere.
                const QPolygonF points = points16(r, kParams + 2, p.u(0));
                if (r.type() == META_POLYGON)
                    m_canvas.polygon(points);
                else
                    m_canvas.polyline(points);
            }
            break;
        case META_POLYPOLYGON:
            if (p.has(1)) {
                const qint64 polys = p.u(0);
                if (!r.hasArray(kParams + 2, polys, 2)) break;
                // The points of all polygons follow the list of counts. With counts 3 and 4 the
                // list ends at byte 12; the first polygon takes bytes 12 to 23 and the second 24
                // to 39.
                qint64 at = kParams + 2 + 2 * polys;
                QList<QPolygonF> polygons;
                for (qint64 i = 0; i < polys; ++i) {
                    const qint64 count = r.u16(kParams + 2 + 2 * i);
                    // Leaving here drops the whole record, including the polygons already read,
                    // since they are drawn in one call only after the loop.
                    if (!r.hasArray(at, count, 4))
                        return true;  // counts beyond the record: unsound
                    polygons.append(points16(r, at, count));
                    at += 4 * count;
                }
                m_canvas.polyPolygon(polygons);
            }
            break;
        case META_SETPIXEL:
            if (p.has(4)) m_canvas.setPixel(QPointF(p.s(3), p.s(2)), colorRef(p.u32(0)));
            break;
        case META_PATBLT:
            if (p.has(6)) m_canvas.patBlt(QRectF(p.s(5), p.s(4), p.s(3), p.s(2)), p.u32(0));
            break;
        default:
            return false;
    }
    return true;
}

// Text.
bool WmfPlayer::playTextRecord(const Record &r) {
    const Params p{r};
    switch (r.type()) {
        case META_TEXTOUT:
            if (p.has(1)) {
                const qint64 count = p.u(0);
                // The position follows the string, which is padded to an even length. For 5
                // characters it is at 6 + 2 + 6 = 14, y first and then x.
                const qint64 after = kParams + 2 + ((count + 1) & ~qint64(1));
                if (!r.has(after, 4)) break;
                text(r, QPointF(r.s16(after + 2), r.s16(after)), kParams + 2, count, 0, {}, false);
            }
            break;
        case META_EXTTEXTOUT:
            if (p.has(4)) {
                const qint64 count = p.u(2);
                const quint16 options = p.u(3);
                qint64 at = kParams + 8;
                std::optional<QRectF> box;
                // The box is in the record only if one of these options is set. It must fit
                // together with the string; otherwise the bytes are taken as text and no box is
                // passed. Its words run left, top, right, bottom, not reversed.
                if (options & (Canvas::kEtoOpaque | Canvas::kEtoClipped) && r.has(at, 8 + count)) {
                    box = ltrb(r.s16(at), r.s16(at + 2), r.s16(at + 4), r.s16(at + 6));
                    at += 8;
                }
                text(r, QPointF(p.s(1), p.s(0)), at, count, options, box, true);
            }
            break;
        default:
            return false;
    }
    return true;
}

// Bitmaps and pattern blits.
bool WmfPlayer::playBitmapRecord(const Record &r) {
    const Params p{r};
    switch (r.type()) {
        case META_DIBBITBLT:
        case META_DIBSTRETCHBLT:
        case META_BITBLT:
        case META_STRETCHBLT:
            blit(r);
            break;
        case META_STRETCHDIB:
            // Words 0 and 1 are the operation and word 2 the colour usage. Source size and origin
            // fill words 3 to 6, the destination words 7 to 10, and the DIB starts at word 11, 22
            // bytes in.
            if (p.has(11))
                bitmap(r, QRectF(p.s(10), p.s(9), p.s(8), p.s(7)),
                       QRectF(p.s(6), p.s(5), p.s(4), p.s(3)), p.u32(0), kParams + 22, true,
                       p.u(2));
            break;
        case META_SETDIBTODEV:
            // This record has no scaling and no raster operation, so one width and height serve
            // both rectangles and the pixels are simply copied.
            if (p.has(9))
                bitmap(r, QRectF(p.s(8), p.s(7), p.s(6), p.s(5)),
                       QRectF(p.s(4), p.s(3), p.s(6), p.s(5)), gdi::SRCCOPY, kParams + 18, true,
                       p.u(0));
            break;
        default:
            return false;
    }
    return true;
}

// Each function number is handled in just one of these methods, so their order does not affect the
// result. A new record type should be added to one family only.
void WmfPlayer::playRecord(const Record &r) {
    // Records we do not know, and those that do not draw, are left.
    playByFamily(*this, r, &WmfPlayer::playStateRecord, &WmfPlayer::playMappingRecord,
                 &WmfPlayer::playObjectRecord, &WmfPlayer::playRegionRecord,
                 &WmfPlayer::playShapeRecord, &WmfPlayer::playTextRecord,
                 &WmfPlayer::playBitmapRecord);
}

// Bounds of the coordinates a WMF draws at, for files that never set their window.
QRectF drawingBounds(const QByteArray &bytes, const WmfLayout &layout) {
    RecordCursor cursor(RecordCursor::Kind::Wmf, bytes, layout.recordsBegin, layout.recordsEnd);
    Record r;
    qreal left = 0, top = 0, right = 0, bottom = 0;
    qreal fontHeight = 12;
    bool any = false;
    const auto add = [&](qreal x, qreal y) {
        // The first point replaces the starting zeros; otherwise the origin would be part of the
        // bounds of a drawing far away from it. Since both ends are compared, opposite corners may
        // come in either order.
        left = any ? std::min(left, x) : x;
        right = any ? std::max(right, x) : x;
        top = any ? std::min(top, y) : y;
        bottom = any ? std::max(bottom, y) : y;
        any = true;
    };
    while (cursor.next(r)) {
        const Params p{r};
        switch (r.type()) {
            case META_MOVETO:
            case META_LINETO:
                if (p.has(2)) add(p.s(1), p.s(0));
                break;
            case META_RECTANGLE:
            case META_ELLIPSE:
                if (p.has(4)) add(p.s(3), p.s(2)), add(p.s(1), p.s(0));
                break;
            case META_ROUNDRECT:
                if (p.has(6)) add(p.s(5), p.s(4)), add(p.s(3), p.s(2));
                break;
            case META_ARC:
            case META_PIE:
            case META_CHORD:
                if (p.has(8)) add(p.s(7), p.s(6)), add(p.s(5), p.s(4));
                break;
            case META_POLYGON:
            case META_POLYLINE:
                if (p.has(1))
                    for (const QPointF &pt : points16(r, kParams + 2, p.u(0))) add(pt.x(), pt.y());
                break;
            case META_STRETCHDIB:
                // The destination is stored as a size, so the far corner is added up first. A
                // negative size works as well, as the corner then lies on the other side.
                if (p.has(11)) add(p.s(10), p.s(9)), add(p.s(10) + p.s(8), p.s(9) + p.s(7));
                break;
            case META_CREATEFONTINDIRECT:
                // Selection is not followed here, so the height is that of the font created last.
                // A height may be negative in GDI, and zero asks for a default, hence the absolute
                // value and the 12.
                if (p.has(1)) fontHeight = std::abs(p.s(0)) > 0 ? std::abs(p.s(0)) : 12;
                break;
            case META_TEXTOUT:
            case META_EXTTEXTOUT: {
                // The reference point, and about as far as the characters reach from it.
                const qint64 count = r.type() == META_TEXTOUT ? p.u(0) : p.u(2);
                qreal x = 0, y = 0;
                if (r.type() == META_TEXTOUT) {
                    const qint64 after = kParams + 2 + ((count + 1) & ~qint64(1));
                    if (!r.has(after, 4)) break;
                    x = r.s16(after + 2);
                    y = r.s16(after);
                } else if (p.has(4)) {
                    x = p.s(1);
                    y = p.s(0);
                } else {
                    break;
                }
                add(x, y);
                // A rough estimate without measuring: 10 characters at height 20 reach 10 * 20 *
                // 0.55 = 110 to the right and 24 down.
                add(x + std::min<qint64>(count, kMaxTextLength) * fontHeight * 0.55,
                    y + fontHeight * 1.2);
                break;
            }
            default:
                break;
        }
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}
}  // namespace

// Picks a decoder by character set. Multi-byte sets such as Shift_JIS can give fewer characters
// than bytes, which WmfPlayer::text checks before using advances.
QString decodeAnsi(const QByteArray &bytes, quint8 charSet) {
    const char *codePage = nullptr;
    switch (charSet) {
        case MAC_CHARSET:
            codePage = "macintosh";
            break;
        case SHIFTJIS_CHARSET:
            codePage = "Shift_JIS";
            break;
        case HANGUL_CHARSET:
            codePage = "windows-949";
            break;
        case GB2312_CHARSET:
            codePage = "GBK";
            break;
        case CHINESEBIG5_CHARSET:
            codePage = "Big5";
            break;
        case GREEK_CHARSET:
            codePage = "windows-1253";
            break;
        case TURKISH_CHARSET:
            codePage = "windows-1254";
            break;
        case VIETNAMESE_CHARSET:
            codePage = "windows-1258";
            break;
        case HEBREW_CHARSET:
            codePage = "windows-1255";
            break;
        case ARABIC_CHARSET:
            codePage = "windows-1256";
            break;
        case BALTIC_CHARSET:
            codePage = "windows-1257";
            break;
        case RUSSIAN_CHARSET:
            codePage = "windows-1251";
            break;
        case THAI_CHARSET:
            codePage = "windows-874";
            break;
        case EASTEUROPE_CHARSET:
            codePage = "windows-1250";
            break;
        case SYMBOL_CHARSET:
            return QString::fromLatin1(bytes);  // symbol fonts: bytes are glyph codes
        default:
            codePage = "windows-1252";
            break;
    }
    QStringDecoder decoder(codePage);
    // Which code pages exist depends on how Qt was built, so a name may be unknown. What follows
    // then serves for whichever set was asked for, one character a byte.
    if (decoder.isValid()) return decoder.decode(bytes);
    // Without ICU, Latin-1 with the Windows additions in 0x80..0x9F.
    static const char16_t high[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 b = quint8(bytes[i]);
        // Only 0x80 to 0x9F go through the table: 0x80 becomes 0x20AC and 0x93 becomes 0x201C.
        // Other bytes keep their value.
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text;
}

// Tries the most explicit source first: the placeable header's bounds, the file's window, the
// scanned drawing bounds, then a fixed square.
WmfFrame wmfFrame(const QByteArray &bytes, const WmfLayout &layout) {
    if (layout.placeable && layout.bounds.width() > 0 && layout.bounds.height() > 0)
        return {QPointF(layout.bounds.topLeft()), QSizeF(layout.bounds.size())};
    // Only zero is refused. A negative extent is a valid window with a flipped axis, and its sign
    // is passed on to playWmf.
    if (layout.windowExt && layout.windowExt->width() != 0 && layout.windowExt->height() != 0)
        return {QPointF(layout.windowOrg.value_or(QPoint())), QSizeF(*layout.windowExt)};
    const QRectF bounds = drawingBounds(bytes, layout);
    // Bounds under one unit either way, such as those of a single line straight across, are too
    // thin to scale from.
    if (bounds.width() >= 1 && bounds.height() >= 1) return {bounds.topLeft(), bounds.size()};
    return {QPointF(0, 0), QSizeF(1000, 1000)};
}

void playWmf(const QByteArray &bytes, const WmfLayout &layout, const WmfFrame &frame,
             QPainter &painter, const QRectF &target, Canvas *outer) {
    // The size is made positive here while the window extent keeps its sign. For a window of 1000
    // by -500 the reference is 1000 by 500, and the opposite signs turn the y axis over.
    const QRectF reference(0, 0, std::abs(frame.windowExt.width()),
                           std::abs(frame.windowExt.height()));
    // Also keeps the divisions below from dividing by zero.
    if (reference.isEmpty() || target.isEmpty()) return;
    const qreal sx = target.width() / reference.width(), sy = target.height() / reference.height();
    // The caller's own transform stays under ours.
    const QTransform base =
        QTransform(sx, 0, 0, sy, target.left(), target.top()) * painter.worldTransform();
    // The player stands where an application would: its viewport is the frame, and the
    // window starts as the frame's window until the file sets its own.
    DeviceContext dc(QSizeF(96 / 25.4, 96 / 25.4));
    // GDI heeds window and viewport extents only in the isotropic and anisotropic modes, so the
    // mode is set ahead of them.
    dc.setMapMode(gdi::MM_ANISOTROPIC);
    dc.setWindowOrg(frame.windowOrg);
    dc.setWindowExt(frame.windowExt);
    dc.setViewportOrg(QPointF(0, 0));
    dc.setViewportExt(reference.size());
    // The canvas works on this dc, and the player takes it back from the canvas, so the mapping
    // set above is where the first record starts.
    Canvas canvas(painter, dc, base, reference, outer);
    WmfPlayer(bytes, layout, canvas).play();
}

}  // namespace pictavo::metafile
