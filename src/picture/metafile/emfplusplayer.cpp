// SPDX-License-Identifier: MIT
#include "picture/metafile/emfplusplayer.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <variant>

#include "picture/metafile/fonts.h"
#include "picture/metafile/players.h"

namespace pictavo::metafile {

namespace {
// The record numbers the player tells apart. A number added here also needs a case in familyOf:
// without one it falls to Family::Unplayed, which the player skips and EmfPlusSurvey takes as a
// reason to call the picture unplayable.
enum class PlusRecord : quint16 {
    Header = 0x4001,
    EndOfFile = 0x4002,
    GetDC = 0x4004,
    Object = 0x4008,
    Clear = 0x4009,
    FillRects = 0x400A,
    DrawRects = 0x400B,
    FillPolygon = 0x400C,
    DrawLines = 0x400D,
    FillEllipse = 0x400E,
    DrawEllipse = 0x400F,
    FillPie = 0x4010,
    DrawPie = 0x4011,
    DrawArc = 0x4012,
    FillRegion = 0x4013,
    FillPath = 0x4014,
    DrawPath = 0x4015,
    FillClosedCurve = 0x4016,
    DrawClosedCurve = 0x4017,
    DrawCurve = 0x4018,
    DrawBeziers = 0x4019,
    DrawImage = 0x401A,
    DrawImagePoints = 0x401B,
    DrawString = 0x401C,
    Save = 0x4025,
    Restore = 0x4026,
    BeginContainer = 0x4027,
    BeginContainerNoParams = 0x4028,
    EndContainer = 0x4029,
    SetWorldTransform = 0x402A,
    ResetWorldTransform = 0x402B,
    MultiplyWorldTransform = 0x402C,
    TranslateWorldTransform = 0x402D,
    ScaleWorldTransform = 0x402E,
    RotateWorldTransform = 0x402F,
    SetPageTransform = 0x4030,
    ResetClip = 0x4031,
    SetClipRect = 0x4032,
    SetClipPath = 0x4033,
    SetClipRegion = 0x4034,
    OffsetClip = 0x4035,
    DrawDriverString = 0x4036,
    // Hints and records that change nothing we draw: skipping them loses nothing.
    Comment = 0x4003,
    SetRenderingOrigin = 0x401D,
    SetAntiAliasMode = 0x401E,
    SetTextRenderingHint = 0x401F,
    SetTextContrast = 0x4020,
    SetInterpolationMode = 0x4021,
    SetPixelOffsetMode = 0x4022,
    SetCompositingMode = 0x4023,
    SetCompositingQuality = 0x4024,
};

// Bits of a record's flags; which apply depends on the record.
enum PlusFlag : quint16 {
    FlagObjectId = 0x00FF,      // the object a drawing record uses
    FlagRelative = 0x0800,      // points as run-length offsets
    FlagPostMultiply = 0x2000,  // transforms: applied after the current one
    FlagCloseFigure = 0x2000,   // DrawLines: the last point joins the first
    FlagWinding = 0x2000,       // FillClosedCurve: the winding rule
    FlagCompressed = 0x4000,    // 16-bit integer coordinates
    FlagColour = 0x8000,        // a colour in place of a brush object
    FlagContinued = 0x8000,     // Object: more pieces follow
    FlagDualHeader = 0x0001,    // Header: EMF records draw the picture too
    FlagObjectType = 0x7F00,    // Object: the kind of object
    FlagCombineMode = 0x0F00,   // clip records: how the new clip meets the old
    FlagPageUnit = 0x00FF,      // SetPageTransform: the unit of the page
    FlagFontId = 0x00FF,        // text records: the font object
};
// Both fields fill the upper byte of the flags, so one shift serves for either mask.
constexpr int kFlagFieldShift = 8;  // where the object type and combine mode fields start

// The mask leaves out the top bit, which on an object record says that more pieces follow, so that
// bit never leaks into the type. Flags of 0x8503 give type 5, an image, for slot 3, with more to
// come.
int objectTypeOf(quint16 flags) {
    return (flags & FlagObjectType) >> kFlagFieldShift;
}
// Flags of 0x0100 give 1, intersect. The field has four bits and can hold numbers past the last
// mode; setClip leaves the clip alone for those.
quint32 combineModeOf(quint16 flags) {
    return (flags & FlagCombineMode) >> kFlagFieldShift;
}

// The numbers as they stand in an object record's flags. Image attributes and custom line caps
// pass objectPlayable, but storeObject has no case for them, so such a record only empties its
// slot.
enum PlusObjectType : int {
    ObjectBrush = 1,
    ObjectPen,
    ObjectPath,
    ObjectRegion,
    ObjectImage,
    ObjectFont,
    ObjectStringFormat,
    ObjectImageAttributes,
    ObjectCustomLineCap,
};

// The values must stay without gaps and end with the linear gradient: objectPlayable accepts a
// brush by comparing its type with the last of them.
enum PlusBrushType : quint32 {
    BrushSolidColour = 0,
    BrushHatchFill,
    BrushTextureFill,
    BrushPathGradient,
    BrushLinearGradient,
};

// Which optional parts follow a brush's fixed fields. The parts lie one after another, so each
// flag also moves the offset of what comes later: a transform, for example, pushes the blend table
// 24 bytes on.
enum PlusBrushDataFlag : quint32 {
    BrushDataPath = 0x01,
    BrushDataTransform = 0x02,
    BrushDataPresetColours = 0x04,
    BrushDataBlendFactorsH = 0x08,
    BrushDataBlendFactorsV = 0x10,
};

enum PlusStringFormatFlag : quint32 { StringFormatNoWrap = 0x1000, StringFormatNoClip = 0x4000 };
enum PlusStringAlignment : int {
    StringAlignmentNear = 0,
    StringAlignmentCenter,
    StringAlignmentFar
};

enum PlusImageType : quint32 { ImageTypeBitmap = 1, ImageTypeMetafile };
enum PlusBitmapDataType : quint32 { BitmapDataTypePixel = 0, BitmapDataTypeCompressed };
// objectPlayable tests for this range by its first and last values, so the numbers in between must
// all be kinds that metafileObject can read.
enum PlusMetafileType : quint32 {
    MetafileTypeWmf = 1,
    MetafileTypeWmfPlaceable,
    MetafileTypeEmf,
    MetafileTypeEmfPlusOnly,
    MetafileTypeEmfPlusDual,
};

// The second byte of a format is its bits per pixel: 0x00021808 masked and shifted gives 0x18, or
// 24. bitmapObject uses that number to check the row length, so it matters beyond telling the
// formats apart.
enum PlusPixelFormat : quint32 {
    PixelFormatIndexed = 0x00010000,   // the flag: a palette comes first
    PixelFormatBitsMask = 0x0000FF00,  // the bits per pixel
    PixelFormat1bppIndexed = 0x00030101,
    PixelFormat4bppIndexed = 0x00030402,
    PixelFormat8bppIndexed = 0x00030803,
    PixelFormat16bppGrayScale = 0x00101004,
    PixelFormat16bppRGB555 = 0x00021005,
    PixelFormat16bppRGB565 = 0x00021006,
    PixelFormat16bppARGB1555 = 0x00061007,
    PixelFormat24bppRGB = 0x00021808,
    PixelFormat32bppRGB = 0x00022009,
    PixelFormat32bppARGB = 0x0026200A,
    PixelFormat32bppPARGB = 0x000E200B,
    PixelFormat48bppRGB = 0x0010300C,
    PixelFormat64bppARGB = 0x0034400D,
    PixelFormat64bppPARGB = 0x001A400E,
};

enum PlusUnit : int {
    UnitWorld = 0,
    UnitDisplay,
    UnitPixel,
    UnitPoint,
    UnitInch,
    UnitDocument,
    UnitMillimeter,
};

enum PlusWrapMode : quint32 {
    WrapModeTile = 0,
    WrapModeTileFlipX,
    WrapModeTileFlipY,
    WrapModeTileFlipXY,
    WrapModeClamp,
};

// How a new clip or a region node's right side meets what is there.
enum PlusCombineMode : quint32 {
    // These numbers do double duty: they are the modes of clip records and also the types of a
    // region's combining nodes. regionNode takes a type up to the last of them for a node with two
    // children.
    CombineModeReplace = 0,
    CombineModeIntersect,
    CombineModeUnion,
    CombineModeXor,
    CombineModeExclude,
    CombineModeComplement,
};

// Region nodes past the combining ones.
enum PlusRegionNode : quint32 {
    RegionNodeRect = 0x10000000,
    RegionNodePath,
    RegionNodeEmpty,
    RegionNodeInfinite,
};

// The bits stand in the order in which the optional fields follow one another in the pen's data.
// penObject walks them in this order, and a field it has no use for must still be stepped over.
enum PlusPenDataFlag : quint32 {
    PenDataTransform = 0x0001,
    PenDataStartCap = 0x0002,
    PenDataEndCap = 0x0004,
    PenDataJoin = 0x0008,
    PenDataMiterLimit = 0x0010,
    PenDataLineStyle = 0x0020,
    PenDataDashedLineCap = 0x0040,
    PenDataDashedLineOffset = 0x0080,
    PenDataDashedLine = 0x0100,
    PenDataNonCenter = 0x0200,
    PenDataCompoundLine = 0x0400,
    PenDataCustomStartCap = 0x0800,
    PenDataCustomEndCap = 0x1000,
};
enum PlusLineCap : quint32 { LineCapFlat = 0, LineCapSquare, LineCapRound };
enum PlusLineJoin : quint32 { LineJoinMiter = 0, LineJoinBevel, LineJoinRound };
enum PlusLineStyle : quint32 {
    LineStyleSolid = 0,
    LineStyleDash,
    LineStyleDot,
    LineStyleDashDot,
    LineStyleDashDotDot,
    LineStyleCustom,
};

enum PlusPathFlag : quint32 {
    PathRelative = 0x0800,        // points as run-length offsets
    PathRunLengthTypes = 0x1000,  // point types as runs of one type
    PathCompressed = 0x4000,      // 16-bit integer points
};
enum PlusPathPointType : quint8 {
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    PathPointTypeBezier = 3,
    PathPointTypeMask = 0x07,
    PathPointCloseSubpath = 0x80,
};
// A run of point types: the flag, whether the run is of Bezier points, and its length.
enum PlusPathRun : quint8 { PathRunCountMask = 0x3F, PathRunFlag = 0x40, PathRunBezier = 0x80 };

enum PlusFontStyle : quint32 {
    FontStyleBold = 0x1,
    FontStyleItalic = 0x2,
    FontStyleUnderline = 0x4,
    FontStyleStrikeout = 0x8,
};
constexpr qint32 kNormalWeight = 400, kBoldWeight = 700;

enum PlusDriverStringOption : quint32 {
    DriverStringCmapLookup = 0x1,  // character codes, not glyph numbers
    DriverStringRealizedAdvance = 0x4,
};

// The records by what they touch; each family has its player.
enum class Family {
    // Unplayed and Hint are both skipped while playing. They differ in the survey, where one
    // unplayed record marks the whole picture as unplayable and a hint does not.
    Unplayed,
    Control,
    Hint,
    Object,
    Shape,         // rectangles, and paths and regions from objects
    PointShape,    // polygons, lines, Beziers and curves through lists of points
    EllipseShape,  // ellipses, pies and arcs
    Image,
    Text,
    State,
    Transform,
    Clip,
};

// The enum has a fixed underlying type, so a number it doesn't list is still a valid value and
// simply reaches the default case of familyOf.
PlusRecord recordType(const Record &r) {
    return PlusRecord(r.type());
}

// The player dispatches by this table and the survey judges by it, so the two can't disagree on
// which records are drawn.
Family familyOf(PlusRecord type) {
    switch (type) {
        case PlusRecord::Header:
        case PlusRecord::EndOfFile:
        case PlusRecord::GetDC:
            return Family::Control;
        case PlusRecord::Comment:
        case PlusRecord::SetRenderingOrigin:
        case PlusRecord::SetAntiAliasMode:
        case PlusRecord::SetTextRenderingHint:
        case PlusRecord::SetTextContrast:
        case PlusRecord::SetInterpolationMode:
        case PlusRecord::SetPixelOffsetMode:
        case PlusRecord::SetCompositingMode:
        case PlusRecord::SetCompositingQuality:
            return Family::Hint;
        case PlusRecord::Object:
            return Family::Object;
        case PlusRecord::Clear:
        case PlusRecord::FillRects:
        case PlusRecord::DrawRects:
        case PlusRecord::FillRegion:
        case PlusRecord::FillPath:
        case PlusRecord::DrawPath:
            return Family::Shape;
        case PlusRecord::FillPolygon:
        case PlusRecord::DrawLines:
        case PlusRecord::DrawBeziers:
        case PlusRecord::DrawCurve:
        case PlusRecord::DrawClosedCurve:
        case PlusRecord::FillClosedCurve:
            return Family::PointShape;
        case PlusRecord::FillEllipse:
        case PlusRecord::DrawEllipse:
        case PlusRecord::FillPie:
        case PlusRecord::DrawPie:
        case PlusRecord::DrawArc:
            return Family::EllipseShape;
        case PlusRecord::DrawImage:
        case PlusRecord::DrawImagePoints:
            return Family::Image;
        case PlusRecord::DrawString:
        case PlusRecord::DrawDriverString:
            return Family::Text;
        case PlusRecord::Save:
        case PlusRecord::Restore:
        case PlusRecord::BeginContainer:
        case PlusRecord::BeginContainerNoParams:
        case PlusRecord::EndContainer:
            return Family::State;
        case PlusRecord::SetWorldTransform:
        case PlusRecord::ResetWorldTransform:
        case PlusRecord::MultiplyWorldTransform:
        case PlusRecord::TranslateWorldTransform:
        case PlusRecord::ScaleWorldTransform:
        case PlusRecord::RotateWorldTransform:
        case PlusRecord::SetPageTransform:
            return Family::Transform;
        case PlusRecord::ResetClip:
        case PlusRecord::SetClipRect:
        case PlusRecord::SetClipPath:
        case PlusRecord::SetClipRegion:
        case PlusRecord::OffsetClip:
            return Family::Clip;
        default:
            return Family::Unplayed;
    }
}

// The formats listed here must match the cases of bitmapPixel. One added here alone would pass
// bitmapObject's checks and come out as fully transparent pixels.
bool knownPixelFormat(quint32 format) {
    switch (format) {
        case PixelFormat1bppIndexed:
        case PixelFormat4bppIndexed:
        case PixelFormat8bppIndexed:
        case PixelFormat16bppGrayScale:
        case PixelFormat16bppRGB555:
        case PixelFormat16bppRGB565:
        case PixelFormat16bppARGB1555:
        case PixelFormat24bppRGB:
        case PixelFormat32bppRGB:
        case PixelFormat32bppARGB:
        case PixelFormat32bppPARGB:
        case PixelFormat48bppRGB:
        case PixelFormat64bppARGB:
        case PixelFormat64bppPARGB:
            return true;
        default:
            return false;
    }
}

constexpr quint32 kPlusSignature = 0x2B464D45;  // "EMF+"
// Slots 0 to 63. The flags' low byte can name numbers up to 255, and DrawPath and the brush
// references take a whole 32-bit word, so the table checks the slot on each store and find.
constexpr int kObjects = 64;
constexpr qint64 kMaxObjectBytes = 64 * 1024 * 1024;  // one object spread over records
constexpr qint64 kMaxPoints = 1'000'000;
// Counted over a whole region tree, not per branch; see regionNode, which also bounds the depth.
constexpr qint64 kMaxRegionNodes = 10'000;
// Beyond this a coordinate counts as unusable even though it is a number. The fill and stroke
// paths test shapes against it after mapping them to the painter.
constexpr qreal kMaxCoordinate = 1e7;

struct PlusBrush {
    QBrush brush;
    std::optional<QPainterPath> area;  // world units; where it may paint, when limited
};
// A custom cap on a line's end, in pen widths, laid out with its origin on the end and y
// growing on past it: what is filled in the pen's brush, what is stroked with the pen, and
// how far back from the end the line stops beneath it.
struct CustomCap {
    QPainterPath fill, outline;
    qreal inset = 0;
};
// The width is kept apart from the QPen, which penObject builds with a width of 1. stroke() puts
// the real width in, because a width of 0 needs a cosmetic pen sized from the canvas's own scale.
struct PlusPen {
    QPen pen;
    qreal width = 0;  // world units; 0 for one device pixel
    std::optional<CustomCap> startCap, endCap;
};
// The font carries face and style alone. The size stays in its own unit here, since turning it
// into world units takes the page transform in force when the text is drawn.
struct PlusFont {
    qreal emSize = 12;
    int unit = UnitPoint;
    QFont font;
};
struct PlusFormat {
    int align = StringAlignmentNear, lineAlign = StringAlignmentNear;
    bool noWrap = false, noClip = false;
};
// A metafile held in an image object, scanned once; drawn afresh each time it is placed.
struct EmbeddedMetafile {
    // The layout comes from scanning these very bytes, so the two must stay together. The layout's
    // alternative tells which of the two frames has been filled in.
    QByteArray bytes;
    std::variant<WmfLayout, EmfLayout> layout;
    WmfFrame wmfFrame;
    EmfFrame emfFrame;
    QRectF bounds;  // the image's own space, where source rectangles are given
};
// Holds either pixels or a metafile; with neither it is null. The metafile is shared and const, so
// copying the object doesn't copy the picture.
struct PlusImage {
    QImage image;
    std::shared_ptr<const EmbeddedMetafile> metafile;
    bool isNull() const { return image.isNull() && !metafile; }
};
using PlusObject =
    std::variant<std::monostate, PlusBrush, PlusPen, QPainterPath, PlusFont, PlusFormat, PlusImage>;

// Rejects NaN, infinities and coordinates of 1e7 or more either way. Callers usually test two
// opposite corners of a bounding box, which covers all that lies within it.
bool finite(const QPointF &p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) < kMaxCoordinate &&
           std::abs(p.y()) < kMaxCoordinate;
}

// Only the six affine elements are looked at, since matrix() fills in no others. Size isn't judged
// here: a huge but finite transform passes, and fill() and stroke() catch its effect by testing
// the mapped bounds.
bool saneTransform(const QTransform &t) {
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// Built with fromRgba because the plain QColor constructor for a QRgb would drop the alpha and
// make each colour opaque.
QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

// Six floats, 24 bytes, in the order QTransform's constructor takes them: the two rows of the
// linear part, then the translation. Nothing is checked here, so callers pass the result through
// saneTransform before using it.
QTransform matrix(const Record &r, qint64 at) {
    return QTransform(r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12), r.f32(at + 16),
                      r.f32(at + 20));
}

// Left, top, width and height, not two corners. The values may be negative or not finite, and
// callers test what they need.
QRectF rectF(const Record &r, qint64 at) {
    return QRectF(r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12));
}

