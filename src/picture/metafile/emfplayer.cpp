// SPDX-License-Identifier: MIT
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "picture/metafile/budget.h"
#include "picture/metafile/canvas.h"
#include "picture/metafile/emfplusplayer.h"
#include "picture/metafile/objecttable.h"
#include "picture/metafile/players.h"

namespace pictavo::metafile {

namespace {
// Plays the records of an enhanced metafile onto a Canvas. emfFrame runs first, at load, and
// settles the picture's extent, its resolution and whether the plain records are to be used;
// playEmf takes that result, builds the base transform and runs one EmfPlayer over the records.
// The player offers comments to the EMF+ player first, then passes what is left to methods grouped
// by record family. These check a record's length, read its fields by offset and call the canvas
// or change the device context they share with it. Records that are too short are skipped and
// playback goes on.
enum EmfType : quint32 {
    // A name without a number takes the next value, so inserting or removing one shifts those
    // after it, up to the next explicit number. EMR_POLYGON is 3 and EMR_ABORTPATH comes out at
    // 68.
    EMR_POLYBEZIER = 2,
    EMR_POLYGON,
    EMR_POLYLINE,
    EMR_POLYBEZIERTO,
    EMR_POLYLINETO,
    EMR_POLYPOLYLINE,
    EMR_POLYPOLYGON,
    EMR_SETWINDOWEXTEX,
    EMR_SETWINDOWORGEX,
    EMR_SETVIEWPORTEXTEX,
    EMR_SETVIEWPORTORGEX,
    EMR_SETBRUSHORGEX,
    EMR_EOF,
    EMR_SETPIXELV,
    EMR_SETMAPPERFLAGS,
    EMR_SETMAPMODE,
    EMR_SETBKMODE,
    EMR_SETPOLYFILLMODE,
    EMR_SETROP2,
    EMR_SETSTRETCHBLTMODE,
    EMR_SETTEXTALIGN,
    EMR_SETCOLORADJUSTMENT,
    EMR_SETTEXTCOLOR,
    EMR_SETBKCOLOR,
    EMR_OFFSETCLIPRGN,
    EMR_MOVETOEX,
    EMR_SETMETARGN,
    EMR_EXCLUDECLIPRECT,
    EMR_INTERSECTCLIPRECT,
    EMR_SCALEVIEWPORTEXTEX,
    EMR_SCALEWINDOWEXTEX,
    EMR_SAVEDC,
    EMR_RESTOREDC,
    EMR_SETWORLDTRANSFORM,
    EMR_MODIFYWORLDTRANSFORM,
    EMR_SELECTOBJECT,
    EMR_CREATEPEN,
    EMR_CREATEBRUSHINDIRECT,
    EMR_DELETEOBJECT,
    EMR_ANGLEARC,
    EMR_ELLIPSE,
    EMR_RECTANGLE,
    EMR_ROUNDRECT,
    EMR_ARC,
    EMR_CHORD,
    EMR_PIE,
    EMR_SELECTPALETTE,
    EMR_CREATEPALETTE,
    EMR_SETPALETTEENTRIES,
    EMR_RESIZEPALETTE,
    EMR_REALIZEPALETTE,
    EMR_EXTFLOODFILL,
    EMR_LINETO,
    EMR_ARCTO,
    EMR_POLYDRAW,
    EMR_SETARCDIRECTION,
    EMR_SETMITERLIMIT,
    EMR_BEGINPATH,
    EMR_ENDPATH,
    EMR_CLOSEFIGURE,
    EMR_FILLPATH,
    EMR_STROKEANDFILLPATH,
    EMR_STROKEPATH,
    EMR_FLATTENPATH,
    EMR_WIDENPATH,
    EMR_SELECTCLIPPATH,
    EMR_ABORTPATH,
    // The explicit number skips the unused 69; the names after it count on from 71 to 95.
    EMR_COMMENT = 70,
    EMR_FILLRGN,
    EMR_FRAMERGN,
    EMR_INVERTRGN,
    EMR_PAINTRGN,
    EMR_EXTSELECTCLIPRGN,
    EMR_BITBLT,
    EMR_STRETCHBLT,
    EMR_MASKBLT,
    EMR_PLGBLT,
    EMR_SETDIBITSTODEVICE,
    EMR_STRETCHDIBITS,
    EMR_EXTCREATEFONTINDIRECTW,
    EMR_EXTTEXTOUTA,
    EMR_EXTTEXTOUTW,
    EMR_POLYBEZIER16,
    EMR_POLYGON16,
    EMR_POLYLINE16,
    EMR_POLYBEZIERTO16,
    EMR_POLYLINETO16,
    EMR_POLYPOLYLINE16,
    EMR_POLYPOLYGON16,
    EMR_POLYDRAW16,
    EMR_CREATEMONOBRUSH,
    EMR_CREATEDIBPATTERNBRUSHPT,
    EMR_EXTCREATEPEN,
    EMR_ALPHABLEND = 114,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
};

// ModifyWorldTransform's modes; SetWorldTransform acts as MWT_SET.
enum WorldTransformMode : quint32 {
    MWT_IDENTITY = 1,
    MWT_LEFTMULTIPLY,
    MWT_RIGHTMULTIPLY,
    MWT_SET,
};
enum GradientFillMode : quint32 {
    GRADIENT_FILL_RECT_H = 0,
    GRADIENT_FILL_RECT_V,
    GRADIENT_FILL_TRIANGLE,
};
constexpr quint32 AC_SRC_ALPHA = 0x01;  // AlphaBlend: the source has alpha of its own

// Offsets throughout are from the start of the record, so the first parameter is read at 8.
constexpr qint64 kParams = 8;  // parameters start after the type and size fields
// Bounds the list that polyPoly reserves before it has read a single polygon.
constexpr qint64 kMaxPolygons = 1'000'000;

// Whether the record holds this many bytes of parameters.
bool need(const Record &r, qint64 bytes) {
    // The type and size fields aren't counted: need(r, 16) covers offsets 8 to 23, just what rectl
    // reads at 8.
    return r.has(kParams, bytes);
}

// The corners are taken as they come, so a rectangle stored right to left has a negative width
// until someone normalises it.
QRectF rectl(const Record &r, qint64 at) {
    return QRectF(QPointF(r.s32(at), r.s32(at + 4)), QPointF(r.s32(at + 8), r.s32(at + 12)));
}
QPointF pointl(const Record &r, qint64 at) {
    return QPointF(r.s32(at), r.s32(at + 4));
}

// Points are pairs of 16-bit values when small is set, else of 32-bit values. If the array doesn't
// fit in the record the result is empty, so a caller that needs to notice compares the size with
// its count.
QPolygonF readPoints(const Record &r, qint64 at, qint64 count, bool small) {
    QPolygonF points;
    const qint64 size = small ? 4 : 8;
    if (!r.hasArray(at, count, size)) return points;
    points.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        if (small)
            points.append(QPointF(r.s16(at + 4 * i), r.s16(at + 4 * i + 2)));
        else
            points.append(pointl(r, at + 8 * i));
    }
    return points;
}

// RGNDATA: a 32-byte header, then rectangles in device units.
QRegion regionData(const Record &r, qint64 at, qint64 size) {
    if (!r.has(at, size) || size < 32) return {};
    const qint64 count = r.u32(at + 8);
    // The rectangles must fit both the record and the size the caller read for the region data;
    // one check doesn't imply the other.
    if (!r.hasArray(at + 32, count, 16) || count * 16 > size - 32) return {};
    QList<QRegion> rects;
    // Rectangles beyond the limit are left out, and the region is made from those already
    // collected.
    for (qint64 i = 0; i < count && rects.size() < kMaxRegionRects; ++i) {
        const qint64 p = at + 32 + 16 * i;
        // Held in 64 bits so that the differences below can't overflow, even between the extremes
        // of a 32-bit coordinate.
        const qint64 left = r.s32(p), top = r.s32(p + 4), right = r.s32(p + 8),
                     bottom = r.s32(p + 12);
        // The right and bottom edges are exclusive: left 10 and right 30 give a width of 20.
        // Empty, reversed or huge rectangles are skipped one by one without losing the rest.
        if (right > left && bottom > top && right - left < (1 << 28) && bottom - top < (1 << 28))
            rects.append(QRect(int(left), int(top), int(right - left), int(bottom - top)));
    }
    return unite(std::move(rects));  // they may overlap in bad files
}

QPainterPath regionPath(const QRegion &region) {
    QPainterPath path;
    path.addRegion(region);
    return path;
}

// Offset 8 holds the table index, which playObjectRecord reads itself. The width is stored as a
// point, of which only x counts. A width of zero makes the pen cosmetic, whatever its style.
PenSpec createPen(const Record &r) {
    PenSpec pen;
    pen.style = r.u32(12);
    pen.width = std::abs(qreal(r.s32(16)));
    pen.cosmetic = pen.width == 0;
    pen.colour = colorRef(r.u32(24));
    return pen;
}

PenSpec extCreatePen(const Record &r) {
    PenSpec pen;
    pen.style = r.u32(28);
    pen.width = r.u32(32);
    // A pen is geometric only when its style says so and it has a width; one without the flag
    // stays cosmetic even with a width of 5.
    pen.cosmetic = !(pen.style & gdi::PS_GEOMETRIC) || pen.width == 0;
    pen.colour = colorRef(r.u32(40));
    // A pen filled with a null brush draws nothing. Only the style bits are swapped, so the cap,
    // join and type bits survive.
    if (r.u32(36) == gdi::BS_NULL) pen.style = (pen.style & ~gdi::PS_STYLE_MASK) | gdi::PS_NULL;
    const qint64 entries = r.u32(48);
    // The dash lengths follow the fixed fields and are read only for a user style. A list of more
    // than 16, or one running past the record, leaves userDashes empty while the pen itself is
    // still created.
    if ((pen.style & gdi::PS_STYLE_MASK) == gdi::PS_USERSTYLE && entries <= 16 &&
        r.hasArray(52, entries, 4))
        for (qint64 i = 0; i < entries; ++i) pen.userDashes.append(r.u32(52 + 4 * i));
    return pen;
}

BrushSpec createBrushIndirect(const Record &r) {
    BrushSpec brush;
    brush.style = r.u32(12);
    brush.colour = colorRef(r.u32(16));
    brush.hatch = r.u32(20);
    // This record carries no bitmap, so a pattern style would have nothing to paint with; it falls
    // back to solid in the given colour.
    if (brush.style != gdi::BS_NULL && brush.style != gdi::BS_HATCHED) brush.style = gdi::BS_SOLID;
    return brush;
}

// The fields are those of a LOGFONTW starting at offset 12, with the separate orientation at 24
// passed over. The face name takes up to 32 UTF-16 units and ends at the first zero, so a name
// that fills its field needs no terminator.
FontSpec extCreateFont(const Record &r) {
    FontSpec font;
    font.height = r.s32(12);
    font.width = r.s32(16);
    font.escapement = r.s32(20);
    font.weight = r.s32(28);
    font.italic = r.u8(32);
    font.underline = r.u8(33);
    font.strikeOut = r.u8(34);
    font.charSet = r.u8(35);
    font.pitchAndFamily = r.u8(39);
    for (int i = 0; i < 32; ++i) {
        const quint16 ch = r.u16(40 + 2 * i);
        if (ch == 0) break;
        font.face.append(QChar(ch));
    }
    return font;
}

// One playback of one file. The device context is the canvas's own, so a change to its state here
// takes effect on the next drawing call, and the EMF+ player draws through the same canvas.
class EmfPlayer {
public:
    EmfPlayer(const QByteArray &bytes, const EmfLayout &layout, bool plainRecordsOnly,
              Canvas &canvas)
        : m_bytes(bytes),
          m_layout(layout),
          m_plainRecordsOnly(plainRecordsOnly),
          m_canvas(canvas),
          m_dc(canvas.dc()),
          m_objects(ObjectTable::Kind::Emf, layout.handleCount),
          m_plus(canvas) {}

