// SPDX-License-Identifier: MIT
// The device-context state of the metafile player, kept the way GDI keeps it: the current
// pen, brush, font, colours, modes, mapping and clipping, a bounded stack of saved states,
// and the objects records create and select.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <optional>
#include <variant>
#include <vector>

namespace pictavo::metafile {

// GDI constants the state and the players share.
namespace gdi {
enum MapMode {
    MM_TEXT = 1,
    MM_LOMETRIC,
    MM_HIMETRIC,
    MM_LOENGLISH,
    MM_HIENGLISH,
    MM_TWIPS,
    MM_ISOTROPIC,
    MM_ANISOTROPIC
};
enum PenStyle {
    PS_SOLID = 0,
    PS_DASH,
    PS_DOT,
    PS_DASHDOT,
    PS_DASHDOTDOT,
    PS_NULL,
    PS_INSIDEFRAME,
    PS_USERSTYLE,
    PS_ALTERNATE
};
constexpr quint32 PS_STYLE_MASK = 0x0F, PS_ENDCAP_MASK = 0x0F00, PS_JOIN_MASK = 0xF000,
                  PS_TYPE_MASK = 0x000F0000;
constexpr quint32 PS_ENDCAP_SQUARE = 0x0100, PS_ENDCAP_FLAT = 0x0200;
constexpr quint32 PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000;
constexpr quint32 PS_GEOMETRIC = 0x00010000;
enum BrushStyle {
    BS_SOLID = 0,
    BS_NULL,
    BS_HATCHED,
    BS_PATTERN,
    BS_INDEXED,
    BS_DIBPATTERN,
    BS_DIBPATTERNPT
};
enum Rop2 {
    R2_BLACK = 1,
    R2_NOTMERGEPEN,
    R2_MASKNOTPEN,
    R2_NOTCOPYPEN,
    R2_MASKPENNOT,
    R2_NOT,
    R2_XORPEN,
    R2_NOTMASKPEN,
    R2_MASKPEN,
    R2_NOTXORPEN,
    R2_NOP,
    R2_MERGENOTPEN,
    R2_COPYPEN,
    R2_MERGEPENNOT,
    R2_MERGEPEN,
    R2_WHITE
};
enum BkMode { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFill { ALTERNATE = 1, WINDING = 2 };
constexpr quint32 TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24;
enum ArcDirection { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum RegionMode { RGN_AND = 1, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY };
// Blit raster operations (the ternary ROP codes GDI writes).
constexpr quint32 SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                  SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                  NOTSRCERASE = 0x001100A6, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021,
                  PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009,
                  BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062, DSTCOPY = 0x00AA0029;
// DIB colour tables: RGB values, or indices into the selected palette.
enum DibColours { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };
}  // namespace gdi

// COLORREF: red, green, blue bytes, the fourth ignored.
inline QColor colorRef(quint32 value) {
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

struct PenSpec {
    quint32 style = gdi::PS_SOLID;  // style, end cap, join and type bits as GDI gives them
    qreal width = 0;                // logical units; 0 means one device pixel
    QColor colour = Qt::black;
    bool cosmetic = true;
    QList<qreal> userDashes;  // PS_USERSTYLE, in logical units
    bool isNull() const { return (style & gdi::PS_STYLE_MASK) == gdi::PS_NULL; }
};

struct BrushSpec {
    quint32 style = gdi::BS_SOLID;
    QColor colour = Qt::white;
    quint32 hatch = 0;
    QImage pattern;  // BS_DIBPATTERN / BS_PATTERN
    // A 1-bit pattern without colours of its own: it draws in the text and background
    // colours current when it is used.
    bool monochrome = false;
    bool isNull() const { return style == gdi::BS_NULL; }
};

struct FontSpec {
    qint32 height = 0;  // negative: character height; positive: cell height; 0: default
    qint32 width = 0;
    qint32 escapement = 0;  // tenths of a degree, counter-clockwise
    qint32 weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charSet = 0;
    quint8 pitchAndFamily = 0;
    QString face;
};

// A region in the coordinates it was given in: its rectangles, and the same as a path for
// filling.
struct RegionSpec {
    QRegion region;
    QPainterPath path;
};

// A logical palette: the colours DIB_PAL_COLORS tables index.
struct PaletteSpec {
    QList<QRgb> colours;
};

using GdiObject =
    std::variant<std::monostate, PenSpec, BrushSpec, FontSpec, RegionSpec, PaletteSpec>;

// The union of many rectangles or regions, in pairs so the cost stays near n log n.
QRegion unite(QList<QRegion> parts);

// Mapping from logical units to the reference device the picture is framed in.
struct Mapping {
    int mode = gdi::MM_TEXT;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
};

struct DcState {
    Mapping mapping;
    QTransform world;  // EMF world transform, logical to page space
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    quint32 textAlign = 0;
    QColor textColour = Qt::black;
    QColor backgroundColour = Qt::white;
    int backgroundMode = gdi::OPAQUE;
    int polyFillMode = gdi::ALTERNATE;
    int rop2 = gdi::R2_COPYPEN;
    int arcDirection = gdi::AD_COUNTERCLOCKWISE;
    qreal miterLimit = 10;
    QPointF currentPosition;  // logical units
    QList<QRgb> palette;      // the selected palette; empty for the default one
    // Clipping, in clip units (reference device coordinates times the clip scale), a pixel
    // set as in GDI; none means the whole picture.
    std::optional<QRegion> clip;
    quint64 clipSerial = 0;  // changes whenever clip changes, so the painter can follow
};

// Millimetres per logical unit of a metric mapping mode; 0 for the other modes.
double millimetresPerUnit(int mapMode);

// The current state and the saved states behind it.
class DeviceContext {
public:
    // Reference device resolution in pixels per millimetre, for the metric mapping modes.
    explicit DeviceContext(QSizeF pixelsPerMm) : m_pixelsPerMm(pixelsPerMm) {}

    DcState &state() { return m_state; }
    const DcState &state() const { return m_state; }

    void save();
    // GDI's rule: a negative argument counts back from the top, a positive one names a
    // depth. Out-of-range requests are ignored.
    void restore(int which);

    void setMapMode(int mode);
    void setWindowOrg(QPointF org) { m_state.mapping.windowOrg = org; }
    void setWindowExt(QSizeF ext);
    void setViewportOrg(QPointF org) { m_state.mapping.viewportOrg = org; }
    void setViewportExt(QSizeF ext);
    // Page space (after the world transform) to the reference device.
    QTransform pageTransform() const;
    // Logical units to the reference device.
    QTransform transform() const { return m_state.world * pageTransform(); }

    // Clipping. Regions are kept at a resolution fine enough for the painter (clip units
    // per reference unit) over the picture's frame with a margin (limit, reference units).
    void setClipSpace(qreal unitsPerReference, const QRectF &limit);
    qreal clipScale() const { return m_clipScale; }
    // Shapes in reference coordinates turned into clip regions.
    QRegion clipRegion(const QRectF &referenceRect) const;
    QRegion clipRegion(const QPainterPath &referencePath);
    // A region of whole units mapped into clip units: exact for scaling and translation.
    QRegion clipRegion(const QRegion &region, const QTransform &toReference);
    void combineClip(const QRegion &region, int mode);
    void resetClip();
    void offsetClip(QPointF referenceDelta);

private:
    QSizeF m_pixelsPerMm;
    DcState m_state;
    std::vector<DcState> m_saved;
    quint64 m_clipCounter = 0;
    qint64 m_clipWork = 0;
    qreal m_clipScale = 1;
    QRectF m_clipLimit{-1e6, -1e6, 2e6, 2e6};
};

}  // namespace pictavo::metafile
