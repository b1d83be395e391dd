// SPDX-License-Identifier: MIT
#include "controls/shape.h"

#include <QPainter>

namespace pictavo {

Shape::Shape(QWidget *parent) : QWidget(parent) {}

void Shape::setFillColor(const QColor &colour) {
    if (colour == m_fill) return;
    m_fill = colour;
    update();
}

void Shape::setBorder(const QColor &colour, int width) {
    m_border = colour;
    m_borderWidth = width;
    update();
}

void Shape::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), m_border);
    painter.fillRect(rect().adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth),
                     m_fill);
}

}  // namespace pictavo