    void play() {
        RecordCursor cursor(RecordCursor::Kind::Emf, m_bytes, m_layout.recordsBegin,
                            m_layout.recordsEnd);
        Record record;
        // When only plain records are wanted the EMF+ player is never fed a comment.
        const bool plus = !m_plainRecordsOnly;
        // The budget is charged once for each record read, drawn or not, and playback stops where
        // it runs out, leaving what has been drawn so far.
        while (cursor.next(record) && m_canvas.budget().charge()) {
            // A file with EMF+ records draws through them; its plain records stand in for
            // players without EMF+ and are skipped, except where EMF+ hands over (GetDC).
            if (plus && record.type() == EMR_COMMENT && m_plus.playComment(record)) continue;
            // Asked afresh for each record, since a comment just played may have opened or closed
            // the stretch in which plain records count.
            if (m_plus.plainRecordsAllowed()) playRecord(record);
        }
    }

private:
    void playRecord(const Record &r);
    bool playPolyRecord(const Record &r);
    bool playMappingRecord(const Record &r);
    bool playStateRecord(const Record &r);
    bool playObjectRecord(const Record &r);
    bool playShapeRecord(const Record &r);
    bool playPathRecord(const Record &r);
    bool playRegionRecord(const Record &r);
    bool playTextRecord(const Record &r);
    bool playBitmapRecord(const Record &r);
    void poly(const Record &r, bool small);
    void polyPoly(const Record &r, bool small);
    void select(quint32 index);
    QImage dib(const Record &r, qint64 offBmiAt, quint32 usage, bool *bottomUp = nullptr) const;
    BrushSpec monoBrush(const Record &r) const;
    BrushSpec dibPatternBrush(const Record &r) const;
    void text(const Record &r, bool wide);
    void blit(const Record &r);
    void gradient(const Record &r);