// Rectangles: four floats, or four 16-bit integers when compressed.
QList<QRectF> rects(const Record &r, qint64 at, qint64 count, bool compressed) {
    // The list is empty when the count is too large or the record is too short for it: there is no
    // partial result. Three rectangles need 24 bytes compressed and 48 as floats.
    QList<QRectF> out;
    const qint64 size = compressed ? 8 : 16;
    if (count > kMaxPoints || !r.hasArray(at, count, size)) return out;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 p = at + size * i;
        out.append(compressed ? QRectF(r.s16(p), r.s16(p + 2), r.s16(p + 4), r.s16(p + 6))
                              : rectF(r, p));
    }
    return out;
}

// A relative point's offset: 7 signed bits in a byte, or with this bit set, 15 in two.
constexpr quint8 kOffsetTwoBytes = 0x80;

// Points: floats, 16-bit integers when compressed, or run-length offsets when relative.
QPolygonF points(const Record &r, qint64 at, qint64 count, bool compressed, bool relative,
                 qint64 *end = nullptr) {
    // Empty on failure, and then end is left as it was. A caller that needs to know compares the
    // size of the result with the count it asked for, as pathObject does.
    QPolygonF out;
    if (count < 0 || count > kMaxPoints) return out;
    if (relative) {
        // Offsets add up: the first counts from (0, 0), each later one from the point before it.
        QPointF last;
        for (qint64 i = 0; i < count; ++i) {
            qreal d[2];
            for (qreal &v : d) {
                // A coordinate takes one or two bytes, so the length of the list can't be checked
                // up front; each byte is checked just before it is read.
                if (!r.has(at, 1)) return {};
                const quint8 b = r.u8(at);
                if (b & kOffsetTwoBytes) {
                    if (!r.has(at, 2)) return {};
                    // The flag bit is dropped and the rest is the high part: bytes 0x81 0x00 give
                    // 0x0100, or 256. For a negative one, 0xFF 0xFE gives 0x7FFE; bit 14 is set,
                    // so the next line fills bit 15 and the value becomes -2.
                    qint16 v15 = qint16(((b & ~kOffsetTwoBytes) << 8) | r.u8(at + 1));
                    if (v15 & 0x4000) v15 = qint16(v15 | 0x8000);  // sign of 15 bits
                    v = v15;
                    at += 2;
                } else {
                    // Shifting left puts the 7-bit sign where an 8-bit one belongs, and the signed
                    // shift back spreads it: 0x7F becomes 0xFE, which is -2, and then -1. 0x05
                    // stays 5.
                    v = qint8(b << 1) >> 1;  // sign of 7 bits
                    at += 1;
                }
            }
            last += QPointF(d[0], d[1]);
            out.append(last);
        }
    } else {
        const qint64 size = compressed ? 4 : 8;
        if (!r.hasArray(at, count, size)) return {};
        out.reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            const qint64 p = at + size * i;
            out.append(compressed ? QPointF(r.s16(p), r.s16(p + 2))
                                  : QPointF(r.f32(p), r.f32(p + 4)));
        }
        at += size * count;
    }
    // Relative points vary in length, so only this tells the caller where the data after them
    // starts.
    if (end) *end = at;
    return out;
}

// A cardinal spline through the points as Bezier segments: each span's control points
// lie along the chords of its neighbours, a third of the tension along. Open curves draw
// segments spans from the first, closed ones every span back to the start.
QPainterPath cardinalSpline(const QPolygonF &pts, qreal tension, bool closed, qsizetype first = 0,
                            qsizetype segments = -1) {
    QPainterPath path;
    const qsizetype n = pts.size();
    if (n < 2 || !std::isfinite(tension)) return path;
    // A closed curve has one span more than an open one, the one from the last point back to the
    // first.
    const qsizetype spans = closed ? n : n - 1;
    if (segments < 0) segments = spans;
    if (first < 0 || first >= spans) return path;
    // A count that runs past the end is cut. An open curve of 4 points has 3 spans; starting at 1
    // with 9 segments asked for, it draws 2.
    segments = std::min(segments, spans - first);
    // The spline looks one point beyond each end of a span. A closed curve wraps round, with the
    // extra + n for negative indices: -1 of 4 points gives 3. An open curve repeats its end point
    // instead.
    const auto at = [&](qsizetype i) {
        if (closed) return pts[(i % n + n) % n];
        return pts[std::clamp<qsizetype>(i, 0, n - 1)];
    };
    // With a tension of 0.5 this is 1/6. For an open curve through (0,0), (30,0) and (60,30), the
    // first span's control points are (5,0) and (20,-5). A tension of 0 puts the control points on
    // the ends, which gives straight lines.
    const qreal k = tension / 3;
    path.moveTo(at(first));
    for (qsizetype i = first; i < first + segments; ++i)
        path.cubicTo(at(i) + k * (at(i + 1) - at(i - 1)), at(i + 1) - k * (at(i + 2) - at(i)),
                     at(i + 1));
    if (closed) path.closeSubpath();
    return path;
}

// The paragraph broken into lines no wider than width, at word boundaries where it can and
// inside a word too long for a line; without the spaces that end each line.
QStringList wrapped(const QString &paragraph, const QFont &font, qreal width) {
    // The width is in the pixels of the font passed in, so text() divides its layout width by its
    // own scale before calling.
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The spaces at the end are dropped because text() measures each line to centre it or set
        // it flush right, and they would shift the visible part.
        QString text = paragraph.mid(line.textStart(), line.textLength());
        while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
        lines.append(text);
    }
    layout.endLayout();
    // Each paragraph must count as at least one line, as text() adds up the block's height from
    // the number of lines.
    if (lines.isEmpty()) lines.append(QString());
    return lines;
}

// Device pixels per unit of a GDI+ unit at the given resolution; 0 for world units.
qreal unitScale(int unit, qreal dpi) {
    // At 96 dpi a point is 96/72 pixels, so 12 points make 16.
    switch (unit) {
        case UnitDisplay:
        case UnitPixel:
            return 1;
        case UnitPoint:
            return dpi / 72;
        case UnitInch:
            return dpi;
        case UnitDocument:  // 1/300 inch
            return dpi / 300;
        case UnitMillimeter:
            return dpi / 25.4;
        // Callers read the 0 as "no scale of its own": page() puts 1 in its place, and the text
        // calls take the em size as being in world units already.
        default:
            return 0;
    }
}

// Declared ahead because path gradients and custom caps, read further up, hold path objects too.
QPainterPath pathObject(const Record &r, qint64 at);

// A channel of the 16-bit formats, which hold linear light from 0 to 2^13, in 8-bit sRGB.
quint8 linearChannel(quint16 value) {
    // Values above 8192 are cut to full intensity. 8192 gives 255, and 2048, a quarter of the
    // light, gives 137 rather than 64 because of the sRGB curve.
    const qreal linear = std::min<qreal>(value / 8192.0, 1.0);
    const qreal srgb =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return quint8(qRound(srgb * 255));
}

