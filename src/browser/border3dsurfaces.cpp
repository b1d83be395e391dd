// SPDX-License-Identifier: MIT
#include "browser/border3dsurfaces.h"

#include <cmath>
#include <cstdlib>

#include "controls/drawingsurface.h"

namespace pictavo {

namespace {

// The size of a pixel in a scale mode, for a screen of the given twips per pixel.
QSizeF unitsPerPixelIn(qint16 scaleMode, QSizeF tpp) {
    using C = border3d::Canvas;
    switch (scaleMode) {
        case C::Twips:
            return tpp;
        case C::Points:
            return tpp / 20;
        case C::Characters:
            return QSizeF(tpp.width() / 120, tpp.height() / 240);
        case C::Inches:
            return tpp / 1440;
        case C::Millimetres:
            return tpp / 1440 * 25.4;
        case C::Centimetres:
            return tpp / 1440 * 2.54;
        default:  // pixels, and a user scale we do not keep
            return QSizeF(1, 1);
    }
}

}  // namespace

PixelCanvas::PixelCanvas(QSizeF twipsPerPixel, qint16 scaleMode)
    : m_twipsPerPixel(twipsPerPixel), m_scaleMode(scaleMode) {}

QSizeF PixelCanvas::unitsPerPixel() const {
    return unitsPerPixelIn(m_scaleMode, m_twipsPerPixel);
}

QPoint PixelCanvas::toPixel(QPointF point) const {
    const QSizeF unit = unitsPerPixel();
    return QPoint(int(std::floor(point.x() / unit.width() + 0.5)),
                  int(std::floor(point.y() / unit.height() + 0.5)));
}

void PixelCanvas::plot(QImage &image, int x, int y, QRgb colour) {
    if (image.valid(x, y)) image.setPixel(x, y, colour);
}

void PixelCanvas::Line(QPointF from, QPointF to, const QColor &colour) {
    QPoint p = toPixel(from);
    const QPoint end = toPixel(to);
    QImage &image = pixels();
    const QRgb rgb = colour.rgb();
    // Bresenham's walk, stopping before the end point.
    const int dx = std::abs(end.x() - p.x()), sx = p.x() < end.x() ? 1 : -1;
    const int dy = -std::abs(end.y() - p.y()), sy = p.y() < end.y() ? 1 : -1;
    int err = dx + dy;
    while (p != end) {
        plot(image, p.x(), p.y(), rgb);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.rx() += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.ry() += sy;
        }
    }
    drawn(QRect(toPixel(from), end).normalized());
}

void PixelCanvas::Box(QPointF corner, QPointF opposite, const QColor &colour) {
    const QRect r = QRect(toPixel(corner), toPixel(opposite)).normalized();
    QImage &image = pixels();
    const QRgb rgb = colour.rgb();
    for (int x = r.left(); x <= r.right(); ++x) {
        plot(image, x, r.top(), rgb);
        plot(image, x, r.bottom(), rgb);
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        plot(image, r.left(), y, rgb);
        plot(image, r.right(), y, rgb);
    }
    drawn(r);
}

SurfaceCanvas::SurfaceCanvas(DrawingSurface &surface, QSizeF twipsPerPixel)
    : PixelCanvas(twipsPerPixel), m_surface(&surface) {}

QImage &SurfaceCanvas::pixels() {
    return m_surface->image();
}

void SurfaceCanvas::drawn(const QRect &changed) {
    m_surface->update(changed);
}

PixelClient::PixelClient(border3d::Canvas *container, Place place, border3d::Canvas *self,
                         QSizeF twipsPerPixel)
    : m_container(container),
      m_place(std::move(place)),
      m_self(self),
      m_twipsPerPixel(twipsPerPixel) {}

QSizeF PixelClient::containerUnits() const {
    return m_container ? m_container->unitsPerPixel() : m_twipsPerPixel;
}

QSizeF PixelClient::ownUnits() const {
    return m_self ? m_self->unitsPerPixel() : m_twipsPerPixel;
}

double PixelClient::Left() const {
    return m_place().left() * containerUnits().width();
}
double PixelClient::Top() const {
    return m_place().top() * containerUnits().height();
}
double PixelClient::Width() const {
    return m_place().width() * containerUnits().width();
}
double PixelClient::Height() const {
    return m_place().height() * containerUnits().height();
}
double PixelClient::ScaleWidth() const {
    return m_place().width() * ownUnits().width();
}
double PixelClient::ScaleHeight() const {
    return m_place().height() * ownUnits().height();
}

}  // namespace pictavo
