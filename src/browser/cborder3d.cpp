// SPDX-License-Identifier: MIT
#include "browser/cborder3d.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "settings/conversions.h"

namespace pictavo {

namespace {

constexpr ColourValue SystemColourFlag = 0x80000000u;

Border3DError error(qint32 number, const char *description) {
    return {number, QStringLiteral("CBorder3D"), QString::fromLatin1(description)};
}

int twipsRounded(double value) {
    return int(roundHalfEven(value));
}

// The palette role that stands for a classic system colour index.
QPalette::ColorRole systemColourRole(int index) {
    switch (index) {
        case 5:  // window
            return QPalette::Base;
        case 8:  // window text
            return QPalette::Text;
        case 13:  // selection
            return QPalette::Highlight;
        case 14:  // selected text
            return QPalette::HighlightedText;
        case 16:  // button shadow
            return QPalette::Dark;
        case 18:  // button text
            return QPalette::ButtonText;
        case 20:  // 3D highlight
            return QPalette::Light;
        case 21:  // 3D dark shadow
            return QPalette::Shadow;
        case 22:  // 3D light
            return QPalette::Midlight;
        case 23:  // tooltip text
            return QPalette::ToolTipText;
        case 24:  // tooltip background
            return QPalette::ToolTipBase;
        default:  // 15 button face, and the faces of scroll bars, menus and dialogs
            return QPalette::Button;
    }
}

}  // namespace

QColor colourFromValue(ColourValue value, const QPalette &palette) {
    if (value & SystemColourFlag) return palette.color(systemColourRole(int(value & 0xFF)));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QSizeF screenTwipsPerPixel() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->logicalDotsPerInchX() <= 0 || screen->logicalDotsPerInchY() <= 0)
        return QSizeF(15, 15);
    return QSizeF(1440 / screen->logicalDotsPerInchX(), 1440 / screen->logicalDotsPerInchY());
}

CBorder3D::CBorder3D() : CBorder3D(screenTwipsPerPixel()) {}

CBorder3D::CBorder3D(QSizeF twipsPerPixel)
    : m_twipsX(qint16(roundHalfEven(twipsPerPixel.width()))),
      m_twipsY(qint16(roundHalfEven(twipsPerPixel.height()))) {}

void CBorder3D::setStyle3D(qint16 value) {
    if (value >= 0 && value <= 8) m_style3D = value;
}

void CBorder3D::setBevelInner(qint16 value) {
    if (value >= 0 && value <= 2) m_bevelInner = value;
}

void CBorder3D::setBevelOuter(qint16 value) {
    if (value >= 0 && value <= 2) m_bevelOuter = value;
}

void CBorder3D::setBevelWidth(qint16 value) {
    if (value > 0) m_bevelWidth = value;
}

void CBorder3D::setBorderWidth(qint16 value) {
    if (value >= 0) m_borderWidth = value;
}

std::optional<Border3DError> CBorder3D::Refresh() {
    if (!m_canvas) {
        if (!m_client)
            return error(Border3DError::PropertiesNotSet,
                         "Canvas and/or Client Properties not set.");
        if (m_style3D <= Etched) {
            // Right only when the client lies directly on its window.
            m_canvas = m_client->Parent();
            if (!m_canvas)
                return error(Border3DError::ObjectNotSet,
                             "Object variable or With block variable not set");
        } else if (m_style3D == BevelsInside) {
            m_canvas = m_client->asCanvas();
            if (!m_canvas)
                return error(Border3DError::MemberNotSupported,
                             "Object doesn't support this property or method");
        } else {
            return error(Border3DError::CanvasAmbiguous, "Canvas Property ambiguous.");
        }
    }
    const qint16 scaleMode = m_canvas->ScaleMode();
    m_canvas->setScaleMode(border3d::Canvas::Twips);
    std::optional<Border3DError> failure = draw();
    m_canvas->setScaleMode(scaleMode);
    return failure;
}

std::optional<Border3DError> CBorder3D::draw() {
    if (m_style3D == Erase) {
        EraseFrame();
        return std::nullopt;
    }
    if (m_style3D >= EtchedOwn) {
        const Rect own{double(m_left), double(m_top), double(m_width), double(m_height)};
        if (m_style3D == EtchedOwn) EtchedFrame(own);
        if (m_style3D == BevelsOutsideOwn) OutsideBevels(own);
        if (m_style3D == BevelsInsideOwn)
            InsideBevels(own.left, own.top, own.left + own.width - px(1),
                         own.top + own.height - py(1));
        return std::nullopt;
    }
    if (!m_client)
        return error(Border3DError::ObjectNotSet, "Object variable or With block variable not set");
    const Rect r{m_client->Left(), m_client->Top(), m_client->Width(), m_client->Height()};
    switch (m_style3D) {
        case Sunken:
            SunkenFrame(r);
            break;
        case Raised:
            RaisedFrame(r);
            break;
        case Etched:
            EtchedFrame(r);
            break;
        case BevelsOutside:
            OutsideBevels(r);
            break;
        default:  // the client's own inner area
            InsideBevels(0, 0, m_client->ScaleWidth() - px(1), m_client->ScaleHeight() - py(1));
            break;
    }
    return std::nullopt;
}

