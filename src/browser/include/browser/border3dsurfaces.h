// SPDX-License-Identifier: MIT
// The canvases and clients CBorder3D draws with: an image or a drawing surface measured in a
// scale mode, and a control known by its pixel rectangle on such a canvas.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

#include "browser/cborder3d.h"

namespace pictavo {

class DrawingSurface;

// A canvas over an image's pixels; coordinates in its scale mode become whole pixels.
class PixelCanvas : public border3d::Canvas {
public:
    explicit PixelCanvas(QSizeF twipsPerPixel, qint16 scaleMode = Pixels);

    qint16 ScaleMode() const override { return m_scaleMode; }
    void setScaleMode(qint16 mode) override { m_scaleMode = mode; }
    QSizeF unitsPerPixel() const override;
    void Line(QPointF from, QPointF to, const QColor &colour) override;
    void Box(QPointF corner, QPointF opposite, const QColor &colour) override;

protected:
    virtual QImage &pixels() = 0;
    // Runs after each drawing call with the pixels it may have changed.
    virtual void drawn(const QRect &) {}

private:
    QPoint toPixel(QPointF point) const;
    void plot(QImage &image, int x, int y, QRgb colour);

    QSizeF m_twipsPerPixel;
    qint16 m_scaleMode;
};

class ImageCanvas : public PixelCanvas {
public:
    // The image must outlive the canvas.
    explicit ImageCanvas(QImage &image, QSizeF twipsPerPixel = screenTwipsPerPixel())
        : PixelCanvas(twipsPerPixel), m_image(&image) {}

protected:
    QImage &pixels() override { return *m_image; }

private:
    QImage *m_image;
};

// A drawing surface's persistent image; what is drawn is shown at the next paint.
class SurfaceCanvas : public PixelCanvas {
public:
    explicit SurfaceCanvas(DrawingSurface &surface, QSizeF twipsPerPixel = screenTwipsPerPixel());

protected:
    QImage &pixels() override;
    void drawn(const QRect &changed) override;

private:
    DrawingSurface *m_surface;
};

// A control whose place is a pixel rectangle on its container, reported in the container's
// current scale; its inner size is in its own scale when it is a canvas too, else in twips.
class PixelClient : public border3d::Client {
public:
    using Place = std::function<QRect()>;
    PixelClient(border3d::Canvas *container, Place place, border3d::Canvas *self = nullptr,
                QSizeF twipsPerPixel = screenTwipsPerPixel());

    double Left() const override;
    double Top() const override;
    double Width() const override;
    double Height() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    border3d::Canvas *Parent() const override { return m_container; }
    border3d::Canvas *asCanvas() override { return m_self; }

private:
    QSizeF containerUnits() const;
    QSizeF ownUnits() const;

    border3d::Canvas *m_container;
    Place m_place;
    border3d::Canvas *m_self;
    QSizeF m_twipsPerPixel;
};

}  // namespace pictavo
