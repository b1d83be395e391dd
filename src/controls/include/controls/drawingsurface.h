// SPDX-License-Identifier: MIT
// A picture box with a persistent image: drawing goes into the image, painting copies it out,
// and saving or copying reads it, so nothing drawn is lost when the window is covered.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace pictavo {

class DrawingSurface : public QWidget {
    Q_OBJECT
public:
    explicit DrawingSurface(QWidget *parent = nullptr);

    // The image has the widget's size from the moment the geometry is set, also while the
    // window is still hidden and has had no resize event.
    const QImage &image() const {
        fitImage();
        return m_image;
    }
    QImage &image() {
        fitImage();
        return m_image;
    }
    // Fills the image with the background colour.
    void clear();
    // Shows a rendering that differs from the background only within `drawn`. While the
    // image shown is the last rendering given here, untouched since, only what the two
    // renderings' drawn areas cover is painted again: a step between small pictures
    // repaints a small square, not the whole surface.
    void showRendering(const QImage &rendering, const QRect &drawn);
    // The same for the rendering `render` makes. It is handed the image shown, to paint the
    // rendering over, when that is the last rendering given here, untouched, held nowhere
    // else and on the background as it is now: the image then differs from the background
    // only within the area handed with it. Otherwise it is handed a null image.
    using Renderer = std::function<QImage(QImage canvas, const QRect &drawn)>;
    void showRendering(const Renderer &render, const QRect &drawn);
    void setBackground(const QColor &colour);
    QColor background() const { return m_background; }

    // A surface drawn as a meter (the speed bar) has a level within a range, which screen
    // readers read as its value; a surface without a range has none.
    void setLevelRange(int minimum, int maximum);
    void setLevel(int level);
    bool hasLevel() const { return m_levelMinimum <= m_levelMaximum; }
    int level() const { return m_level; }
    int levelMinimum() const { return m_levelMinimum; }
    int levelMaximum() const { return m_levelMaximum; }

signals:
    // Mouse events in the surface's pixels, as a picture box raises them.
    void mouseDown(Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers, QPointF position);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF position);
    void mouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                 QPointF position);
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void fitImage() const;

    mutable QImage m_image;
    QColor m_background = Qt::white;
    // The last rendering shown and what it drew on which background.
    qint64 m_renderingKey = 0;
    QRect m_renderingDrawn;
    QRgb m_renderingBackground = 0;
    int m_level = 0;
    int m_levelMinimum = 0;
    int m_levelMaximum = -1;
};

}  // namespace pictavo
