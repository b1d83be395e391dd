// SPDX-License-Identifier: MIT
#include "controls/drawingsurface.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "controls/accessibility.h"

namespace pictavo {

DrawingSurface::DrawingSurface(QWidget *parent) : QWidget(parent) {
    installControlAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingSurface::setLevelRange(int minimum, int maximum) {
    m_levelMinimum = minimum;
    m_levelMaximum = maximum;
    m_level = std::clamp(m_level, minimum, std::max(minimum, maximum));
}

void DrawingSurface::setLevel(int level) {
    if (!hasLevel()) return;
    level = std::clamp(level, m_levelMinimum, m_levelMaximum);
    if (level == m_level) return;
    m_level = level;
    QAccessibleValueChangeEvent event(this, m_level);
    QAccessible::updateAccessibility(&event);
}

void DrawingSurface::clear() {
    fitImage();
    m_image.fill(m_background);
    update();
}

void DrawingSurface::showRendering(const QImage &rendering, const QRect &drawn) {
    showRendering([&rendering](QImage, const QRect &) { return rendering; }, drawn);
}

void DrawingSurface::showRendering(const Renderer &render, const QRect &drawn) {
    fitImage();
    // Anything drawn on the image since (the pen) changes its key.
    const bool shownUntouched = m_renderingKey != 0 && m_image.cacheKey() == m_renderingKey &&
                                m_renderingBackground == m_background.rgba();
    const QSize shownSize = m_image.size();
    QImage canvas;
    if (shownUntouched && m_image.isDetached()) canvas = std::move(m_image);
    const QImage rendering = render(std::move(canvas), m_renderingDrawn);
    const bool untouched = shownUntouched && rendering.size() == shownSize;
    const QRect changed = untouched ? (m_renderingDrawn | drawn) & rect() : rect();
    m_image = rendering;
    m_renderingKey = rendering.cacheKey();
    m_renderingDrawn = drawn;
    m_renderingBackground = m_background.rgba();
    update(changed);
}

void DrawingSurface::setBackground(const QColor &colour) {
    m_background = colour;
}

void DrawingSurface::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    // The background shows only where the image does not cover the surface or lets it through.
    const QRegion background = m_image.hasAlphaChannel()
                                   ? QRegion(event->rect())
                                   : QRegion(event->rect()).subtracted(m_image.rect());
    for (const QRect &part : background) painter.fillRect(part, m_background);
    painter.drawImage(event->rect(), m_image, event->rect());
}

void DrawingSurface::resizeEvent(QResizeEvent *) {
    fitImage();
}

void DrawingSurface::fitImage() const {
    if (m_image.size() == size()) return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(m_background);
    QPainter(&grown).drawImage(0, 0, m_image);
    m_image = grown;
}

void DrawingSurface::mousePressEvent(QMouseEvent *event) {
    emit mouseDown(event->button(), event->buttons(), event->modifiers(), event->position());
}

void DrawingSurface::mouseMoveEvent(QMouseEvent *event) {
    emit mouseMove(event->buttons(), event->modifiers(), event->position());
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent *event) {
    emit mouseUp(event->button(), event->buttons(), event->modifiers(), event->position());
    // A release inside the surface completes a click, as on the classic picture box.
    if (rect().contains(event->position().toPoint())) emit clicked();
}

void DrawingSurface::mouseDoubleClickEvent(QMouseEvent *) {
    // As on the classic picture box, the second press of a double click is no mouse-down.
    emit doubleClicked();
}

}  // namespace pictavo