    // The bytes and the layout are held by reference, so both must outlive the player, as they do
    // inside playEmf.
    const QByteArray &m_bytes;
    const EmfLayout &m_layout;
    const bool m_plainRecordsOnly;
    Canvas &m_canvas;
    DeviceContext &m_dc;
    ObjectTable m_objects;
    EmfPlusPlayer m_plus;
};

// The object's description is copied into the state, so deleting or replacing the table entry
// later doesn't change what is selected. An index with no object leaves the selection as it was. A
// palette matches none of the three tests; it is selected by a record of its own.
void EmfPlayer::select(quint32 index) {
    const GdiObject *object = m_objects.find(index);
    if (!object) return;
    DcState &s = m_dc.state();
    if (const auto *pen = std::get_if<PenSpec>(object)) s.pen = *pen;
    if (const auto *b = std::get_if<BrushSpec>(object)) s.brush = *b;
    if (const auto *font = std::get_if<FontSpec>(object)) s.font = *font;
}

// The four fields offBmi, cbBmi, offBits, cbBits, offsets from the record's start.
// usage is DIB_RGB_COLORS or DIB_PAL_COLORS, as the record gives it.
QImage EmfPlayer::dib(const Record &r, qint64 at, quint32 usage, bool *bottomUp) const {
    const qint64 offBmi = r.u32(at), cbBmi = r.u32(at + 4), offBits = r.u32(at + 8),
                 cbBits = r.u32(at + 12);
    // A header size of zero is how a record says it has no bitmap. Both blocks are checked before
    // either is read, and bottomUp keeps the caller's value when this fails.
    if (cbBmi == 0 || !r.has(offBmi, cbBmi) || !r.has(offBits, cbBits)) return {};
    QByteArray info = r.bytes(offBmi, cbBmi);
    // Under DIB_PAL_COLORS the colour table holds indexes into the selected palette, so they have
    // to be turned into colours before the decoder sees them. The result thus depends on the
    // palette selected at this moment.
    if (usage == gdi::DIB_PAL_COLORS) info = m_canvas.withPaletteColours(info);
    if (bottomUp) *bottomUp = dibIsBottomUp(info);
    return m_canvas.decodeBitmap(info, r.bytes(offBits, cbBits));
}

// A 1-bit pattern drawn in the text and background colours; whatever colour table the
// file gives is not used.
BrushSpec EmfPlayer::monoBrush(const Record &r) const {
    BrushSpec brush;
    const qint64 offBmi = r.u32(16), cbBmi = r.u32(20), offBits = r.u32(24), cbBits = r.u32(28);
    // Sixteen bytes reach just past the bit count at offset 14, so the header fields used here are
    // known to be present. Anything but one bit per pixel is turned down.
    if (cbBmi >= 16 && r.has(offBmi, cbBmi) && r.has(offBits, cbBits) && r.u32(offBmi) >= 16 &&
        r.u16(offBmi + 14) == 1) {
        const qint64 width = r.s32(offBmi + 4), height = r.s32(offBmi + 8);
        // A negative height marks rows stored top-down, so the sign is read before abs removes it.
        // The cap keeps a header from asking for an enormous image.
        if (width > 0 && width <= 4096 && height != 0 && std::abs(height) <= 4096) {
            // Rows are padded to whole 32-bit words: a width of 8 takes 4 bytes a row, and 33
            // takes 8.
            brush.pattern =
                monochromeImage(int(width), int(std::abs(height)), (width + 31) / 32 * 4,
                                height > 0, r.bytes(offBits, cbBits));
        }
    }
    // A bitmap that can't be used still yields a brush, solid grey, so later records that select
    // this index find an object.
    brush.style = brush.pattern.isNull() ? gdi::BS_SOLID : gdi::BS_PATTERN;
    brush.monochrome = true;
    if (brush.pattern.isNull()) brush.colour = Qt::gray;
    return brush;
}

// The usage comes before the four bitmap fields, at offset 12. The bitmap is decoded here, when
// the brush is created, so it counts against the pixel budget even if the brush is never selected.
BrushSpec EmfPlayer::dibPatternBrush(const Record &r) const {
    BrushSpec brush;
    brush.style = gdi::BS_DIBPATTERNPT;
    brush.pattern = dib(r, 16, r.u32(12));
    if (brush.pattern.isNull()) brush.style = gdi::BS_SOLID, brush.colour = Qt::gray;
    return brush;
}

// The bounds at offset 8 are ignored; the count is at 24 and the points start at 28. The 16-bit
// and 32-bit records differ only in the size of a point, so they share the cases below.
void EmfPlayer::poly(const Record &r, bool small) {
    const qint64 count = r.u32(24);
    const QPolygonF points = readPoints(r, 28, count, small);
    // readPoints returns nothing when the array doesn't fit, so a size other than the count means
    // a broken record, and none of it is drawn.
    if (points.size() != count || count == 0) return;
    switch (r.type()) {
        case EMR_POLYBEZIER:
        case EMR_POLYBEZIER16:
            m_canvas.polyBezier(points);
            break;
        case EMR_POLYGON:
        case EMR_POLYGON16:
            m_canvas.polygon(points);
            break;
        case EMR_POLYLINE:
        case EMR_POLYLINE16:
            m_canvas.polyline(points);
            break;
        case EMR_POLYBEZIERTO:
        case EMR_POLYBEZIERTO16:
            m_canvas.polyBezierTo(points);
            break;
        case EMR_POLYLINETO:
        case EMR_POLYLINETO16:
            m_canvas.polylineTo(points);
            break;
        case EMR_POLYDRAW:
        case EMR_POLYDRAW16: {
            // One type byte per point follows the points: three 16-bit points end at 40, where
            // their types begin.
            const qint64 typesAt = 28 + count * (small ? 4 : 8);
            if (!r.has(typesAt, count)) return;
            m_canvas.polyDraw(points, r.bytes(typesAt, count));
            break;
        }
        default:
            break;
    }
}

// The counts stand together at offset 32, and the points of all polygons follow back to back. With
// counts 3 and 4 and 16-bit points, the points start at 40 and the second polygon at 52. A broken
// record draws nothing, because the canvas is called only once all are read.
void EmfPlayer::polyPoly(const Record &r, bool small) {
    const qint64 polys = r.u32(24), total = r.u32(28);
    if (polys > kMaxPolygons || !r.hasArray(32, polys, 4)) return;
    qint64 at = 32 + 4 * polys;
    if (!r.hasArray(at, total, small ? 4 : 8)) return;
    QList<QPolygonF> polygons;
    polygons.reserve(polys);
    qint64 used = 0;
    for (qint64 i = 0; i < polys; ++i) {
        const qint64 count = r.u32(32 + 4 * i);
        // used never exceeds total, so the subtraction can't go negative, and at stays within the
        // block checked above.
        if (count > total - used) return;  // counts that overrun the points: unsound
        polygons.append(readPoints(r, at, count, small));
        at += count * (small ? 4 : 8);
        used += count;
    }
    if (r.type() == EMR_POLYPOLYGON || r.type() == EMR_POLYPOLYGON16)
        m_canvas.polyPolygon(polygons);
    else
        m_canvas.polyPolyline(polygons);
}

void EmfPlayer::text(const Record &r, bool wide) {
    // Covers offsets up to 75, so the field at 72 that locates the advances is known to be there.
    if (!need(r, 68)) return;
    const QPointF reference = pointl(r, 36);
    const qint64 count = r.u32(44), offString = r.u32(48), offDx = r.u32(72);
    const quint32 options = r.u32(52);
    std::optional<QRectF> box;
    const QRectF rect = rectl(r, 56);
    // Without one of these options the rectangle has no meaning and is withheld from the canvas.
    if (options & (Canvas::kEtoOpaque | Canvas::kEtoClipped)) box = rect;
    QString string;
    // An empty string isn't a reason to stop: the call below still goes out, since an opaque
    // rectangle can be drawn without text.
    if (count > 0) {
        if (count > kMaxTextLength || !r.has(offString, count * (wide ? 2 : 1))) return;
        if (wide) {
            string.resize(count);
            for (qint64 i = 0; i < count; ++i) string[i] = QChar(r.u16(offString + 2 * i));
        } else {
            // The bytes are read in the character set of the font selected now, so the font record
            // has to come first.
            string = decodeAnsi(r.bytes(offString, count), m_dc.state().font.charSet);
        }
    }
    QList<qreal> advances;
    // With kEtoPdy each character has an x and a y advance, 8 bytes in all; the loop takes the x
    // and steps over the y.
    const qint64 step = options & Canvas::kEtoPdy ? 8 : 4;
    // An offset below 76 would point into the fixed fields, so it counts as no advances. In a
    // multi-byte character set two bytes may decode to one character, and advances counted in
    // bytes would then land on the wrong ones, so they are dropped when the lengths differ.
    if (count > 0 && offDx >= 76 && r.hasArray(offDx, count, step) && string.size() == count) {
        advances.reserve(count);
        for (qint64 i = 0; i < count; ++i) advances.append(r.s32(offDx + step * i));
    }
    m_canvas.text(reference, string, advances, options, box);
}

void EmfPlayer::blit(const Record &r) {
    switch (r.type()) {
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
        case EMR_ALPHABLEND:
        case EMR_TRANSPARENTBLT: {
            if (!need(r, 92)) return;
            const QRectF dest(r.s32(24), r.s32(28), r.s32(32), r.s32(36));
            const quint32 rop = r.u32(40);
            // BitBlt copies at the size of the destination and has no source size. The others keep
            // theirs at offset 100; if the record ends before it, the destination's size stands
            // in.
            const bool hasSize = r.type() != EMR_BITBLT && r.has(100, 8);
            const QRectF logicalSource(r.s32(44), r.s32(48), hasSize ? r.s32(100) : dest.width(),
                                       hasSize ? r.s32(104) : dest.height());
            if (r.u32(88) == 0) {  // no source bitmap: a pattern blit
                // The alpha and transparent blits keep something other than a raster operation in
                // this field, so without a bitmap they draw nothing.
                if (r.type() == EMR_BITBLT || r.type() == EMR_STRETCHBLT)
                    m_canvas.patBlt(dest, rop);
                return;
            }
            QImage image = dib(r, 84, r.u32(80));
            if (image.isNull()) return;
            // The source rectangle is in the source's logical units; XformSrc maps them to
            // the bitmap's pixels.
            QRectF source = logicalSource;
            const QTransform xform(r.f32(52), r.f32(56), r.f32(60), r.f32(64), r.f32(68),
                                   r.f32(72));
            const QRectF mappedSource = xform.mapRect(logicalSource);
            // A source rectangle can only stay a rectangle under scaling and shifting. With
            // rotation, shear, a singular matrix or a result that isn't finite, the logical
            // rectangle is used as pixels.
            if (xform.isInvertible() && xform.type() <= QTransform::TxScale &&
                std::isfinite(mappedSource.width()) && std::isfinite(mappedSource.height()) &&
                std::isfinite(mappedSource.left()) && std::isfinite(mappedSource.top()))
                source = mappedSource;
            if (r.type() == EMR_ALPHABLEND) {
                // For AlphaBlend the field holds a blend function: the constant opacity in bits 16
                // to 23 and the format flags above. 0x01800000 means an opacity of 128/255, about
                // 0.5, with per-pixel alpha.
                const qreal constant = ((rop >> 16) & 0xFF) / 255.0;
                const bool perPixel = (rop >> 24) & AC_SRC_ALPHA;
                m_canvas.image(dest, image, source, gdi::SRCCOPY, constant, perPixel);
            } else if (r.type() == EMR_TRANSPARENTBLT) {
                // The colour given becomes transparent.
                const QRgb key = colorRef(rop).rgb();
                // The loop reads and writes whole QRgb values, which needs this 32-bit format. It
                // also gives the cleared pixels an alpha channel to be transparent in.
                image = image.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < image.height(); ++y) {
                    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                    // Alpha is masked out of the comparison, so just the colour has to match.
                    for (int x = 0; x < image.width(); ++x)
                        if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
                }
                m_canvas.image(dest, image, source, gdi::SRCCOPY, 1.0, true);
            } else {
                m_canvas.image(dest, image, source, rop);
            }
            return;
        }
        case EMR_STRETCHDIBITS:
        case EMR_SETDIBITSTODEVICE: {
            const bool stretch = r.type() == EMR_STRETCHDIBITS;
            if (!need(r, stretch ? 72 : 68)) return;
            bool bottomUp = true;
            const QImage image = dib(r, 48, r.u32(64), &bottomUp);
            if (image.isNull()) return;
            QRectF source(r.s32(32), r.s32(36), r.s32(40), r.s32(44));
            // SetDIBitsToDevice doesn't scale, so its destination takes the size of the source.
            const QRectF dest(r.s32(24), r.s32(28), stretch ? r.s32(72) : source.width(),
                              stretch ? r.s32(76) : source.height());
            // In a bottom-up bitmap the source's y counts from the lowest row, while the canvas
            // counts from the top. For an image 100 high, a source 30 high at y 10 moves to 60.
            if (bottomUp) source.moveTop(image.height() - source.top() - source.height());
            m_canvas.image(dest, image, source, stretch ? r.u32(68) : gdi::SRCCOPY);
            return;
        }
        default:
            return;
    }
}

