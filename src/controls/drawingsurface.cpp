// SPDX-License-Identifier: MIT
#include "drawingsurface.h"

#include <QPaintEvent>
#include <QPainter>

namespace pictavo {

DrawingSurface::DrawingSurface(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingSurface::clear() {
    m_image.fill(m_background);
    update();
}

void DrawingSurface::setBackground(const QColor &colour) { m_background = colour; }

void DrawingSurface::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), m_background);
    painter.drawImage(event->rect(), m_image, event->rect());
}

void DrawingSurface::resizeEvent(QResizeEvent *) {
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(m_background);
    QPainter(&grown).drawImage(0, 0, m_image);
    m_image = grown;
}

}  // namespace pictavo
