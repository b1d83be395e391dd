// SPDX-License-Identifier: MIT
// CBorder3D: draws three-dimensional frames and bevels with straight lines in a light and a
// dark colour, around or inside a client control or a rectangle of its own, onto a canvas.
// It keeps no picture of what it drew; a frame is removed by painting it over.
#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPalette;

namespace pictavo {

namespace border3d {

// A drawing surface as the painter sees it: a scale mode and one-pixel lines and boxes.
class Canvas {
public:
    // Scale modes: the unit of the coordinates given to Line and Box.
    enum : qint16 {
        User = 0,
        Twips = 1,
        Points = 2,
        Pixels = 3,
        Characters = 4,
        Inches = 5,
        Millimetres = 6,
        Centimetres = 7,
    };

    virtual ~Canvas() = default;
    virtual qint16 ScaleMode() const = 0;
    virtual void setScaleMode(qint16 mode) = 0;
    // The size of one pixel in the current scale, across and down.
    virtual QSizeF unitsPerPixel() const = 0;
    // A one-pixel line from the first point towards the second; the end point is not drawn.
    virtual void Line(QPointF from, QPointF to, const QColor &colour) = 0;
    // The one-pixel outline of the rectangle with these corners, both included.
    virtual void Box(QPointF corner, QPointF opposite, const QColor &colour) = 0;
};

// A control the painter frames: its place and size in its container's scale, its inner size
// in its own scale, and the window that holds it.
class Client {
public:
    virtual ~Client() = default;
    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // The surface that holds the client; nothing for a control outside any window.
    virtual Canvas *Parent() const = 0;
    // The client as a drawing surface itself, when it is one.
    virtual Canvas *asCanvas() { return nullptr; }
};

}  // namespace border3d

// An error Refresh hands to its caller: a number, a source and a description.
struct Border3DError {
    qint32 number = 0;
    QString source;
    QString description;

    static constexpr qint32 PropertiesNotSet = qint32(0x80040400);
    static constexpr qint32 CanvasAmbiguous = qint32(0x80040401);
    // What the platform reports when an object member is used with no object, or an object
    // lacks the member: the client is missing, or it is not a drawing surface.
    static constexpr qint32 ObjectNotSet = 91;
    static constexpr qint32 MemberNotSupported = 438;
};

// Colours as 32-bit values: &H00BBGGRR, or &H800000nn for the system colour with index nn.
using ColourValue = quint32;
QColor colourFromValue(ColourValue value, const QPalette &palette);

// Twips per screen pixel, across and down.
QSizeF screenTwipsPerPixel();

class CBorder3D {
public:
    // Styles 0 to 5 take the client's rectangle, 6 to 8 the painter's own.
    enum : qint16 {
        Erase = 0,
        Sunken = 1,
        Raised = 2,
        Etched = 3,
        BevelsOutside = 4,
        BevelsInside = 5,
        EtchedOwn = 6,
        BevelsOutsideOwn = 7,
        BevelsInsideOwn = 8,
    };
    enum : qint16 { BevelNone = 0, BevelInset = 1, BevelRaised = 2 };

    // Twips per pixel are taken from the screen unless given.
    CBorder3D();
    explicit CBorder3D(QSizeF twipsPerPixel);

    border3d::Client *Client() const { return m_client; }
    void setClient(border3d::Client *client) { m_client = client; }
    border3d::Canvas *Canvas() const { return m_canvas; }
    void setCanvas(border3d::Canvas *canvas) { m_canvas = canvas; }

    // Assignments outside a property's range are ignored.
    qint16 Style3D() const { return m_style3D; }
    void setStyle3D(qint16 value);
    qint16 BevelInner() const { return m_bevelInner; }
    void setBevelInner(qint16 value);
    qint16 BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(qint16 value);
    qint16 BevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(qint16 value);
    qint16 BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(qint16 value);

    // The painter's own rectangle, twips, for styles 6 to 8.
    qint16 Left() const { return m_left; }
    void setLeft(qint16 value) { m_left = value; }
    qint16 Top() const { return m_top; }
    void setTop(qint16 value) { m_top = value; }
    qint16 Width() const { return m_width; }
    void setWidth(qint16 value) { m_width = value; }
    qint16 Height() const { return m_height; }
    void setHeight(qint16 value) { m_height = value; }

    ColourValue Highlight() const { return m_highlight; }
    void setHighlight(ColourValue value) { m_highlight = value; }
    ColourValue Shadow() const { return m_shadow; }
    void setShadow(ColourValue value) { m_shadow = value; }
    ColourValue Background() const { return m_background; }
    void setBackground(ColourValue value) { m_background = value; }
    // Kept for callers that read it back; the drawing does not consult it.
    bool ActOnNone() const { return m_actOnNone; }
    void setActOnNone(bool value) { m_actOnNone = value; }

    // Draws the selected style once. Without a canvas it takes the client's window (styles
    // 0 to 3) or the client itself (style 5) and keeps it.
    std::optional<Border3DError> Refresh();

    qint16 TwipsX() const { return m_twipsX; }
    qint16 TwipsY() const { return m_twipsY; }

private:
    struct Rect {
        double left, top, width, height;
    };

    std::optional<Border3DError> draw();

    void EraseFrame();
    void SunkenFrame(const Rect &r);
    void RaisedFrame(const Rect &r);
    void singleFrameRect(const Rect &r);
    void EtchedFrame(const Rect &r);
    void OutsideBevels(const Rect &r);
    void InsideBevels(double x1, double y1, double x2, double y2);
    void DrawBevels();
    void RaisedBevel();
    void InsetBevel();

    // k pixels as twips across and down.
    int px(int pixels) const { return pixels * m_twipsX; }
    int py(int pixels) const { return pixels * m_twipsY; }
    void line(int xa, int ya, int xb, int yb, ColourValue c);
    void box(int xa, int ya, int xb, int yb, ColourValue c);

    border3d::Client *m_client = nullptr;
    border3d::Canvas *m_canvas = nullptr;
    qint16 m_style3D = 0;
    qint16 m_bevelInner = BevelNone;
    qint16 m_bevelOuter = BevelRaised;
    qint16 m_bevelWidth = 2;
    qint16 m_borderWidth = 1;
    qint16 m_left = 0;
    qint16 m_top = 0;
    qint16 m_width = 0;
    qint16 m_height = 0;
    ColourValue m_highlight = 0x80000014;
    ColourValue m_shadow = 0x80000010;
    ColourValue m_background = 0x8000000F;
    bool m_actOnNone = false;

    qint16 m_twipsX = 15;
    qint16 m_twipsY = 15;
    // The working rectangle in twips, right and bottom edges inclusive. Wider than the
    // properties, so a frame far out on a large canvas cannot overflow.
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
};

}  // namespace pictavo