void EmfPlayer::gradient(const Record &r) {
    // Rectangles shade along one axis, triangles between their corners.
    const qint64 vertices = r.u32(24), shapes = r.u32(28);
    const quint32 mode = r.u32(32);
    if (!r.hasArray(36, vertices, 16)) return;
    const qint64 shapesAt = 36 + 16 * vertices;
    // Triangles list three vertex indexes of 4 bytes, rectangles two.
    const qint64 shapeSize = mode == GRADIENT_FILL_TRIANGLE ? 12 : 8;
    if (!r.hasArray(shapesAt, shapes, shapeSize)) return;
    // Fails on an index outside the vertex list, so the caller can skip that shape and go on.
    // Colour channels have 16 bits, of which the upper eight are kept: 0xFF00 becomes 255.
    const auto vertex = [&](quint32 i, QPointF *point, QColor *colour) {
        if (i >= vertices) return false;
        const qint64 at = 36 + 16 * qint64(i);
        *point = pointl(r, at);
        *colour = QColor(r.u16(at + 8) >> 8, r.u16(at + 10) >> 8, r.u16(at + 12) >> 8);
        return true;
    };
    // The shapes are drawn through the ordinary state, so the pen, brush and ROP2 changed for them
    // are put back at the end; otherwise later records would draw with the last band's brush.
    const DcState saved = m_dc.state();
    for (qint64 i = 0; i < shapes; ++i) {
        const qint64 at = shapesAt + shapeSize * i;
        QPointF a, b, c;
        QColor ca, cb, cc;
        if (!vertex(r.u32(at), &a, &ca) || !vertex(r.u32(at + 4), &b, &cb)) continue;
        // A pen would outline each band and show as stripes across the ramp.
        m_dc.state().pen.style = gdi::PS_NULL;
        m_dc.state().rop2 = gdi::R2_COPYPEN;
        if (mode == GRADIENT_FILL_TRIANGLE) {
            if (!vertex(r.u32(at + 8), &c, &cc)) continue;
            m_canvas.gradientTriangle(QPolygonF({a, b, c}), {ca, cb, cc});
            continue;
        }
        // Sixteen bands approximate the ramp without a gradient brush per device.
        const QRectF box = QRectF(a, b).normalized();
        constexpr int bands = 16;
        for (int band = 0; band < bands; ++band) {
            // The colour is taken at the middle of the band: t runs from 0.03125 to 0.96875, so
            // the outer bands come close to the end colours without reaching them.
            const qreal t = (band + 0.5) / bands;
            const QColor colour = QColor::fromRgbF(ca.redF() + (cb.redF() - ca.redF()) * t,
                                                   ca.greenF() + (cb.greenF() - ca.greenF()) * t,
                                                   ca.blueF() + (cb.blueF() - ca.blueF()) * t);
            m_dc.state().brush = BrushSpec{gdi::BS_SOLID, colour, 0, {}};
            QRectF part = box;
            if (mode == GRADIENT_FILL_RECT_H) {
                // setLeft moves one edge and leaves the right one in place, which changes the
                // width, so setWidth has to come after it. The vertical case works the same way.
                part.setLeft(box.left() + box.width() * band / bands);
                part.setWidth(box.width() / bands);
            } else {
                part.setTop(box.top() + box.height() * band / bands);
                part.setHeight(box.height() / bands);
            }
            m_canvas.rectangle(part);
        }
    }
    m_dc.state().pen = saved.pen;
    m_dc.state().brush = saved.brush;
    m_dc.state().rop2 = saved.rop2;
}

