// SPDX-License-Identifier: MIT
#include "viewer/pen.h"
#include "common/abovetoolwindows.h"

#include <QAction>
#include <QColorDialog>
#include <QPainter>

#include "common/twips.h"
#include "controls/drawingsurface.h"

namespace pictavo {

QColor colourFromBgr(qint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

qint32 bgrFromColour(const QColor &colour) {
    const QColor rgb = colour.toRgb();
    return qint32(rgb.red() | rgb.green() << 8 | rgb.blue() << 16);
}

PenControl::PenControl(DrawingSurface &board, DrawingSurface &sample, QAction &menuTick,
                       QAction &button)
    : m_board(board), m_sample(sample), m_menuTick(menuTick), m_button(button) {}

QPen PenControl::pen() const {
    return QPen(colourFromBgr(m_colour), m_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void PenControl::viewMouseDown(QPointF position) {
    if (!m_button.isChecked()) return;
    m_down = true;
    m_lastX = float(position.x() * TwipsPerPixel);
    m_lastY = float(position.y() * TwipsPerPixel);
}

void PenControl::viewMouseMove(QPointF position) {
    if (!m_down || !m_button.isChecked()) return;
    const QPointF from(double(m_lastX.value_or(0)) / TwipsPerPixel,
                       double(m_lastY) / TwipsPerPixel);
    {
        QPainter painter(&m_board.image());
        painter.setPen(pen());
        painter.drawLine(from, position);
    }
    m_board.update();
    m_lastX = float(position.x() * TwipsPerPixel);
    m_lastY = float(position.y() * TwipsPerPixel);
}

void PenControl::viewMouseUp() {
    m_down = false;
}

void PenControl::penToggle() {
    m_penTicked = !m_penTicked;
    m_menuTick.setChecked(m_penTicked);
    m_button.setChecked(m_penTicked);
}

void PenControl::setColour(qint32 bgr) {
    if (bgr >= 0 && bgr <= 0xFFFFFF) m_colour = bgr;
}

void PenControl::setWidthValue(qint16 width) {
    if (width >= ThinnestPen && width <= FattestPen) m_width = width;
}

void PenControl::setWidth(int width) {
    m_width = qint16(width);
    applyPen();
}

void PenControl::Spin1Down() {
    if (m_width <= ThinnestPen) return;
    setWidth(m_width - 1);
}

void PenControl::Spin1Up() {
    if (m_width >= FattestPen) return;
    setWidth(m_width + 1);
}

void PenControl::MnuWidthClick(int index) {
    switch (WidthItem(index)) {
        case WidthItem::Fatter:
            Spin1Up();
            break;
        case WidthItem::Thinner:
            Spin1Down();
            break;
        case WidthItem::OnePixel:
            setWidth(1);
            break;
        case WidthItem::TwoPixels:
            setWidth(2);
            break;
        case WidthItem::FourPixels:
            setWidth(4);
            break;
        case WidthItem::EightPixels:
            setWidth(8);
            break;
        default:
            break;
    }
}

void PenControl::chooseColour(QWidget *parent) {
    QColorDialog dialog(colourFromBgr(m_colour), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    keepAboveToolWindows(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    // Black is never taken: it is also what a dialog without a choice reports.
    const qint32 chosen = bgrFromColour(dialog.selectedColor());
    if (chosen == 0) return;
    m_colour = chosen;
    applyPen();
}

void PenControl::applyPen() {
    // At start-up the sample is not shown yet and has no image; the line drawn now must
    // still be there when it is.
    if (m_sample.image().isNull()) m_sample.image() = QImage(m_sample.size(), QImage::Format_RGB32);
    m_sample.clear();
    {
        QPainter painter(&m_sample.image());
        painter.setPen(pen());
        painter.drawLine(QPointF(90.0 / TwipsPerPixel, 135.0 / TwipsPerPixel),
                         QPointF(585.0 / TwipsPerPixel, 135.0 / TwipsPerPixel));
    }
    m_sample.update();
}

}  // namespace pictavo