// One pixel of a row in the given pixel format; indexed formats look their colours up.
QRgb bitmapPixel(quint32 format, const uchar *row, qint64 x, const QList<QRgb> &palette) {
    // Put together from bytes, low one first, so the result doesn't depend on the machine's byte
    // order or on the row's alignment.
    const auto u16 = [&](qint64 at) { return quint16(row[at] | row[at + 1] << 8); };
    // A pixel may name an entry past the end of a short palette; value() then gives opaque black
    // instead of reading out of bounds.
    const auto index = [&](qint64 i) { return palette.value(qsizetype(i), qRgb(0, 0, 0)); };
    // Repeats the top bits in the low ones so that the range is filled: 31 becomes 255 and 16
    // becomes 132. A bare shift would leave full white at 248.
    const auto five = [](int v) { return (v << 3) | (v >> 2); };
    switch (format) {
        case PixelFormat1bppIndexed:
            // The leftmost pixel is the highest bit: pixel 10 is bit 5 of the second byte. With
            // four bits per pixel, likewise, the even pixel is the upper half of its byte.
            return index((row[x / 8] >> (7 - x % 8)) & 1);
        case PixelFormat4bppIndexed:
            return index(x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
        case PixelFormat8bppIndexed:
            return index(row[x]);
        case PixelFormat16bppGrayScale: {
            const int grey = u16(2 * x) >> 8;
            return qRgb(grey, grey, grey);
        }
        case PixelFormat16bppRGB555:
        case PixelFormat16bppARGB1555: {
            const quint16 v = u16(2 * x);
            // The top bit means something only in the ARGB form, where it switches between opaque
            // and fully transparent. In RGB555 it is ignored.
            const int alpha = format == PixelFormat16bppRGB555 || (v & 0x8000) ? 255 : 0;
            return qRgba(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31), alpha);
        }
        case PixelFormat16bppRGB565: {
            const quint16 v = u16(2 * x);
            // Green has six bits here, so it is widened by its own shifts: 63 gives 252 | 3, which
            // is 255.
            return qRgb(five(v >> 11), ((v >> 5) & 63) << 2 | ((v >> 5) & 63) >> 4, five(v & 31));
        }
        case PixelFormat24bppRGB:
            return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        case PixelFormat32bppRGB:
            return qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
        case PixelFormat32bppARGB:
        case PixelFormat32bppPARGB:
            // Both formats are copied as they are. The premultiplied one isn't divided by its
            // alpha, because bitmapObject gives it an image in Qt's premultiplied format.
            return qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
        case PixelFormat48bppRGB:
            return qRgb(linearChannel(u16(6 * x + 4)), linearChannel(u16(6 * x + 2)),
                        linearChannel(u16(6 * x)));
        case PixelFormat64bppARGB:
        case PixelFormat64bppPARGB: {
            // Alpha is a fraction, not light; a premultiplied colour is taken apart first.
            const qreal alpha = std::min<qreal>(u16(8 * x + 6) / 8192.0, 1.0);
            const auto channel = [&](qint64 at) {
                qreal v = u16(at);
                // An alpha of 4096 is 0.5, so a stored 4096 becomes 8192, full intensity. It has
                // to be divided while still linear, before the sRGB curve. With an alpha of 0
                // there is no colour to recover and 0 stands in.
                if (format == PixelFormat64bppPARGB) v = alpha > 0 ? v / alpha : 0;
                return linearChannel(quint16(std::min<qreal>(v, 8192)));
            };
            return qRgba(channel(8 * x + 4), channel(8 * x + 2), channel(8 * x),
                         qRound(alpha * 255));
        }
        default:
            return 0;
    }
}