// Lines, polygons and Béziers through lists of points.
bool EmfPlayer::playPolyRecord(const Record &r) {
    switch (r.type()) {
        case EMR_POLYBEZIER:
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYBEZIERTO:
        case EMR_POLYLINETO:
        case EMR_POLYDRAW:
            poly(r, false);
            break;
        case EMR_POLYBEZIER16:
        case EMR_POLYGON16:
        case EMR_POLYLINE16:
        case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16:
        case EMR_POLYDRAW16:
            poly(r, true);
            break;
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYGON:
            polyPoly(r, false);
            break;
        case EMR_POLYPOLYLINE16:
        case EMR_POLYPOLYGON16:
            polyPoly(r, true);
            break;
        default:
            return false;
    }
    return true;
}

// The window, viewport, mapping mode and world transform.
bool EmfPlayer::playMappingRecord(const Record &r) {
    DcState &s = m_dc.state();
    switch (r.type()) {
        case EMR_SETWINDOWEXTEX:
            if (need(r, 8)) m_dc.setWindowExt(QSizeF(r.s32(8), r.s32(12)));
            break;
        case EMR_SETWINDOWORGEX:
            if (need(r, 8)) m_dc.setWindowOrg(pointl(r, 8));
            break;
        case EMR_SETVIEWPORTEXTEX:
            if (need(r, 8)) m_dc.setViewportExt(QSizeF(r.s32(8), r.s32(12)));
            break;
        case EMR_SETVIEWPORTORGEX:
            if (need(r, 8)) m_dc.setViewportOrg(pointl(r, 8));
            break;
        case EMR_SCALEVIEWPORTEXTEX:
        case EMR_SCALEWINDOWEXTEX:
            // Each axis has a multiplier and a divisor: a width of 300 with 1 and 2 becomes 150. A
            // zero divisor drops the whole record.
            if (need(r, 16) && r.s32(12) != 0 && r.s32(20) != 0) {
                const bool window = r.type() == EMR_SCALEWINDOWEXTEX;
                const QSizeF ext = window ? s.mapping.windowExt : s.mapping.viewportExt;
                const QSizeF scaled(ext.width() * r.s32(8) / r.s32(12),
                                    ext.height() * r.s32(16) / r.s32(20));
                // Going through the setters keeps their rules: outside the isotropic and
                // anisotropic modes, or when a multiplier of zero gives a zero extent, nothing
                // changes.
                window ? m_dc.setWindowExt(scaled) : m_dc.setViewportExt(scaled);
            }
            break;
        case EMR_SETMAPMODE:
            if (need(r, 4)) m_dc.setMapMode(int(r.u32(8)));
            break;
        case EMR_SETWORLDTRANSFORM:
        case EMR_MODIFYWORLDTRANSFORM: {
            if (!need(r, 24)) break;
            const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
            const bool finite = std::isfinite(x.m11()) && std::isfinite(x.m12()) &&
                                std::isfinite(x.m21()) && std::isfinite(x.m22()) &&
                                std::isfinite(x.dx()) && std::isfinite(x.dy());
            const quint32 mode = r.type() == EMR_SETWORLDTRANSFORM ? MWT_SET : r.u32(32);
            // The identity doesn't use the matrix in the record, so it is applied even if those
            // numbers aren't finite; the other modes are not.
            if (mode == MWT_IDENTITY) s.world = QTransform();
            if (!finite) break;
            // Qt multiplies row vectors, so the left factor acts first: here x applies before the
            // existing world transform, and in the next case after it.
            if (mode == MWT_LEFTMULTIPLY) s.world = x * s.world;
            if (mode == MWT_RIGHTMULTIPLY) s.world = s.world * x;
            if (mode == MWT_SET) s.world = x;
            break;
        }
        default:
            return false;
    }
    return true;
}