void CBorder3D::singleFrameRect(const Rect &r) {
    m_x1 = twipsRounded(r.left - px(3));
    m_y1 = twipsRounded(r.top - py(3));
    m_x2 = twipsRounded(r.left + r.width + px(2));
    m_y2 = twipsRounded(r.top + r.height + py(2));
}

void CBorder3D::EraseFrame() {
    // Without a client the rectangle of the last frame drawn is painted over.
    if (m_client)
        singleFrameRect({m_client->Left(), m_client->Top(), m_client->Width(), m_client->Height()});
    box(m_x1, m_y1, m_x2, m_y2, m_background);
}

void CBorder3D::RaisedFrame(const Rect &r) {
    singleFrameRect(r);
    box(m_x1, m_y1, m_x2, m_y2, m_shadow);
    line(m_x1, m_y1, m_x2 + px(1), m_y1, m_highlight);
    line(m_x1, m_y1, m_x1, m_y2 + py(1), m_highlight);
}

void CBorder3D::SunkenFrame(const Rect &r) {
    singleFrameRect(r);
    box(m_x1, m_y1, m_x2, m_y2, m_shadow);
    line(m_x2, m_y1, m_x2, m_y2 + py(1), m_highlight);
    line(m_x1, m_y2, m_x2 + px(1), m_y2, m_highlight);
}

void CBorder3D::EtchedFrame(const Rect &r) {
    m_x1 = twipsRounded(r.left - px(2));
    m_y1 = twipsRounded(r.top - py(2));
    m_x2 = twipsRounded(m_x1 + r.width + px(2));
    m_y2 = twipsRounded(m_y1 + r.height + py(2));
    box(m_x1, m_y1, m_x2, m_y2, m_shadow);
    box(m_x1 + px(1), m_y1 + py(1), m_x2 + px(1), m_y2 + py(1), m_highlight);
}

void CBorder3D::OutsideBevels(const Rect &r) {
    const int a = m_bevelInner != BevelNone && m_bevelOuter != BevelNone
                      ? m_borderWidth + 2 * m_bevelWidth
                      : m_bevelWidth;
    m_x1 = twipsRounded(r.left - px(a));
    m_y1 = twipsRounded(r.top - py(a));
    m_x2 = twipsRounded(r.left + r.width + px(a - 1));
    m_y2 = twipsRounded(r.top + r.height + py(a - 1));
    DrawBevels();
}

void CBorder3D::InsideBevels(double x1, double y1, double x2, double y2) {
    m_x1 = twipsRounded(x1);
    m_y1 = twipsRounded(y1);
    m_x2 = twipsRounded(x2);
    m_y2 = twipsRounded(y2);
    DrawBevels();
}

void CBorder3D::DrawBevels() {
    const auto bevel = [this](qint16 kind) {
        if (kind == BevelRaised) RaisedBevel();
        if (kind == BevelInset) InsetBevel();
    };
    if (m_bevelOuter == BevelNone) {
        // The inner bevel alone goes on the outer rectangle, with no gap.
        bevel(m_bevelInner);
        return;
    }
    bevel(m_bevelOuter);
    const int step = m_bevelWidth + m_borderWidth;
    m_x1 += px(step);
    m_y1 += py(step);
    m_x2 -= px(step);
    m_y2 -= py(step);
    bevel(m_bevelInner);
}

void CBorder3D::RaisedBevel() {
    for (int i = 0; i < m_bevelWidth; ++i) {
        const int dx = px(i), dy = py(i);
        line(m_x1 + dx, m_y1 + dy, m_x2 - dx, m_y1 + dy, m_highlight);
        line(m_x1 + dx, m_y1 + dy, m_x1 + dx, m_y2 - dy, m_highlight);
        line(m_x1 + dx, m_y2 - dy, m_x2 - dx, m_y2 - dy, m_shadow);
        line(m_x2 - dx, m_y1 + dy, m_x2 - dx, m_y2 - dy + py(1), m_shadow);
    }
}

void CBorder3D::InsetBevel() {
    for (int i = 0; i < m_bevelWidth; ++i) {
        const int dx = px(i), dy = py(i);
        line(m_x1 + dx, m_y2 - dy, m_x2 - dx, m_y2 - dy, m_highlight);
        line(m_x2 - dx, m_y1 + dy, m_x2 - dx, m_y2 - dy + py(1), m_highlight);
        line(m_x1 + dx, m_y1 + dy, m_x2 - dx, m_y1 + dy, m_shadow);
        line(m_x1 + dx, m_y1 + dy, m_x1 + dx, m_y2 - dy, m_shadow);
    }
}

void CBorder3D::line(int xa, int ya, int xb, int yb, ColourValue c) {
    m_canvas->Line(QPointF(xa, ya), QPointF(xb, yb),
                   colourFromValue(c, QGuiApplication::palette()));
}

void CBorder3D::box(int xa, int ya, int xb, int yb, ColourValue c) {
    m_canvas->Box(QPointF(xa, ya), QPointF(xb, yb), colourFromValue(c, QGuiApplication::palette()));
}

}  // namespace pictavo