// A bitmap: raw pixels in any of the formats EMF+ names, with a palette before the indexed
// ones, or a compressed file (PNG, JPEG, GIF, BMP, TIFF) decoded by Qt's readers.
QImage bitmapObject(const Record &r, qint64 at, Canvas &canvas) {
    // Twenty bytes of fixed fields, then the data. The width, height, stride and format count for
    // raw pixels only; a compressed file brings its own.
    const qint64 width = r.s32(at), height = r.s32(at + 4), stride = r.s32(at + 8);
    const quint32 format = r.u32(at + 12);
    qint64 data = at + 20;
    if (r.u32(at + 16) == BitmapDataTypeCompressed) {
        if (!r.has(data, 1)) return {};
        return canvas.decodeImage(
            QByteArrayView(reinterpret_cast<const char *>(r.data()) + data, r.size() - data));
    }
    // From here on the pixels are raw. The palette, when the format has one, lies between the
    // fixed fields and the rows, so data must be moved past it before the rows are checked.
    const qint64 bits = (format & PixelFormatBitsMask) >> 8;
    QList<QRgb> palette;
    if (format & PixelFormatIndexed) {  // the palette: flags, count, then ARGB entries
        const qint64 count = r.u32(data + 4);
        // 256 entries are as many as an 8-bit index can reach. Bounding the count also keeps the
        // loop and the offset after it small.
        if (count > 256 || !r.hasArray(data + 8, count, 4)) return {};
        for (qint64 i = 0; i < count; ++i) palette.append(r.u32(data + 8 + 4 * i));
        data += 8 + 4 * count;
    }
    // The sizes are 64-bit, so the product of two 32-bit numbers can't overflow. The stride must
    // hold a full row, rounded up to bytes: 10 pixels of 1 bit need 2, and a negative stride fails
    // too. The charge comes last, so a bitmap refused by an earlier test costs the budget nothing.
    if (!knownPixelFormat(format) || width <= 0 || height <= 0 ||
        width * height > kMaxBitmapPixels || stride < (width * bits + 7) / 8 ||
        !r.hasArray(data, height, stride) || !canvas.chargeBitmap(width, height))
        return {};
    // Only the 32-bit premultiplied format stays so. bitmapPixel takes the 64-bit one apart, so
    // its pixels go into a plain ARGB image.
    const bool premultiplied = format == PixelFormat32bppPARGB;
    QImage image(int(width), int(height),
                 premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    if (image.isNull()) return {};  // no memory for it
    for (int y = 0; y < height; ++y) {
        const uchar *row = r.data() + data + y * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (qint64 x = 0; x < width; ++x) out[x] = bitmapPixel(format, row, x, palette);
    }
    return image;
}

// A metafile image: WMF (with or without its placeable header), or EMF with or without
// EMF+ records. Its space is the picture's frame: the EMF frame in reference pixels, the
// WMF window from its origin.
std::shared_ptr<const EmbeddedMetafile> metafileObject(const Record &r, qint64 at) {
    // The metafile's type and byte size come first, then its bytes. A null pointer stands for
    // whatever can't be read: an empty or cut-off file, a failed scan, an unknown type or a frame
    // without area.
    const quint32 type = r.u32(at);
    const qint64 size = r.u32(at + 4);
    if (!r.has(at + 8, size) || size == 0) return {};
    auto embedded = std::make_shared<EmbeddedMetafile>();
    embedded->bytes = r.bytes(at + 8, size);
    switch (type) {
        case MetafileTypeWmf:
        case MetafileTypeWmfPlaceable: {
            const Scanned<WmfLayout> scanned = scanWmf(embedded->bytes);
            if (scanned.error != LoadError::None) return {};
            embedded->layout = scanned.layout;
            embedded->wmfFrame = wmfFrame(embedded->bytes, scanned.layout);
            // A window extent may be negative, which turns an axis round; the bounds need only its
            // size. A window of 200 by -100 gives a box of 200 by 100 at the origin.
            embedded->bounds = QRectF(0, 0, std::abs(embedded->wmfFrame.windowExt.width()),
                                      std::abs(embedded->wmfFrame.windowExt.height()));
            break;
        }
        case MetafileTypeEmf:
        case MetafileTypeEmfPlusOnly:
        case MetafileTypeEmfPlusDual: {
            const Scanned<EmfLayout> scanned = scanEmf(embedded->bytes);
            if (scanned.error != LoadError::None) return {};
            embedded->layout = scanned.layout;
            embedded->emfFrame = emfFrame(embedded->bytes, scanned.layout);
            embedded->bounds = embedded->emfFrame.frame;
            break;
        }
        default:
            return {};
    }
    // Source rectangles and texture tiles are measured in these bounds, and a picture without area
    // would give them nothing to work with.
    if (embedded->bounds.isEmpty()) return {};
    return embedded;
}

// The image object: a bitmap (raw pixels or a compressed file: PNG, JPEG, GIF...) or a
// metafile; null for what cannot be read. The canvas charges a bitmap's pixels first.
PlusImage imageObject(const Record &r, qint64 at, Canvas &canvas) {
    // The word at 4 tells the kind and the payload follows it. A metafile is scanned here but not
    // drawn; that waits for playEmbedded.
    if (r.u32(at + 4) == ImageTypeMetafile) return {QImage(), metafileObject(r, at + 8)};
    if (r.u32(at + 4) != ImageTypeBitmap) return {};
    return {bitmapObject(r, at + 8, canvas), {}};
}

// Pictures inside pictures go this deep at most: a file that holds itself, or a chain of
// them, ends here rather than on the stack's end. Their work is charged to one budget.
constexpr int kMaxNesting = 4;

// Plays an image's metafile into the painter, whose transform maps the image's space.
void playEmbedded(const EmbeddedMetafile &m, QPainter &painter, Canvas &outer) {
    // The depth is read from the canvas that is drawing now, which is also handed on to the inner
    // player, so that the count can go on from there.
    if (outer.depth() >= kMaxNesting) return;
    if (const auto *wmf = std::get_if<WmfLayout>(&m.layout))
        playWmf(m.bytes, *wmf, m.wmfFrame, painter, m.bounds, &outer);
    else
        playEmf(m.bytes, std::get<EmfLayout>(m.layout), m.emfFrame, painter, m.bounds, &outer);
}

// An image as pixels, for a texture: a metafile drawn at a pixel per unit of its space,
// charged as a bitmap of that size.
QImage tileImage(const PlusImage &image, Canvas &canvas) {
    if (!image.metafile) return image.image;
    // The size is rounded up so that a partial last pixel isn't lost: 100.2 units make a tile of
    // 101 pixels. It is charged before the memory is taken.
    const QRectF bounds = image.metafile->bounds;
    const qint64 width = qCeil(bounds.width()), height = qCeil(bounds.height());
    if (!canvas.chargeBitmap(width, height)) return {};
    QImage tile(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (tile.isNull()) return {};
    // A new QImage holds undefined pixels, and the metafile need not paint all of them.
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    // Moves the picture's top left corner to the tile's, since an EMF frame need not start at the
    // origin.
    painter.setTransform(QTransform::fromTranslate(-bounds.left(), -bounds.top()));
    playEmbedded(*image.metafile, painter, canvas);
    return tile;
}

// A texture's tile: the image, with mirrored copies beside and below it for the flipping
// wrap modes. Clamping has no Qt counterpart and tiles too.
QImage textureTile(const QImage &image, quint32 wrapMode) {
    // With both flips a 10 by 10 image becomes 20 by 20, four copies turned so that neighbours
    // mirror each other. Plain repetition of that tile then gives the flipped pattern.
    const bool flipX = wrapMode == WrapModeTileFlipX || wrapMode == WrapModeTileFlipXY,
               flipY = wrapMode == WrapModeTileFlipY || wrapMode == WrapModeTileFlipXY;
    // The check assumes both flips, the largest case, before the tile is allocated. An image too
    // large for that repeats without mirroring.
    if (!(flipX || flipY) || 4 * qint64(image.width()) * image.height() > kMaxBitmapPixels)
        return image;
    QImage tile(image.width() * (flipX ? 2 : 1), image.height() * (flipY ? 2 : 1),
                QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tile);
    // The tile's memory hasn't been cleared, so the copies must replace what is there, alpha
    // included. Blending would mix transparent parts with undefined pixels.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image);
    if (flipX) p.drawImage(image.width(), 0, image.mirrored(true, false));
    if (flipY) p.drawImage(0, image.height(), image.mirrored(false, true));
    if (flipX && flipY) p.drawImage(image.width(), image.height(), image.mirrored(true, true));
    return tile;
}

// A gradient's stops from its preset colours or blend factors at p: a count, the positions,
// then as many colours, or factors of the way from one colour to the other. Positions run
// the other way when reversed. Empty when the table is unsound.
QGradientStops blendStops(const Record &r, qint64 p, bool presets, QColor from, QColor to,
                          bool reversed) {
    const qint64 count = r.u32(p);
    // Positions and values are four bytes each, hence twice the count. With 3 entries, the second
    // value lies 20 bytes from the start of the table: 4 for the count, 12 for the positions and 4
    // for the first value.
    if (count < 2 || count > 256 || !r.hasArray(p + 4, 2 * count, 4)) return {};
    const auto mix = [&](qreal f) {
        const auto channel = [f](qreal a, qreal b) { return a + f * (b - a); };
        return QColor::fromRgbF(
            channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
    };
    QGradientStops stops;
    for (qint64 i = 0; i < count; ++i) {
        // std::clamp lets NaN through, so a value that isn't finite has to be replaced before it
        // gets there.
        const qreal at = std::isfinite(r.f32(p + 4 + 4 * i)) ? r.f32(p + 4 + 4 * i) : 0;
        const qreal position = std::clamp<qreal>(reversed ? 1 - at : at, 0, 1);
        const qint64 value = p + 4 + 4 * (count + i);
        const qreal factor = std::isfinite(r.f32(value)) ? r.f32(value) : 0;
        stops.append(
            {position, presets ? argb(r.u32(value)) : mix(std::clamp<qreal>(factor, 0, 1))});
    }
    // QGradient wants its stops in rising order, and a reversed table comes in falling order. The
    // sort is stable, so stops at the same position keep their order in the table.
    std::stable_sort(
        stops.begin(), stops.end(),
        [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });
    return stops;
}

// A path gradient as a radial one: from the centre point out to the ellipse that bounds
// the boundary, in the centre colour, then the blend or preset colours, then the first
// surrounding colour. It paints only inside its boundary.
PlusBrush pathGradient(const Record &r, qint64 at) {
    // Reads the fixed fields, then the surrounding colours, the boundary, the transform and the
    // blend table, whose places depend on the sizes before them. When the colours don't fit the
    // record or the boundary has no usable extent, the result is a solid brush in the centre
    // colour with no limit on its area.
    const quint32 flags = r.u32(at + 8);
    const QColor centreColour = argb(r.u32(at + 16));
    const QPointF centre(r.f32(at + 20), r.f32(at + 24));
    const qint64 colours = r.u32(at + 28);
    if (!r.hasArray(at + 32, colours, 4)) return {QBrush(centreColour), {}};
    const QColor surround = colours > 0 ? argb(r.u32(at + 32)) : centreColour;
    qint64 p = at + 32 + 4 * colours;
    QPainterPath boundary;
    // The boundary is either a whole path object behind its size in bytes, or a count and plain
    // points to be closed into a polygon. Either way p must end up just past it.
    if (flags & BrushDataPath) {
        boundary = pathObject(r, p + 4);
        p += 4 + r.u32(p);
    } else {
        const qint64 count = r.u32(p);
        boundary.addPolygon(points(r, p + 4, count, false, false));
        boundary.closeSubpath();
        p += 4 + 8 * std::min<qint64>(count, kMaxPoints);
    }
    QTransform transform;
    if (flags & BrushDataTransform) {
        transform = matrix(r, p);
        if (!saneTransform(transform)) transform = QTransform();
        p += 24;
    }
    const QRectF box = boundary.boundingRect();
    // The extents are divided by below, so an empty box has to be turned away first.
    if (box.width() <= 0 || box.height() <= 0 || !finite(centre) || !finite(box.topLeft()) ||
        !finite(box.bottomRight()))
        return {QBrush(centreColour), {}};
    // The gradient is set up on a unit circle and stretched onto the box by the brush's transform,
    // as QRadialGradient itself knows only circles. For a box of 200 by 100 at the origin and a
    // centre of (150, 50), the radii are 100 and 50 and the focus is (0.5, 0).
    const QPointF radius(box.width() / 2, box.height() / 2);
    QPointF focus((centre.x() - box.center().x()) / radius.x(),
                  (centre.y() - box.center().y()) / radius.y());
    // The focus has to stay inside the circle for the colours to run outwards from it. One on or
    // beyond the edge is pulled back along its own direction to 0.99.
    if (const qreal length = std::hypot(focus.x(), focus.y()); length > 0.99)
        focus *= 0.99 / length;
    QRadialGradient gradient(QPointF(0, 0), 1, focus);
    gradient.setColorAt(0, centreColour);
    gradient.setColorAt(1, surround);
    // Preset colours and blend factors count from the boundary (0) in to the centre (1).
    if (flags & (BrushDataPresetColours | BrushDataBlendFactorsH))
        if (const QGradientStops stops =
                blendStops(r, p, flags & BrushDataPresetColours, surround, centreColour, true);
            !stops.isEmpty())
            gradient.setStops(stops);
    QBrush brush(gradient);
    // The order matters: the unit circle is first scaled to the box, then moved to its centre, and
    // only then put through the brush's own transform.
    brush.setTransform(QTransform::fromScale(radius.x(), radius.y()) *
                       QTransform::fromTranslate(box.center().x(), box.center().y()) * transform);
    // The brush has been transformed, so the boundary must be too, or colours and area would come
    // apart. fill() clips to it.
    return {brush, transform.map(boundary)};
}

// The brush object: solid, hatched, texture, path or linear gradient.
PlusBrush brushObject(const Record &r, qint64 at, Canvas &canvas) {
    // Unknown types and unreadable textures come out as plain grey, so a shape drawn with such a
    // brush stays visible.
    const quint32 type = r.u32(at + 4);
    switch (type) {
        case BrushSolidColour:
            return {QBrush(argb(r.u32(at + 8))), {}};
        case BrushHatchFill: {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
            // The table covers the first six hatch styles; a higher number gets an even dot
            // pattern, in the foreground colour like the others.
            const quint32 style = r.u32(at + 8);
            return {QBrush(argb(r.u32(at + 12)),
                           style < std::size(hatches) ? hatches[style] : Qt::Dense4Pattern),
                    {}};
        }
        case BrushTextureFill: {
            // The optional transform, then the image; a pixel per world unit.
            const quint32 flags = r.u32(at + 8);
            // The matrix's 24 bytes come before the image when the flag is set. They have to be
            // skipped even if the matrix itself turns out to be unsound.
            const qint64 imageAt = at + 16 + (flags & BrushDataTransform ? 24 : 0);
            const QImage image = tileImage(imageObject(r, imageAt, canvas), canvas);
            if (image.isNull()) return {QBrush(Qt::gray), {}};
            QBrush brush(textureTile(image, r.u32(at + 12)));
            if (flags & BrushDataTransform)
                if (const QTransform t = matrix(r, at + 16); saneTransform(t))
                    brush.setTransform(t);
            return {brush, {}};
        }
        case BrushPathGradient:
            return pathGradient(r, at);
        case BrushLinearGradient: {
            const quint32 flags = r.u32(at + 8);
            const QRectF box = rectF(r, at + 16);
            const QColor start = argb(r.u32(at + 32)), end = argb(r.u32(at + 36));
            // Runs along the top edge of the box, so it is horizontal before the transform; a
            // slanted gradient gets its direction from the matrix alone.
            QLinearGradient gradient(box.topLeft(), QPointF(box.right(), box.top()));
            gradient.setColorAt(0, start);
            gradient.setColorAt(1, end);
            gradient.setSpread(r.u32(at + 12) == WrapModeTile ? QGradient::RepeatSpread
                                                              : QGradient::PadSpread);
            // The transform, then the preset colours or the blend factors (one axis's: a
            // linear gradient blends along one).
            const qint64 blendAt = at + 48 + (flags & BrushDataTransform ? 24 : 0);
            // The table starts 48 bytes in, or 72 when a matrix comes first. If it is unsound, the
            // two end colours set above stay.
            if (flags & (BrushDataPresetColours | BrushDataBlendFactorsH | BrushDataBlendFactorsV))
                if (const QGradientStops stops =
                        blendStops(r, blendAt, flags & BrushDataPresetColours, start, end, false);
                    !stops.isEmpty())
                    gradient.setStops(stops);
            QBrush brush(gradient);
            if (flags & BrushDataTransform) {
                const QTransform t = matrix(r, at + 48);
                if (saneTransform(t)) brush.setTransform(t);
            }
            return {brush, {}};
        }
        default:
            return {QBrush(Qt::gray), {}};
    }
}

enum PlusCustomCapType : quint32 { CustomCapDefault = 0, CustomCapAdjustableArrow };
enum PlusCustomCapFlag : quint32 { CustomCapFillPath = 0x1, CustomCapLinePath = 0x2 };

// A size in a cap's data, kept to what a cap of pen widths can sensibly be.
qreal capSize(const Record &r, qint64 at) {
    // Clamping alone wouldn't do, as NaN passes through it. What isn't finite counts as 0, which
    // the callers take as missing.
    const qreal v = r.f32(at);
    return std::isfinite(v) ? std::clamp<qreal>(v, 0, 100) : 0;
}

// An adjustable arrow: its tip on the line's end, its wings a height back; a filled one
// hides the line up to its notch.
std::optional<CustomCap> arrowCap(const Record &r, qint64 at) {
    // 36 bytes from here reach just past the scale, the last field read.
    if (!r.has(at + 8, 36)) return std::nullopt;
    // The inset is kept to the height, so that the notch can't pass the tip.
    const qreal width = capSize(r, at + 8), height = capSize(r, at + 12),
                inset = std::min(capSize(r, at + 16), height);
    const bool filled = r.u32(at + 20) != 0;
    const qreal scale = capSize(r, at + 40) > 0 ? capSize(r, at + 40) : 1;
    if (width <= 0 || height <= 0) return std::nullopt;
    QPainterPath head;
    // The line ends at the origin, so the arrow lies at negative y. A width of 2, height of 3 and
    // inset of 1 give the tip (0,0), the wings (1,-3) and (-1,-3), and the notch (0,-2).
    head.addPolygon(QPolygonF({QPointF(0, 0), QPointF(width / 2, -height),
                               QPointF(0, inset - height), QPointF(-width / 2, -height)}));
    head.closeSubpath();
    head = QTransform::fromScale(scale, scale).map(head);
    CustomCap cap;
    (filled ? cap.fill : cap.outline) = head;
    // The line ends at the notch, 2 pen widths back in that example, so its square end doesn't
    // show beside the tip. An outlined arrow leaves the line at full length.
    if (filled) cap.inset = (height - inset) * scale;
    return cap;
}

// A custom cap of paths: one filled, one stroked, or both, and the line shortened by its
// base inset.
std::optional<CustomCap> pathCap(const Record &r, qint64 at) {
    const quint32 flags = r.u32(at + 8);
    const qreal scale = capSize(r, at + 36) > 0 ? capSize(r, at + 36) : 1;
    if (!r.has(at + 8, 48)) return std::nullopt;
    CustomCap cap;
    cap.inset = capSize(r, at + 16) * scale;
    // The paths follow the fixed fields, the filled one first, each behind its size in bytes. The
    // loop goes through them in that order, and a path missing from the flags takes up no room.
    qint64 p = at + 56;
    for (const quint32 part : {CustomCapFillPath, CustomCapLinePath}) {
        if (!(flags & part)) continue;
        const qint64 length = r.u32(p);
        const QPainterPath path = QTransform::fromScale(scale, scale).map(pathObject(r, p + 4));
        (part == CustomCapFillPath ? cap.fill : cap.outline) = path;
        // Moves on by the stated size rather than by what the path reader used. The bound keeps an
        // absurd size from running the offset away.
        p += 4 + std::min<qint64>(length, 1 << 24);
    }
    // With nothing to draw there is no cap at all, and so the line isn't shortened either.
    if (cap.fill.isEmpty() && cap.outline.isEmpty()) return std::nullopt;
    return cap;
}

std::optional<CustomCap> customCap(const Record &r, qint64 at) {
    switch (r.u32(at + 4)) {
        case CustomCapDefault:
            return pathCap(r, at);
        case CustomCapAdjustableArrow:
            return arrowCap(r, at);
        default:
            return std::nullopt;
    }
}

// Takes distance off one end of a line, dropping the points it passes; the line may be left
// with fewer than two points.
void shorten(QPolygonF &line, bool atEnd, qreal distance) {
    // Turning the line round lets the loop work on its back for either end; it is turned back at
    // the end.
    if (!atEnd) std::reverse(line.begin(), line.end());
    // For (0,0), (10,0), (13,0) and a distance of 5 at the end, the last stretch of 3 goes whole,
    // leaving 2 to take from the next, so the line ends at (8,0). Repeated points have a length of
    // 0 and drop out on the way.
    while (distance > 0 && line.size() >= 2) {
        const QPointF last = line.back(), before = line[line.size() - 2];
        const qreal length = std::hypot(last.x() - before.x(), last.y() - before.y());
        if (length > distance) {
            line.back() = last + (before - last) * (distance / length);
            break;
        }
        distance -= length;
        line.removeLast();
    }
    if (!atEnd) std::reverse(line.begin(), line.end());
}

// The fixed fields are followed by the optional ones in the order of their flags, and the brush
// comes last. Its place is known only when each field before it has been stepped over, so a wrong
// size for any of them would spoil the brush.
PlusPen penObject(const Record &r, qint64 at, Canvas &canvas) {
    PlusPen result;
    const quint32 flags = r.u32(at + 8);
    result.width = std::max<qreal>(0, r.f32(at + 16));
    if (!std::isfinite(result.width)) result.width = 0;
    qint64 p = at + 20;
    // Gives the place of an optional field and moves past it, or gives -1 and stays. With only a
    // start cap and a join present and the object at 0, the cap is at 20, the join at 24 and the
    // end cap is -1.
    const auto next = [&](quint32 flag, qint64 size) {
        if (!(flags & flag)) return qint64(-1);
        const qint64 here = p;
        p += size;
        return here;
    };
    // Called for the step alone: the field isn't used, but those after it must be found.
    next(PenDataTransform, 24);
    const qint64 startCap = next(PenDataStartCap, 4), endCap = next(PenDataEndCap, 4),
                 join = next(PenDataJoin, 4);
    const qint64 miter = next(PenDataMiterLimit, 4), style = next(PenDataLineStyle, 4);
    next(PenDataDashedLineCap, 4);
    next(PenDataDashedLineOffset, 4);
    QList<qreal> dashes;
    // A dash table that is too long or cut off gives no dashes, yet p still moves past its stated
    // length.
    if (flags & PenDataDashedLine) {
        const qint64 count = r.u32(p);
        if (count <= 64 && r.hasArray(p + 4, count, 4))
            for (qint64 i = 0; i < count; ++i)
                dashes.append(std::clamp<qreal>(r.f32(p + 4 + 4 * i), 0.01, 1000));
        p += 4 + 4 * std::min<qint64>(count, 1 << 20);
    }
    next(PenDataNonCenter, 4);
    if (flags & PenDataCompoundLine) p += 4 + 4 * std::min<qint64>(r.u32(p), 1 << 20);
    if (flags & PenDataCustomStartCap) {
        // The cap data starts with its size in bytes, which is what moves p on, whatever customCap
        // makes of the contents.
        result.startCap = customCap(r, p + 4);
        p += 4 + std::min<qint64>(r.u32(p), 1 << 24);
    }
    if (flags & PenDataCustomEndCap) {
        result.endCap = customCap(r, p + 4);
        p += 4 + std::min<qint64>(r.u32(p), 1 << 24);
    }
    // Only the QBrush is taken. The width of 1 is a filler that stroke() replaces.
    QPen pen(brushObject(r, p, canvas).brush, 1);
    const auto cap = [&](qint64 at2) {
        switch (at2 < 0 ? LineCapFlat : r.u32(at2)) {
            case LineCapSquare:
                return Qt::SquareCap;
            case LineCapRound:
                return Qt::RoundCap;
            default:
                return Qt::FlatCap;
        }
    };
    // A QPen has a single cap style for both ends. The start cap decides when it is given, else
    // the end cap; with neither, the lambda falls back to flat.
    pen.setCapStyle(startCap >= 0 ? cap(startCap) : cap(endCap));
    switch (join < 0 ? LineJoinMiter : r.u32(join)) {
        case LineJoinBevel:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case LineJoinRound:
            pen.setJoinStyle(Qt::RoundJoin);
            break;
        default:
            pen.setJoinStyle(Qt::MiterJoin);
    }
    if (miter >= 0 && std::isfinite(r.f32(miter)))
        pen.setMiterLimit(std::clamp<qreal>(r.f32(miter), 1, 100));
    switch (style < 0 ? LineStyleSolid : r.u32(style)) {
        case LineStyleDash:
            pen.setStyle(Qt::DashLine);
            break;
        case LineStyleDot:
            pen.setStyle(Qt::DotLine);
            break;
        case LineStyleDashDot:
            pen.setStyle(Qt::DashDotLine);
            break;
        case LineStyleDashDotDot:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        case LineStyleCustom:
            // Qt's dash patterns are pairs of a dash and a gap, so an odd or empty list is left
            // out and the line stays solid.
            if (dashes.size() >= 2 && dashes.size() % 2 == 0) pen.setDashPattern(dashes);
            break;
        default:
            break;
    }
    result.pen = pen;
    return result;
}

// A count, flags, the points and then a type for each point. The types can be found only after the
// points have been read, as relative points vary in length. If the numbers of points and types
// don't agree with the count, the path is empty.
QPainterPath pathObject(const Record &r, qint64 at) {
    const qint64 count = r.u32(at + 4);
    const quint32 flags = r.u32(at + 8);
    qint64 typesAt = 0;
    const QPolygonF pts =
        points(r, at + 12, count, flags & PathCompressed, flags & PathRelative, &typesAt);
    QPainterPath path;
    if (pts.size() != count) return path;
    // Types, one byte each or as runs of one type.
    QByteArray types;
    if (flags & PathRunLengthTypes) {
        // Stops at the count or at the end of the data. A run of length 0 adds nothing but still
        // moves on, so the loop can't stall.
        for (qint64 at2 = typesAt; types.size() < count && r.has(at2, 1);) {
            const quint8 b = r.u8(at2);
            if (b & PathRunFlag) {
                // Bytes 0x43 0x01 stand for three line points, and 0xC3 makes a run of three
                // Bezier points whatever the type byte says. The type byte is otherwise kept
                // whole, close flag included.
                const quint8 type =
                    quint8(r.u8(at2 + 1) | (b & PathRunBezier ? PathPointTypeBezier : 0));
                types.append(QByteArray(
                    std::min<qint64>(b & PathRunCountMask, count - types.size()), char(type)));
                at2 += 2;
            } else {
                types.append(char(b));
                at2 += 1;
            }
        }
    } else {
        types = r.bytes(typesAt, count);
    }
    if (types.size() != count) return path;
    for (qint64 i = 0; i < count; ++i) {
        const quint8 t = quint8(types[i]);
        if (!finite(pts[i])) return {};
        switch (t & PathPointTypeMask) {
            case PathPointTypeStart:
                path.moveTo(pts[i]);
                break;
            case PathPointTypeBezier:
                // Takes this point and the next two; the loop's own step then adds the third.
                // Fewer than three points at the end of the path are left out.
                if (i + 2 < count) {
                    path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
                    i += 2;
                }
                break;
            default:
                path.lineTo(pts[i]);
        }
        // Reads the type again instead of using t: after a curve, i stands on its last point, and
        // that is the one carrying the close flag.
        if (quint8(types[i]) & PathPointCloseSubpath) path.closeSubpath();
    }
    return path;
}

// b brought into a as the mode says.
QPainterPath combined(const QPainterPath &a, const QPainterPath &b, quint32 mode) {
    // With a from 0 to 10 and b from 5 to 15, exclude leaves 0 to 5, complement 10 to 15 and xor
    // both of these. Replace, and any mode not listed, gives b alone.
    switch (mode) {
        case CombineModeIntersect:
            return a.intersected(b);
        case CombineModeUnion:
            return a.united(b);
        case CombineModeXor:
            return a.united(b).subtracted(a.intersected(b));
        case CombineModeExclude:
            return a.subtracted(b);
        case CombineModeComplement:
            return b.subtracted(a);
        default:
            return b;
    }
}

// Region nodes: rectangles, paths, empty and infinite, combined in a tree.
QPainterPath regionNode(const Record &r, qint64 &at, int depth, qint64 &budget,
                        const QRectF &infinite) {
    QPainterPath path;
    // The budget is shared by the whole tree and the depth bounds the recursion, as a small record
    // could otherwise ask for a great deal of path arithmetic. A node cut off here counts as
    // empty.
    if (--budget < 0 || depth > 64 || !r.has(at, 4)) return path;
    const quint32 type = r.u32(at);
    at += 4;
    if (type <= CombineModeComplement) {
        // The children follow each other in the data, and at is moved along by each. They must be
        // read in two statements, left first: as arguments of one call their order would be open.
        const QPainterPath left = regionNode(r, at, depth + 1, budget, infinite);
        const QPainterPath right = regionNode(r, at, depth + 1, budget, infinite);
        return combined(left, right, type);
    }
    switch (type) {
        case RegionNodeRect:
            path.addRect(rectF(r, at));
            at += 16;
            return path;
        case RegionNodePath: {
            const qint64 size = r.u32(at);
            path = pathObject(r, at + 4);
            // Moves on by the stated size, so the next node is found even if this path couldn't be
            // read.
            at += 4 + size;
            return path;
        }
        case RegionNodeInfinite:
            // A painter path can't be unbounded, so the caller's large rectangle stands in and can
            // be combined like any other.
            path.addRect(infinite);
            return path;
        default:
            return path;  // empty
    }
}

// The pixels of the images an object holds: an image's, or a texture brush's or pen's tile.
qint64 pixelsHeld(const PlusObject &object) {
    // Widened before multiplying, so that large images can't overflow an int. Metafiles are
    // weighed at four bytes to a pixel: 4,000,000 bytes count as 1,000,000 pixels.
    const auto area = [](const QImage &image) { return qint64(image.width()) * image.height(); };
    // A metafile's bytes weigh as much as a bitmap's pixels would.
    if (const auto *image = std::get_if<PlusImage>(&object))
        return area(image->image) + (image->metafile ? image->metafile->bytes.size() / 4 : 0);
    if (const auto *brush = std::get_if<PlusBrush>(&object))
        return area(brush->brush.textureImage());
    if (const auto *pen = std::get_if<PlusPen>(&object))
        return area(pen->pen.brush().textureImage());
    return 0;
}

// The objects EMF+ records define, in the slots their flags name; a new object takes the
// place of the one in its slot. The images and textures held keep to one large bitmap's
// pixels at most.
class PlusObjectTable {
public:
    // The object in the slot when it is of the kind asked for, else nullptr.
    template <typename Kind>
    const Kind *find(quint32 slot) const {
        // A slot out of range, an empty one and one holding another kind all give nullptr, so a
        // caller needs just one test. The pointer refers into the table and is good only until
        // something is stored in that slot.
        return slot < kObjects ? std::get_if<Kind>(&m_slots[slot]) : nullptr;
    }
    // An object past the bound on pixels leaves its slot unset.
    void store(quint32 slot, PlusObject object) {
        if (slot >= kObjects) return;
        PlusObject &stored = m_slots[slot];
        // The old object's pixels are given back first, so that one large image can take the place
        // of another.
        m_heldPixels -= pixelsHeld(stored);
        const qint64 pixels = pixelsHeld(object);
        if (m_heldPixels + pixels > bitmapPixelLimit()) {
            // The object that was there goes too. Keeping it would let later records draw with
            // something the file had already replaced.
            stored = std::monostate{};
            return;
        }
        stored = std::move(object);
        m_heldPixels += pixels;
    }

private:
    std::array<PlusObject, kObjects> m_slots;
    qint64 m_heldPixels = 0;
};

// Calls play(record, flags) for each EMF+ record in a comment until it returns false; false
// when the comment holds no EMF+ records.
template <typename Play>
bool forEachPlusRecord(const Record &comment, Play play) {
    // Comment: data size, then the data; EMF+ data opens with its signature.
    if (comment.u32(12) != kPlusSignature || !comment.has(8, 8)) return false;
    // The comment's data size is at 8 and counts from 12, signature included, so the records start
    // at 16. The shorter of that size and the record's real one is the limit.
    const qint64 end = std::min<qint64>(comment.size(), 12 + qint64(comment.u32(8)));
    for (qint64 at = 16; at + 12 <= end;) {
        const quint16 type = comment.u16(at), flags = comment.u16(at + 2);
        const qint64 size = comment.u32(at + 4), dataSize = comment.u32(at + 8);
        // A size below 12 doesn't cover the record's own header, and 0 would keep the loop in
        // place. The other tests stop a record from reaching past the comment, or its data past
        // the record. The walk ends there; records already passed on stay played.
        if (size < 12 || size > end - at || dataSize > size - 12) break;
        // The record handed on starts after the 12-byte header, so the offsets in the players
        // count from the data's first byte. The flags have no place in it and travel beside it.
        if (!play(Record(type, comment.data() + at + 12, qsizetype(dataSize)), flags)) break;
        at += size;
    }
    // True even when play stopped early or a record was broken: it only says that the comment
    // belonged to EMF+.
    return true;
}

// Whether an object's kind and format are ones the player draws (its contents may still
// be unsound).
bool objectPlayable(const Record &r, int type) {
    // The offsets are those storeObject's readers use with the object at 0: an image's kind at 4,
    // a metafile's type at 8, and for a bitmap the pixel format at 20 and the data's kind at 24.
    switch (type) {
        case ObjectBrush:
            return r.u32(4) <= BrushLinearGradient;
        case ObjectImage:
            if (r.u32(4) == ImageTypeMetafile)
                return r.u32(8) >= MetafileTypeWmf && r.u32(8) <= MetafileTypeEmfPlusDual;
            return r.u32(4) == ImageTypeBitmap &&
                   (r.u32(24) == BitmapDataTypeCompressed || knownPixelFormat(r.u32(20)));
        case ObjectPen:
        case ObjectPath:
        case ObjectRegion:
        case ObjectFont:
        case ObjectStringFormat:
        case ObjectImageAttributes:
        case ObjectCustomLineCap:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The EMF+ graphics state, kept from one comment to the next because a picture's records may be
// spread over many. World and page transforms and the clip belong to what Save stores; the objects
// and the resolution do not.
struct EmfPlusPlayer::State {
    explicit State(Canvas &c) : canvas(c) {}
    Canvas &canvas;
    bool seenHeader = false;
    bool plainAllowed = false;
    bool ended = false;
    qreal dpiX = 96, dpiY = 96;
    QTransform world;
    int pageUnit = 0;
    qreal pageScale = 1;
    // No value means no clip at all, which is not the same as an empty path, where nothing may be
    // drawn.
    std::optional<QPainterPath> clip;  // reference device coordinates
    struct Saved {
        QTransform world;
        int pageUnit;
        qreal pageScale;
        std::optional<QPainterPath> clip;
    };
    // Keyed by the number the file gives each saved state. The map's order matters too: playState
    // drops the states that come after the restored one.
    std::map<quint32, Saved> saved;
    PlusObjectTable objects;
    // An object arriving in pieces.
    QByteArray pending;
    qint64 pendingTotal = 0;
    // -1 while no object is being put together.
    int pendingSlot = -1;

    QTransform page() const {
        // World units have no scale of their own and count as 1. With inches at 96 dpi and a page
        // scale of 0.01, one page unit is 0.96 pixels.
        const qreal ux = unitScale(pageUnit, dpiX), uy = unitScale(pageUnit, dpiY);
        return QTransform::fromScale((ux > 0 ? ux : 1) * pageScale, (uy > 0 ? uy : 1) * pageScale);
    }
    // World units to reference device pixels.
    QTransform toDevice() const { return world * page(); }

    // The dispatcher, and a player per family of records.
    void play(const Record &r, PlusRecord type, quint16 flags);
    void playControl(const Record &r, PlusRecord type);
    void playShape(const Record &r, PlusRecord type, quint16 flags);
    void pointShape(const Record &r, PlusRecord type, quint16 flags);
    void ellipseShape(const Record &r, PlusRecord type, quint16 flags);
    void playImage(const Record &r, PlusRecord type, quint16 flags);
    void playState(const Record &r, PlusRecord type);
    void playTransform(const Record &r, PlusRecord type, quint16 flags);
    void playClip(const Record &r, PlusRecord type, quint16 flags);
    void clear(QColor colour);
    void multiplyWorld(const QTransform &t, bool after);
    void object(const Record &r, quint16 flags);
    void storeObject(int slot, int type, const Record &data);
    PlusBrush brush(quint32 id, bool isColour) const;
    const PlusPen *pen(quint32 id) const;
    void fill(const QPainterPath &path, const PlusBrush &brush);
    void stroke(const QPainterPath &path, const PlusPen &pen);
    void image(const PlusImage &image, const QRectF &source, const QTransform &placement);
    void text(const Record &r, quint16 flags);
    void driverText(const Record &r, quint16 flags);
    void setClip(const QPainterPath &devicePath, quint32 mode);
    bool begin(QPainter &p, const QTransform &t);
};

EmfPlusPlayer::EmfPlusPlayer(Canvas &canvas) : m(std::make_unique<State>(canvas)) {}
// Defined here because State is complete only in this file, and the unique_ptr needs that to
// delete it.
EmfPlusPlayer::~EmfPlusPlayer() = default;

bool EmfPlusPlayer::active() const {
    return m->seenHeader;
}

// Plain EMF records may draw in three cases: when no EMF+ header has come, right after a GetDC
// record, and once the EMF+ part has ended. Otherwise a picture that holds both would be drawn
// twice.
bool EmfPlusPlayer::plainRecordsAllowed() const {
    return !m->seenHeader || m->plainAllowed || m->ended;
}

bool EmfPlusPlayer::playComment(const Record &comment) {
    return forEachPlusRecord(comment, [&](const Record &r, quint16 flags) {
        // Set before the test below, so that the header is itself played and sets the resolution.
        // EMF+ records ahead of it are passed over.
        if (recordType(r) == PlusRecord::Header) m->seenHeader = true;
        if (!m->seenHeader || m->ended) return true;
        // Each record counts, so a comment of many costly ones is cut like a file of them.
        if (!m->canvas.budget().charge()) return false;
        // Worked out anew for each record, so the permission GetDC gives lasts only until the next
        // EMF+ record.
        m->plainAllowed = recordType(r) == PlusRecord::GetDC;
        m->play(r, recordType(r), flags);
        return true;
    });
}

// Looks through a comment without drawing, to tell whether this player could show the picture. It
// stops at the first thing it can't play, as nothing later would change the answer.
void EmfPlusSurvey::add(const Record &comment) {
    forEachPlusRecord(comment, [&](const Record &r, quint16 flags) {
        if (recordType(r) == PlusRecord::Header)
            m_dual = flags & FlagDualHeader;
        else if (familyOf(recordType(r)) == Family::Unplayed)
            m_unplayable = true;
        else if (recordType(r) == PlusRecord::Object)
            addObject(r, flags);
        return !m_unplayable;
    });
}

void EmfPlusSurvey::addObject(const Record &r, quint16 flags) {
    const int slot = flags & FlagObjectId;
    const bool continued = flags & FlagContinued;
    // Only an object's first piece holds its kind and format. Judging a later piece by the same
    // offsets would read them out of the middle of its data.
    if (m_pieceSlot == slot) {  // a later piece of one already looked at
        if (!continued) m_pieceSlot = -1;
        return;
    }
    if (continued) m_pieceSlot = slot;
    // A continued piece opens with the object's total size, which is skipped so that the offsets
    // match those of a whole object. The bounds keep the pointer and length within a piece shorter
    // than 4 bytes.
    const Record data = continued ? Record(0, r.data() + std::min<qsizetype>(4, r.size()),
                                           std::max<qsizetype>(0, r.size() - 4))
                                  : r;
    if (!objectPlayable(data, objectTypeOf(flags))) m_unplayable = true;
}

// Gathers an object that comes in pieces and stores it once it is whole; an object in a single
// record goes straight on. The pieces but the last carry the continuation flag and start with the
// total size, so 100 bytes may come as a flagged 60 and an unflagged 40.
void EmfPlusPlayer::State::object(const Record &r, quint16 flags) {
    const int slot = flags & FlagObjectId;
    const int type = objectTypeOf(flags);
    if (slot >= kObjects) return;
    if (flags & FlagContinued) {  // the total size, then a piece
        const qint64 total = r.u32(0);
        // Another slot or another total means a new object, and what was left of an unfinished one
        // is dropped.
        if (pendingSlot != slot || pendingTotal != total) {
            pending.clear();
            pendingSlot = slot;
            pendingTotal = total;
        }
        // Tested before appending, so the buffer never grows past the size announced or past the
        // bound. A piece that would do so ends the whole object.
        if (total > kMaxObjectBytes || pending.size() + r.size() - 4 > total) {
            pending.clear();
            pendingSlot = -1;
            return;
        }
        pending.append(r.bytes(4, r.size() - 4));
        return;
    }
    if (pendingSlot == slot && !pending.isEmpty()) {
        // The last piece comes without the continuation flag.
        pending.append(r.bytes(0, r.size()));
        // The Record below only points at these bytes, so they need an owner that lasts through
        // storeObject. The copy shares the data, and pending can be cleared at once.
        const QByteArray whole = pending;
        pending.clear();
        pendingSlot = -1;
        storeObject(slot, type,
                    Record(0, reinterpret_cast<const uchar *>(whole.constData()), whole.size()));
        return;
    }
    storeObject(slot, type, r);
}

// Reads the object and puts it in its slot. What can't be read stays a monostate and is stored all
// the same, so that later records find nothing instead of the slot's former object.
void EmfPlusPlayer::State::storeObject(int slot, int type, const Record &r) {
    PlusObject o;
    switch (type) {
        case ObjectBrush:
            o = PlusBrush{brushObject(r, 0, canvas)};
            break;
        case ObjectPen:
            o = penObject(r, 0, canvas);
            break;
        case ObjectPath:
            o = pathObject(r, 0);
            break;
        case ObjectRegion: {
            // The tree's first node follows two words of header. Regions end up as painter paths
            // just like path objects, which is why FillRegion and FillPath, and the two clip
            // records, can share their code.
            qint64 at = 8;
            qint64 budget = kMaxRegionNodes;
            o = regionNode(r, at, 0, budget, QRectF(-1e6, -1e6, 2e6, 2e6));
            break;
        }
        case ObjectImage:
            if (PlusImage image = imageObject(r, 0, canvas); !image.isNull()) o = image;
            break;
        case ObjectFont: {
            PlusFont font;
            font.emSize = r.f32(4);
            font.unit = int(r.u32(8));
            const quint32 style = r.u32(12);
            const qint64 length = std::min<qint64>(r.u32(20), 64);
            FontSpec request;
            // At most 64 characters are taken, and fewer when the record ends first.
            for (qint64 i = 0; i < length && r.has(24 + 2 * i, 2); ++i)
                request.face.append(QChar(r.u16(24 + 2 * i)));
            request.weight = style & FontStyleBold ? kBoldWeight : kNormalWeight;
            request.italic = style & FontStyleItalic;
            request.underline = style & FontStyleUnderline;
            request.strikeOut = style & FontStyleStrikeout;
            font.font = fontFor(request);
            if (!std::isfinite(font.emSize) || font.emSize <= 0) font.emSize = 12;
            o = font;
            break;
        }
        case ObjectStringFormat: {
            PlusFormat format;
            format.noWrap = r.u32(4) & StringFormatNoWrap;
            format.noClip = r.u32(4) & StringFormatNoClip;
            format.align = int(r.u32(12));
            format.lineAlign = int(r.u32(16));
            o = format;
            break;
        }
        default:
            break;
    }
    objects.store(quint32(slot), std::move(o));
}

PlusBrush EmfPlusPlayer::State::brush(quint32 id, bool isColour) const {
    // With the colour flag set, the word that would name a brush is the ARGB colour itself.
    if (isColour) return {QBrush(argb(id)), {}};
    if (const auto *b = objects.find<PlusBrush>(id)) return *b;
    // An empty brush has the style NoBrush, and fill() draws nothing with it.
    return {};
}

const PlusPen *EmfPlusPlayer::State::pen(quint32 id) const {
    return objects.find<PlusPen>(id);
}

// Prepares the painter for drawing under t. After true the caller owes a restore(); after false
// nothing was saved and it must not call one.
bool EmfPlusPlayer::State::begin(QPainter &p, const QTransform &t) {
    if (!saneTransform(t)) return false;
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    if (clip) {
        // Qt takes a clip path through the transform in force when it is set. The clip is in
        // reference device coordinates, so it goes in under the base alone, before t is set.
        // Intersecting keeps the clip the painter came with.
        p.setTransform(canvas.base());
        p.setClipPath(*clip, Qt::IntersectClip);
    }
    p.setTransform(t);
    return true;
}

void EmfPlusPlayer::State::fill(const QPainterPath &path, const PlusBrush &b) {
    if (b.brush.style() == Qt::NoBrush || path.isEmpty()) return;
    const QTransform t = toDevice() * canvas.base();
    // The control points enclose the curves, so their box is a cheap outer bound. A shape mapped
    // to NaN or huge coordinates is dropped before the painter sees it.
    if (!finite(t.mapRect(path.controlPointRect()).topLeft()) ||
        !finite(t.mapRect(path.controlPointRect()).bottomRight()))
        return;
    QPainter &p = canvas.painter();
    if (!begin(p, t)) return;
    // The area is in world units, like the path, so it can only be set after begin() has put the
    // world transform in place.
    if (b.area) p.setClipPath(*b.area, Qt::IntersectClip);
    fillInTime(p, path, b.brush);
    p.restore();
}

// Draws a path with a pen and its custom caps. Without such caps the path goes to the painter as
// it is; with them, each open figure is flattened, capped and shortened first.
void EmfPlusPlayer::State::stroke(const QPainterPath &path, const PlusPen &plusPen) {
    if (path.isEmpty()) return;
    const QTransform t = toDevice() * canvas.base();
    const QRectF box = t.mapRect(path.controlPointRect());
    if (!finite(box.topLeft()) || !finite(box.bottomRight())) return;
    QPainter &p = canvas.painter();
    if (!begin(p, t)) return;
    QPen pen = plusPen.pen;
    if (plusPen.width <= 0) {
        pen.setCosmetic(true);
        // A cosmetic pen ignores the transform, so the width is in painter pixels: one reference
        // pixel as the canvas scales it, but at least 1. The root of the determinant is the mean
        // scale, 2 for a base that doubles both axes.
        pen.setWidthF(std::max<qreal>(1, std::sqrt(std::abs(canvas.base().determinant()))));
    } else {
        pen.setWidthF(plusPen.width);
    }
    if (!plusPen.startCap && !plusPen.endCap) {
        strokeInView(p, path, pen);
        p.restore();
        return;
    }
    // Caps on the ends of each open figure, sized in pen widths; the figures taken as the
    // painter will draw them, so curves keep their smoothness once shortened.
    const qreal unit =
        plusPen.width > 0 ? plusPen.width : pen.widthF() / std::sqrt(std::abs(t.determinant()));
    // toSubpathPolygons flattens under t, at the size finally seen, and this brings the points
    // back to world units, where the painter draws.
    const QTransform back = t.inverted();
    QPen capPen = pen;
    // A dashed line still has solid caps: an arrow's outline broken into dashes would be hard to
    // make out.
    capPen.setStyle(Qt::SolidLine);
    const auto drawCap = [&](const QPolygonF &line, const CustomCap &cap, bool atEnd) {
        const qsizetype n = line.size();
        const QPointF tip = line[atEnd ? n - 1 : 0];
        for (qsizetype i = 1; i < n; ++i) {
            const QPointF from = line[atEnd ? n - 1 - i : i];
            const qreal length = std::hypot(tip.x() - from.x(), tip.y() - from.y());
            // Goes on to the nearest point that differs from the tip, since repeated points give
            // no direction. A figure with all its points in one place gets no cap.
            if (!(length > 0)) continue;
            // The cap's y axis runs along the line and outwards, its x axis across it. For a line
            // from (0,0) to (10,0) and a pen width of 2, a wing at (1,-3) lands on (4,2).
            const QPointF along = (tip - from) / length, across(-along.y(), along.x());
            const QTransform place(across.x() * unit, across.y() * unit, along.x() * unit,
                                   along.y() * unit, tip.x(), tip.y());
            const QRectF box =
                place.mapRect(cap.fill.controlPointRect() | cap.outline.controlPointRect());
            if (!finite(box.topLeft()) || !finite(box.bottomRight())) return;
            if (!cap.fill.isEmpty()) fillInTime(p, place.map(cap.fill), pen.brush());
            if (!cap.outline.isEmpty()) strokeInView(p, place.map(cap.outline), capPen);
            return;
        }
    };
    QPainterPath body;
    for (QPolygonF line : path.toSubpathPolygons(t)) {
        line = back.map(line);
        // A figure that ends where it began has no ends to cap and goes unchanged into the body.
        if (line.size() >= 2 && line.first() != line.last()) {
            // The directions of both caps come from the full line. Taken from the shortened one,
            // the end cap could turn, or find no points left, once the start had been cut.
            const QPolygonF whole = line;
            for (const bool atEnd : {false, true}) {
                const std::optional<CustomCap> &cap = atEnd ? plusPen.endCap : plusPen.startCap;
                if (!cap) continue;
                drawCap(whole, *cap, atEnd);
                shorten(line, atEnd, cap->inset * unit);
            }
            // A line shorter than its caps may be used up entirely, and then the caps alone are
            // drawn.
            if (line.size() >= 2) body.addPolygon(line);
        } else {
            body.addPolygon(line);
            body.closeSubpath();
        }
    }
    strokeInView(p, body, pen);
    p.restore();
}

// The placement maps a rectangle of the source's size at the origin to world units; where the
// source lies within the image is dealt with here.
void EmfPlusPlayer::State::image(const PlusImage &img, const QRectF &source,
                                 const QTransform &placement) {
    // Qt's raster engine reads out of bounds for a source rectangle of NaN or huge corners.
    if (img.isNull() || !finite(source.topLeft()) || !finite(source.bottomRight())) return;
    const QTransform t = placement * toDevice() * canvas.base();
    QPainter &p = canvas.painter();
    if (!begin(p, t)) return;
    QRectF src = source.normalized();
    if (img.metafile) {
        // The picture's space from the source rectangle's corner, cut to that rectangle.
        p.setTransform(QTransform::fromTranslate(-src.left(), -src.top()) * t);
        // Set under the transform of the line above, so the cut is given in the picture's own
        // space. It is needed because the metafile draws all of itself, not only the source part.
        p.setClipRect(src, Qt::IntersectClip);
        playEmbedded(*img.metafile, p, canvas);
        p.restore();
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(img.image.rect());
    if (!bounds.contains(src) && src.contains(bounds)) src = bounds;
    p.drawImage(QRectF(QPointF(0, 0), source.size()), img.image, src);
    p.restore();
}

void EmfPlusPlayer::State::setClip(const QPainterPath &devicePath, quint32 mode) {
    // Having no clip counts as a very large rectangle, so that excluding from it or intersecting
    // with it works like any other combination.
    QPainterPath everything;
    everything.addRect(QRectF(-1e6, -1e6, 2e6, 2e6));
    const QPainterPath current = clip ? *clip : everything;
    if (mode <= CombineModeComplement) clip = combined(current, devicePath, mode);
    // Each further combination costs more as the path grows. Past this bound the clip is given up
    // and drawing goes on unclipped by EMF+.
    if (clip && clip->elementCount() > kMaxClipElements) clip.reset();
}

// Lays the string out at a fixed design size, turns it into one path in world units and fills it,
// so that text follows transforms, brushes and clips just as shapes do.
void EmfPlusPlayer::State::text(const Record &r, quint16 flags) {
    const quint32 fontId = flags & FlagFontId;
    const PlusBrush b = brush(r.u32(0), flags & FlagColour);
    const quint32 formatId = r.u32(4);
    const qint64 length = r.u32(8);
    if (length <= 0 || length > kMaxTextLength || !r.has(28, 2 * length)) return;
    const auto *font = objects.find<PlusFont>(fontId);
    if (!font) return;
    PlusFormat format;
    if (const auto *f = objects.find<PlusFormat>(formatId)) format = *f;
    const QRectF layout = rectF(r, 12);
    QString string;
    for (qint64 i = 0; i < length; ++i) string.append(QChar(r.u16(28 + 2 * i)));
    // The em size in world units: font units through the page scale.
    const qreal unit = unitScale(font->unit, dpiY);
    const qreal pageY = page().m22();
    // The page transform will be applied again when the path is drawn, so it is divided out here.
    // 12 points at 96 dpi are 16 pixels; on a page in inches, where one unit is 96 pixels, that is
    // 1/6 of a unit.
    const qreal em = unit > 0 && pageY != 0 ? font->emSize * unit / pageY : font->emSize;
    // Written as a negation so that NaN is turned away as well.
    if (!(em > 0) || em > 1e5) return;
    constexpr qreal kDesign = 100;  // laid out at this pixel size, then scaled
    QFont qfont = font->font;
    // Pixel sizes are whole numbers, and an em in world units may be far below 1. Laying out at
    // 100 and scaling the outlines avoids rounding the size.
    qfont.setPixelSize(int(kDesign));
    const QFontMetricsF metrics(qfont);
    const qreal scale = em / kDesign;
    QPainterPath path;
    // Paragraphs wrap within the layout rectangle's width unless the format says not to.
    QStringList lines;
    for (const QString &paragraph : string.split(u'\n')) {
        if (layout.width() > 0 && !format.noWrap)
            lines.append(wrapped(paragraph, qfont, std::min<qreal>(layout.width() / scale, 1e6)));
        else
            lines.append(paragraph);
    }
    const qreal lineHeight = metrics.lineSpacing() * scale;
    const qreal total = lineHeight * lines.size();
    // Text taller than its rectangle gives a negative difference below, so centred text starts
    // above the top and sticks out evenly at both ends.
    qreal y = layout.top();
    if (layout.height() > 0 && format.lineAlign == StringAlignmentCenter)
        y += (layout.height() - total) / 2;
    if (layout.height() > 0 && format.lineAlign == StringAlignmentFar) y += layout.height() - total;
    for (const QString &line : lines) {
        const qreal width = metrics.horizontalAdvance(line) * scale;
        qreal x = layout.left();
        if (layout.width() > 0 && format.align == StringAlignmentCenter)
            x += (layout.width() - width) / 2;
        if (layout.width() > 0 && format.align == StringAlignmentFar) x += layout.width() - width;
        QPainterPath linePath;
        // addText places the baseline, so the ascent is added to put the top of the line at y.
        linePath.addText(QPointF(0, metrics.ascent()), qfont, line);
        path.addPath(QTransform(scale, 0, 0, scale, x, y).map(linePath));
        y += lineHeight;
    }
    // What reaches outside the layout rectangle is cut off, unless the format says not to.
    PlusBrush clipped = b;
    if (layout.width() > 0 && layout.height() > 0 && !format.noClip) {
        QPainterPath box;
        box.addRect(layout);
        // A brush may already be limited to an area, as path gradients are; both limits must hold.
        clipped.area = b.area ? b.area->intersected(box) : box;
    }
    fill(path, clipped);
}

// Draws characters or glyphs at positions the file gives. The record holds brush, options, a
// matrix mark and a count, then the 16-bit codes, the positions and perhaps a matrix.
void EmfPlusPlayer::State::driverText(const Record &r, quint16 flags) {
    const quint32 fontId = flags & FlagFontId;
    const PlusBrush b = brush(r.u32(0), flags & FlagColour);
    const quint32 options = r.u32(4);
    const bool hasMatrix = r.u32(8) != 0;
    const qint64 count = r.u32(12);
    if (count <= 0 || count > kMaxTextLength) return;
    const auto *font = objects.find<PlusFont>(fontId);
    if (!font || !r.has(16, 2 * count)) return;
    const qint64 positionsAt = 16 + 2 * count;
    // Only the first position; advances place the rest.
    const bool realized = options & DriverStringRealizedAdvance;
    // The options decide how many positions are read, and with it where the matrix is looked for.
    const QPolygonF at = points(r, positionsAt, realized ? 1 : count, false, false);
    if (at.isEmpty()) return;
    const qreal unit = unitScale(font->unit, dpiY);
    const qreal pageY = page().m22();
    const qreal em = unit > 0 && pageY != 0 ? font->emSize * unit / pageY : font->emSize;
    if (!(em > 0) || em > 1e5) return;
    constexpr qreal kDesign = 100;
    QFont qfont = font->font;
    qfont.setPixelSize(int(kDesign));
    const qreal scale = em / kDesign;
    // Glyph numbers belong to one font file and can't go through text layout, so their outlines
    // come from the raw font. Should that be invalid, they leave nothing drawn.
    const QRawFont raw = QRawFont::fromFont(qfont);
    QPainterPath path;
    QPointF pen = at[0];
    for (qint64 i = 0; i < count; ++i) {
        const QPointF origin = realized ? pen : at[std::min<qint64>(i, at.size() - 1)];
        QPainterPath glyph;
        qreal advance = 0;
        const quint16 code = r.u16(16 + 2 * i);
        if (options & DriverStringCmapLookup) {  // character codes, not glyph numbers
            const QString ch{QChar(char16_t(code))};
            glyph.addText(QPointF(0, 0), qfont, ch);
            advance = QFontMetricsF(qfont).horizontalAdvance(ch);
        } else if (raw.isValid()) {
            glyph = raw.pathForGlyph(code);
            const QList<QPointF> a = raw.advancesForGlyphIndexes(QList<quint32>{code});
            advance = a.isEmpty() ? 0 : a[0].x();
        }
        path.addPath(QTransform(scale, 0, 0, scale, origin.x(), origin.y()).map(glyph));
        // Counts only for realized advances, where the next glyph starts where this one ends;
        // otherwise the next origin comes from the list.
        pen = origin + QPointF(advance * scale, 0);
    }
    if (hasMatrix) {
        // For 5 codes with a single position the matrix is at 16 + 10 + 8 = 34; with a position
        // for each it is at 66. It maps the finished path, so the positions are transformed along
        // with the glyphs.
        const QTransform t = matrix(r, positionsAt + 8 * (realized ? 1 : count));
        if (saneTransform(t)) path = t.map(path);
    }
    fill(path, b);
}

void EmfPlusPlayer::State::play(const Record &r, PlusRecord type, quint16 flags) {
    switch (familyOf(type)) {
        case Family::Control:
            playControl(r, type);
            break;
        case Family::Object:
            object(r, flags);
            break;
        case Family::Shape:
            playShape(r, type, flags);
            break;
        case Family::PointShape:
            pointShape(r, type, flags);
            break;
        case Family::EllipseShape:
            ellipseShape(r, type, flags);
            break;
        case Family::Image:
            playImage(r, type, flags);
            break;
        case Family::Text:
            type == PlusRecord::DrawString ? text(r, flags) : driverText(r, flags);
            break;
        case Family::State:
            playState(r, type);
            break;
        case Family::Transform:
            playTransform(r, type, flags);
            break;
        case Family::Clip:
            playClip(r, type, flags);
            break;
        case Family::Hint:
        case Family::Unplayed:
            break;
    }
}

// A resolution of 0 or of 10000 and more is ignored, and the value in force, 96 at the start,
// stays. GetDC needs nothing here, as playComment has already taken note of it.
void EmfPlusPlayer::State::playControl(const Record &r, PlusRecord type) {
    if (type == PlusRecord::Header) {
        if (r.u32(8) > 0 && r.u32(8) < 10000) dpiX = r.u32(8);
        if (r.u32(12) > 0 && r.u32(12) < 10000) dpiY = r.u32(12);
    } else if (type == PlusRecord::EndOfFile) {
        ended = true;
    }
}

// Paints a device-sized area through fill(), so the clip still applies. World and page are set to
// plain pixels meanwhile, as the rectangle is in device coordinates, and put back afterwards.
void EmfPlusPlayer::State::clear(QColor colour) {
    QPainterPath all;
    all.addRect(QRectF(-1e6, -1e6, 2e6, 2e6));
    const QTransform saveWorld = world;
    world = QTransform();
    const int unit = pageUnit;
    const qreal scale = pageScale;
    pageUnit = UnitPixel;
    pageScale = 1;
    fill(all, {QBrush(colour), {}});
    world = saveWorld;
    pageUnit = unit;
    pageScale = scale;
}

void EmfPlusPlayer::State::playShape(const Record &r, PlusRecord type, quint16 flags) {
    const bool compressed = flags & FlagCompressed;
    const bool colour = flags & FlagColour;
    switch (type) {
        case PlusRecord::Clear:
            clear(argb(r.u32(0)));
            break;
        case PlusRecord::FillRects:
        case PlusRecord::DrawRects: {
            QPainterPath path;
            // Filling puts a brush word before the count, so the count and the rectangles lie four
            // bytes later than for drawing, where the pen is named in the flags.
            for (const QRectF &box :
                 rects(r, type == PlusRecord::FillRects ? 8 : 4,
                       r.u32(type == PlusRecord::FillRects ? 4 : 0), compressed))
                path.addRect(box);
            if (type == PlusRecord::FillRects)
                fill(path, brush(r.u32(0), colour));
            else if (const PlusPen *p = pen(flags & FlagObjectId))
                stroke(path, *p);
            break;
        }
        case PlusRecord::FillRegion:
        case PlusRecord::FillPath:
            if (const QPainterPath *path = objects.find<QPainterPath>(flags & FlagObjectId))
                fill(*path, brush(r.u32(0), colour));
            break;
        case PlusRecord::DrawPath:
            // Here the flags name the path, so the pen's number is in the data, unlike in the
            // other drawing records.
            if (const QPainterPath *path = objects.find<QPainterPath>(flags & FlagObjectId))
                if (const PlusPen *p = pen(r.u32(0))) stroke(*path, *p);
            break;
        default:
            break;
    }
}

void EmfPlusPlayer::State::pointShape(const Record &r, PlusRecord type, quint16 flags) {
    const bool compressed = flags & FlagCompressed;
    const bool relative = flags & FlagRelative;
    const bool colour = flags & FlagColour;
    switch (type) {
        case PlusRecord::FillPolygon: {
            QPainterPath path;
            path.addPolygon(points(r, 8, r.u32(4), compressed, relative));
            path.closeSubpath();
            path.setFillRule(Qt::OddEvenFill);
            fill(path, brush(r.u32(0), colour));
            break;
        }
        case PlusRecord::DrawLines:
        case PlusRecord::DrawBeziers: {
            const QPolygonF pts = points(r, 4, r.u32(0), compressed, relative);
            // Also catches a list that couldn't be read, which comes back empty.
            if (pts.size() < 2) break;
            QPainterPath path;
            if (type == PlusRecord::DrawLines) {
                path.addPolygon(pts);
                if (flags & FlagCloseFigure) path.closeSubpath();
            } else {
                path.moveTo(pts[0]);
                // One starting point, then three for each curve. Points left over are ignored: six
                // give a single curve.
                for (qsizetype i = 1; i + 2 < pts.size(); i += 3)
                    path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
            }
            if (const PlusPen *p = pen(flags & FlagObjectId)) stroke(path, *p);
            break;
        }
        case PlusRecord::DrawCurve:
            // The fields are tension, first span, number of spans and count, then the points. The
            // spans come straight from the file; cardinalSpline checks them against the points.
            if (const PlusPen *p = pen(flags & FlagObjectId))
                stroke(cardinalSpline(points(r, 16, r.u32(12), compressed, false), r.f32(0), false,
                                      r.u32(4), r.u32(8)),
                       *p);
            break;
        case PlusRecord::DrawClosedCurve:
            if (const PlusPen *p = pen(flags & FlagObjectId))
                stroke(cardinalSpline(points(r, 8, r.u32(4), compressed, relative), r.f32(0), true),
                       *p);
            break;
        case PlusRecord::FillClosedCurve: {
            QPainterPath path =
                cardinalSpline(points(r, 12, r.u32(8), compressed, relative), r.f32(4), true);
            path.setFillRule(flags & FlagWinding ? Qt::WindingFill : Qt::OddEvenFill);
            fill(path, brush(r.u32(0), colour));
            break;
        }
        default:
            break;
    }
}

void EmfPlusPlayer::State::ellipseShape(const Record &r, PlusRecord type, quint16 flags) {
    const bool fills = type == PlusRecord::FillEllipse || type == PlusRecord::FillPie;
    const bool angles =
        type == PlusRecord::FillPie || type == PlusRecord::DrawPie || type == PlusRecord::DrawArc;
    // Filled shapes start with a brush word and those with angles add two floats, so the box is at
    // 0 for DrawEllipse, 4 for FillEllipse, 8 for DrawPie and DrawArc, and 12 for FillPie.
    qint64 at = fills ? 4 : 0;
    qreal start = 0, sweep = 360;
    if (angles) {
        start = r.f32(at);
        sweep = r.f32(at + 4);
        at += 8;
    }
    const QList<QRectF> box = rects(r, at, 1, flags & FlagCompressed);
    if (box.isEmpty() || !std::isfinite(start) || !std::isfinite(sweep)) return;
    QPainterPath path;
    // GDI+ angles run clockwise on screen; Qt's counter-clockwise.
    if (type == PlusRecord::FillEllipse || type == PlusRecord::DrawEllipse) {
        path.addEllipse(box[0]);
    } else {
        if (type != PlusRecord::DrawArc) path.moveTo(box[0].center());
        path.arcMoveTo(box[0], -start);
        if (type != PlusRecord::DrawArc) path.moveTo(box[0].center());
        // arcTo first draws a line from the current point to the arc's start. For pies that is the
        // centre, which gives the first side, and closing gives the second; for an arc, arcMoveTo
        // has already gone to the start. With the signs turned, start 0 and sweep 90 run from the
        // right to the bottom.
        path.arcTo(box[0], -start, -std::clamp<qreal>(sweep, -360, 360));
        if (type != PlusRecord::DrawArc) path.closeSubpath();
    }
    if (fills)
        fill(path, brush(r.u32(0), flags & FlagColour));
    else if (const PlusPen *p = pen(flags & FlagObjectId))
        stroke(path, *p);
}

void EmfPlusPlayer::State::playImage(const Record &r, PlusRecord type, quint16 flags) {
    const bool compressed = flags & FlagCompressed;
    const quint32 id = flags & FlagObjectId;
    const auto *img = objects.find<PlusImage>(id);
    if (!img) return;
    const QRectF source = rectF(r, 8);
    // Both sizes are divided by below. The negated test refuses NaN as well as zero and negative
    // sizes.
    if (!(source.width() > 0) || !(source.height() > 0)) return;
    QTransform placement;
    if (type == PlusRecord::DrawImage) {
        const QList<QRectF> dest = rects(r, 24, 1, compressed);
        if (dest.isEmpty()) return;
        // A 100 by 50 source shown in a 200 by 200 box at (10, 20) gets scales of 2 and 4, so its
        // far corner lands on (210, 220). The source's own position isn't part of this; image()
        // sees to it.
        placement = QTransform(dest[0].width() / source.width(), 0, 0,
                               dest[0].height() / source.height(), dest[0].left(), dest[0].top());
    } else {
        const QPolygonF p = points(r, 28, 3, compressed, flags & FlagRelative);
        if (p.size() != 3 || r.u32(24) != 3) return;
        // The three points are where the top left, top right and bottom left corners go. Each axis
        // is the way to its corner divided by the source's size, so the image may be turned or
        // slanted, and the fourth corner follows.
        placement = QTransform((p[1].x() - p[0].x()) / source.width(),
                               (p[1].y() - p[0].y()) / source.width(),
                               (p[2].x() - p[0].x()) / source.height(),
                               (p[2].y() - p[0].y()) / source.height(), p[0].x(), p[0].y());
    }
    image(*img, source, placement);
}

void EmfPlusPlayer::State::playState(const Record &r, PlusRecord type) {
    switch (type) {
        case PlusRecord::Save:
        case PlusRecord::BeginContainerNoParams:
            // Once the limit is reached a state isn't saved, and a Restore with its number then
            // finds nothing and changes nothing.
            if (saved.size() < size_t(kMaxSavedStates))
                saved[r.u32(0)] = {world, pageUnit, pageScale, clip};
            break;
        case PlusRecord::BeginContainer: {
            // The state is saved before the container's transform is applied, so that EndContainer
            // brings back the outer one. Its number comes after the two rectangles.
            if (saved.size() < size_t(kMaxSavedStates))
                saved[r.u32(32)] = {world, pageUnit, pageScale, clip};
            // The container maps its source rectangle onto the destination.
            const QRectF dest = rectF(r, 0), source = rectF(r, 16);
            if (source.width() != 0 && source.height() != 0) {
                // A source of (0, 0, 100, 100) on a destination of (50, 50, 200, 200) gives a
                // scale of 2 and an offset of 50, so (10, 10) lands on (70, 70). It is applied
                // ahead of the world transform, since the destination is in the outer world's
                // units.
                const qreal sx = dest.width() / source.width(),
                            sy = dest.height() / source.height();
                multiplyWorld(QTransform(sx, 0, 0, sy, dest.left() - source.left() * sx,
                                         dest.top() - source.top() * sy),
                              false);
            }
            break;
        }
        case PlusRecord::Restore:
        case PlusRecord::EndContainer: {
            const auto found = saved.find(r.u32(0));
            if (found == saved.end()) break;
            world = found->second.world;
            pageUnit = found->second.pageUnit;
            pageScale = found->second.pageScale;
            clip = found->second.clip;
            // Drops this state and those with higher numbers, which the map keeps behind it.
            // States saved inside the restored one are closed with it, as long as inner ones have
            // the higher numbers.
            saved.erase(found, saved.end());
            break;
        }
        default:
            break;
    }
}

// Qt applies the left factor first. With a world that doubles and a shift of 10, a point at 0 goes
// to 10 when the shift comes after and to 20 when it comes before. An unsound matrix leaves the
// world as it was.
void EmfPlusPlayer::State::multiplyWorld(const QTransform &t, bool after) {
    if (saneTransform(t)) world = after ? world * t : t * world;
}

void EmfPlusPlayer::State::playTransform(const Record &r, PlusRecord type, quint16 flags) {
    const bool after = flags & FlagPostMultiply;
    switch (type) {
        case PlusRecord::SetWorldTransform: {
            const QTransform t = matrix(r, 0);
            if (saneTransform(t)) world = t;
            break;
        }
        case PlusRecord::ResetWorldTransform:
            world = QTransform();
            break;
        case PlusRecord::MultiplyWorldTransform:
            multiplyWorld(matrix(r, 0), after);
            break;
        case PlusRecord::TranslateWorldTransform:
            multiplyWorld(QTransform::fromTranslate(r.f32(0), r.f32(4)), after);
            break;
        case PlusRecord::ScaleWorldTransform:
            multiplyWorld(QTransform::fromScale(r.f32(0), r.f32(4)), after);
            break;
        case PlusRecord::RotateWorldTransform:
            if (std::isfinite(r.f32(0))) multiplyWorld(QTransform().rotate(r.f32(0)), after);
            break;
        case PlusRecord::SetPageTransform:
            // The unit and the scale are taken together or not at all. A scale of 0 would make the
            // page singular, and the text calls divide by it.
            if (std::isfinite(r.f32(0)) && r.f32(0) > 0) {
                pageUnit = flags & FlagPageUnit;
                pageScale = r.f32(0);
            }
            break;
        default:
            break;
    }
}

void EmfPlusPlayer::State::playClip(const Record &r, PlusRecord type, quint16 flags) {
    const quint32 mode = combineModeOf(flags);
    switch (type) {
        case PlusRecord::ResetClip:
            clip.reset();
            break;
        case PlusRecord::SetClipRect: {
            QPainterPath path;
            path.addRect(rectF(r, 0));
            // The path is mapped to device coordinates now, so later changes to the world or page
            // transform don't move a clip that is already set.
            if (saneTransform(toDevice())) setClip(toDevice().map(path), mode);
            break;
        }
        case PlusRecord::SetClipPath:
        case PlusRecord::SetClipRegion: {
            const quint32 id = flags & FlagObjectId;
            if (const auto *path = objects.find<QPainterPath>(id))
                if (saneTransform(toDevice())) setClip(toDevice().map(*path), mode);
            break;
        }
        case PlusRecord::OffsetClip:
            if (clip && finite(QPointF(r.f32(0), r.f32(4)))) {
                const QPointF d = page().map(QPointF(r.f32(0), r.f32(4))) - page().map(QPointF());
                clip->translate(d);
            }
            break;
        default:
            break;
    }
}

}  // namespace pictavo::metafile