// Saved states, modes and colours.
bool EmfPlayer::playStateRecord(const Record &r) {
    DcState &s = m_dc.state();
    switch (r.type()) {
        case EMR_SETBKMODE:
            if (need(r, 4)) s.backgroundMode = int(r.u32(8));
            break;
        case EMR_SETPOLYFILLMODE:
            if (need(r, 4)) s.polyFillMode = int(r.u32(8));
            break;
        case EMR_SETROP2:
            if (need(r, 4)) s.rop2 = int(r.u32(8));
            break;
        case EMR_SETTEXTALIGN:
            if (need(r, 4)) s.textAlign = r.u32(8);
            break;
        case EMR_SETTEXTCOLOR:
            if (need(r, 4)) s.textColour = colorRef(r.u32(8));
            break;
        case EMR_SETBKCOLOR:
            if (need(r, 4)) s.backgroundColour = colorRef(r.u32(8));
            break;
        case EMR_SETARCDIRECTION:
            if (need(r, 4)) s.arcDirection = int(r.u32(8));
            break;
        case EMR_SETMITERLIMIT:
            // Limits below 1 are raised to it, as a miter can't be shorter than the line is wide.
            if (need(r, 4)) s.miterLimit = std::clamp<qreal>(r.u32(8), 1, 100);
            break;
        case EMR_SAVEDC:
            m_dc.save();
            break;
        case EMR_RESTOREDC:
            // Read as signed, because -1 asks for the most recently saved state.
            if (need(r, 4)) m_dc.restore(r.s32(8));
            break;
        default:
            return false;
    }
    return true;
}

// Creating, selecting and deleting objects.
bool EmfPlayer::playObjectRecord(const Record &r) {
    DcState &s = m_dc.state();
    switch (r.type()) {
        case EMR_SELECTOBJECT:
            if (need(r, 4)) select(r.u32(8));
            break;
        case EMR_DELETEOBJECT:
            // State that was selected from this entry keeps its own copy and goes on drawing.
            if (need(r, 4)) m_objects.remove(r.u32(8));
            break;
        case EMR_CREATEPEN:
            // The lengths asked for in these cases cover the fixed fields that the create
            // functions read without checking again, so the two have to be changed together.
            if (need(r, 20)) m_objects.createAt(r.u32(8), createPen(r));
            break;
        case EMR_EXTCREATEPEN:
            if (need(r, 44)) m_objects.createAt(r.u32(8), extCreatePen(r));
            break;
        case EMR_CREATEBRUSHINDIRECT:
            if (need(r, 16)) m_objects.createAt(r.u32(8), createBrushIndirect(r));
            break;
        case EMR_CREATEMONOBRUSH:
            if (need(r, 24)) m_objects.createAt(r.u32(8), monoBrush(r));
            break;
        case EMR_CREATEDIBPATTERNBRUSHPT:
            if (need(r, 24)) m_objects.createAt(r.u32(8), dibPatternBrush(r));
            break;
        case EMR_EXTCREATEFONTINDIRECTW:
            // The index takes 4 bytes and the LOGFONTW 92, which ends at 104, right after the last
            // character of the face name.
            if (need(r, 4 + 92)) m_objects.createAt(r.u32(8), extCreateFont(r));
            break;
        case EMR_CREATEPALETTE:
            // LOGPALETTE: version, entry count, then red, green, blue and flags.
            if (need(r, 8)) m_objects.createAt(r.u32(8), readPalette(r, 16, r.u16(14)));
            break;
        case EMR_SELECTPALETTE:
            // Only a palette entry counts; an index holding something else leaves the current
            // colours in place. The colours are copied, so they outlast the object.
            if (need(r, 4))
                if (const auto *palette = m_objects.find<PaletteSpec>(r.u32(8)))
                    s.palette = palette->colours;
            break;
        default:
            return false;
    }
    return true;
}

