// SPDX-License-Identifier: MIT
// A picture box with a persistent image: drawing goes into the image, painting copies it out,
// and saving or copying reads it, so nothing drawn is lost when the window is covered.
#pragma once

#include <QImage>
#include <QWidget>

namespace pictavo {

class DrawingSurface : public QWidget {
    Q_OBJECT
public:
    explicit DrawingSurface(QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    QImage &image() { return m_image; }
    // Fills the image with the background colour.
    void clear();
    void setBackground(const QColor &colour);
    QColor background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
    QColor m_background = Qt::white;
};

}  // namespace pictavo