// Lines and shapes from their corners.
bool EmfPlayer::playShapeRecord(const Record &r) {
    switch (r.type()) {
        case EMR_MOVETOEX:
            if (need(r, 8)) m_canvas.moveTo(pointl(r, 8));
            break;
        case EMR_LINETO:
            if (need(r, 8)) m_canvas.lineTo(pointl(r, 8));
            break;
        case EMR_RECTANGLE:
            if (need(r, 16)) m_canvas.rectangle(rectl(r, 8));
            break;
        case EMR_ELLIPSE:
            if (need(r, 16)) m_canvas.ellipse(rectl(r, 8));
            break;
        case EMR_ROUNDRECT:
            if (need(r, 24)) m_canvas.roundRect(rectl(r, 8), QSizeF(r.s32(24), r.s32(28)));
            break;
        case EMR_ARC:
        case EMR_CHORD:
        case EMR_PIE:
        case EMR_ARCTO:
            // A rectangle and two points make 32 bytes. The points give the directions in which
            // the arc starts and ends, and the four records differ just in how it is joined up.
            if (need(r, 32)) {
                const auto kind = r.type() == EMR_ARC     ? Canvas::ArcKind::Arc
                                  : r.type() == EMR_CHORD ? Canvas::ArcKind::Chord
                                  : r.type() == EMR_PIE   ? Canvas::ArcKind::Pie
                                                          : Canvas::ArcKind::ArcTo;
                m_canvas.arc(rectl(r, 8), pointl(r, 24), pointl(r, 32), kind);
            }
            break;
        case EMR_ANGLEARC:
            // The radius is a whole unsigned number, but the start and sweep angles are floats in
            // degrees.
            if (need(r, 20)) m_canvas.angleArc(pointl(r, 8), r.u32(16), r.f32(20), r.f32(24));
            break;
        case EMR_SETPIXELV:
            if (need(r, 12)) m_canvas.setPixel(pointl(r, 8), colorRef(r.u32(16)));
            break;
        default:
            return false;
    }
    return true;
}

// Paths.
bool EmfPlayer::playPathRecord(const Record &r) {
    switch (r.type()) {
        case EMR_BEGINPATH:
            m_canvas.beginPath();
            break;
        case EMR_ENDPATH:
            m_canvas.endPath();
            break;
        case EMR_ABORTPATH:
            m_canvas.abortPath();
            break;
        case EMR_CLOSEFIGURE:
            m_canvas.closeFigure();
            break;
        case EMR_FILLPATH:
            m_canvas.fillPath();
            break;
        case EMR_STROKEPATH:
            m_canvas.strokePath();
            break;
        case EMR_STROKEANDFILLPATH:
            m_canvas.strokeAndFillPath();
            break;
        case EMR_WIDENPATH:
            m_canvas.widenPath();
            break;
        case EMR_SELECTCLIPPATH:
            if (need(r, 4)) m_canvas.selectClipPath(int(r.u32(8)));
            break;
        default:
            return false;
    }
    return true;
}

// Clipping, and drawing with regions.
bool EmfPlayer::playRegionRecord(const Record &r) {
    DcState &s = m_dc.state();
    switch (r.type()) {
        case EMR_INTERSECTCLIPRECT:
            if (need(r, 16)) m_canvas.intersectClipRect(rectl(r, 8));
            break;
        case EMR_EXCLUDECLIPRECT:
            if (need(r, 16)) m_canvas.excludeClipRect(rectl(r, 8));
            break;
        case EMR_OFFSETCLIPRGN: {
            if (!need(r, 8)) break;
            const QTransform t = m_dc.pageTransform();
            // The offset is a vector, so the shift of the origin has to be taken out. With scale 2
            // and a shift of 50, an offset of 10 maps to 70, less 50 for the mapped origin, which
            // leaves 20.
            m_dc.offsetClip(t.map(pointl(r, 8)) - t.map(QPointF(0, 0)));
            break;
        }
        case EMR_EXTSELECTCLIPRGN:
            if (need(r, 8)) {
                const qint64 size = r.u32(8);
                const int mode = int(r.u32(12));
                if (size == 0) {  // only "copy nothing" means anything: clipping off
                    // With no region given, the other modes have nothing to combine and leave the
                    // clip alone.
                    if (mode == gdi::RGN_COPY) m_dc.resetClip();
                    break;
                }
                // Region data is in device units of the reference device.
                m_dc.combineClip(m_dc.clipRegion(regionData(r, 16, size), QTransform()), mode);
            }
            break;
        case EMR_FILLRGN:
            // The length checks here cover the fixed fields alone; regionData checks the region
            // itself and returns an empty one if it doesn't fit.
            if (need(r, 24)) {
                // The brush comes straight from the object table and isn't selected, so the
                // current brush stays. EMR_PAINTRGN, below, uses the current one instead.
                if (const auto *brush = m_objects.find<BrushSpec>(r.u32(28)))
                    m_canvas.fillRegion(regionPath(regionData(r, 32, r.u32(24))), QTransform(),
                                        *brush);
            }
            break;
        case EMR_PAINTRGN:
            if (need(r, 20))
                m_canvas.fillRegion(regionPath(regionData(r, 28, r.u32(24))), QTransform(),
                                    s.brush);
            break;
        case EMR_FRAMERGN:
            if (need(r, 32)) {
                if (const auto *brush = m_objects.find<BrushSpec>(r.u32(28)))
                    m_canvas.frameRegion(regionPath(regionData(r, 40, r.u32(24))), QTransform(),
                                         *brush, QSizeF(r.s32(32), r.s32(36)));
            }
            break;
        case EMR_INVERTRGN:
            if (need(r, 20))
                m_canvas.invertRegion(regionPath(regionData(r, 28, r.u32(24))), QTransform());
            break;
        default:
            return false;
    }
    return true;
}

// Text.
bool EmfPlayer::playTextRecord(const Record &r) {
    switch (r.type()) {
        case EMR_EXTTEXTOUTA:
            text(r, false);
            break;
        case EMR_EXTTEXTOUTW:
            text(r, true);
            break;
        default:
            return false;
    }
    return true;
}

// Bitmaps and gradients.
bool EmfPlayer::playBitmapRecord(const Record &r) {
    switch (r.type()) {
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
        case EMR_STRETCHDIBITS:
        case EMR_SETDIBITSTODEVICE:
        case EMR_ALPHABLEND:
        case EMR_TRANSPARENTBLT:
            blit(r);
            break;
        case EMR_GRADIENTFILL:
            // Covers the two counts and the mode, up to offset 35; gradient checks the arrays that
            // follow.
            if (need(r, 28)) gradient(r);
            break;
        default:
            return false;
    }
    return true;
}

// A new record type needs a case in one of these methods. No type appears in two of them, so their
// order doesn't affect the result.
void EmfPlayer::playRecord(const Record &r) {
    // Comments, where EMF+ records ride, and records we do not know draw nothing.
    playByFamily(*this, r, &EmfPlayer::playPolyRecord, &EmfPlayer::playMappingRecord,
                 &EmfPlayer::playStateRecord, &EmfPlayer::playObjectRecord,
                 &EmfPlayer::playShapeRecord, &EmfPlayer::playPathRecord,
                 &EmfPlayer::playRegionRecord, &EmfPlayer::playTextRecord,
                 &EmfPlayer::playBitmapRecord);
}

// Looked through once, at load: a paint must not walk every record before playing any.
bool plusFallsBack(const QByteArray &bytes, const EmfLayout &layout) {
    RecordCursor cursor(RecordCursor::Kind::Emf, bytes, layout.recordsBegin, layout.recordsEnd);
    EmfPlusSurvey survey;
    Record record;
    while (cursor.next(record)) {
        // The end record closes plain and EMF+ files alike, so counting it as a plain record would
        // tell the survey nothing.
        if (record.type() == EMR_COMMENT)
            survey.add(record);
        else if (record.type() != EMR_EOF)
            survey.addPlainRecord();
    }
    return survey.fallBackToPlainRecords();
}

EmfFrame frameOf(const EmfLayout &layout) {
    // 96 dots per inch, about 3.78 pixels per millimetre, serves when the header's device size is
    // missing or implausible.
    QSizeF ppm(96 / 25.4, 96 / 25.4);
    const QSize px = layout.devicePixels, mm = layout.deviceMillimetres;
    if (px.width() > 0 && px.height() > 0 && mm.width() > 0 && mm.height() > 0) {
        const QSizeF candidate(qreal(px.width()) / mm.width(), qreal(px.height()) / mm.height());
        // Both axes must be plausible, or neither is used. A device of 1920 pixels over 508
        // millimetres gives 3.78 and passes.
        if (candidate.width() > 0.5 && candidate.width() < 1000 && candidate.height() > 0.5 &&
            candidate.height() < 1000)
            ppm = candidate;
    }
    const QRect f = layout.frame;
    if (f.right() > f.left() && f.bottom() > f.top()) {
        // The frame is in hundredths of a millimetre: an edge at 2540 is 25.4 millimetres, or 96
        // pixels at the default resolution.
        const QRectF frame(QPointF(f.left() * ppm.width() / 100, f.top() * ppm.height() / 100),
                           QPointF(f.right() * ppm.width() / 100, f.bottom() * ppm.height() / 100));
        return {frame, ppm};
    }
    // The bounds are in pixels and include their last row and column, so 0 to 99 is 100 wide and
    // equal edges still mean one pixel. Adding 1.0 in floating point avoids overflow at the
    // largest int.
    const QRect b = layout.bounds;
    if (b.right() >= b.left() && b.bottom() >= b.top())
        return {QRectF(QPointF(b.left(), b.top()), QPointF(b.right() + 1.0, b.bottom() + 1.0)),
                ppm};
    // With neither a frame nor bounds, a square of 100 pixels keeps the extent from being empty.
    return {QRectF(0, 0, 100, 100), ppm};
}

}  // namespace

// Walks all the records once for the survey, so the result is worth keeping and handing to each
// playEmf call for the same file.
EmfFrame emfFrame(const QByteArray &bytes, const EmfLayout &layout) {
    EmfFrame frame = frameOf(layout);
    frame.plainRecordsOnly = plusFallsBack(bytes, layout);
    return frame;
}

void playEmf(const QByteArray &bytes, const EmfLayout &layout, const EmfFrame &frame,
             QPainter &painter, const QRectF &target, Canvas *outer) {
    const QRectF &f = frame.frame;
    // An empty frame would make the scales below divide by zero.
    if (f.isEmpty() || target.isEmpty()) return;
    // The frame's top left corner goes to that of the target: a frame starting at 10 and 100 wide,
    // drawn into a target at 0 and 200 wide, gets scale 2 and shift -20.
    const qreal sx = target.width() / f.width(), sy = target.height() / f.height();
    // The caller's own transform stays under ours.
    const QTransform base =
        QTransform(sx, 0, 0, sy, target.left() - f.left() * sx, target.top() - f.top() * sy) *
        painter.worldTransform();
    // Declared before the canvas, which keeps a reference to it, so that it is destroyed after the
    // canvas.
    DeviceContext dc(frame.pixelsPerMm);
    Canvas canvas(painter, dc, base, f, outer);
    EmfPlayer(bytes, layout, frame.plainRecordsOnly, canvas).play();
}

}  // namespace pictavo::metafile
