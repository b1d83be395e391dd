// SPDX-License-Identifier: MIT
#include "viewer/slideshow.h"

#include <QAction>
#include <QColor>
#include <QTimer>
#include <array>

#include "common/twips.h"
#include "controls/drawingsurface.h"
#include "controls/shape.h"
#include "viewer/viewcontrols.h"

namespace pictavo {

namespace {

// The hit test works on the boxes' designed twips, not on the widgets' rounded pixel
// geometry, so the boxes' overlaps fall where they were designed.

// The bar's colours, each a bright one with its dim twin (&H00BBGGRR& values as RGB).
struct Twin {
    QColor bright, dim;
};
const QColor Green(0, 255, 0), Yellow(255, 255, 0), Red(255, 0, 0), Black(0, 0, 0);
const std::array<Twin, 4> Twins = {{
    {Green, QColor(0, 128, 0)},
    {Yellow, QColor(128, 128, 0)},
    {Red, QColor(128, 0, 0)},
    {Black, QColor(128, 128, 128)},
}};

QColor zoneColour(int box) {
    constexpr int last = SlideShowControl::LastBox;
    if (box <= last / 3) return Green;
    if (box <= last * 2 / 3) return Yellow;
    return Red;
}

}  // namespace

SlideShowControl::SlideShowControl(DrawingSurface &bar, const std::array<Shape *, 12> &boxes,
                                   QTimer &timer, QAction &menuTick, QAction &button)
    : m_bar(bar), m_boxes(boxes), m_timer(timer), m_menuTick(menuTick), m_button(button) {
    connect(&m_timer, &QTimer::timeout, this, &SlideShowControl::SlideShowTimer);
}

void SlideShowControl::BoxSelected(qint16 boxIndex) {
    if (!m_button.isChecked()) return;
    applySpeed(boxIndex);
}

void SlideShowControl::applySpeed(qint16 boxIndex) {
    if (boxIndex < 0 || boxIndex > LastBox) return;
    for (int i = 0; i <= LastBox; ++i)
        m_boxes[size_t(i)]->setFillColor(i <= boxIndex ? zoneColour(i) : Black);
    m_speedIndex = boxIndex;
    m_bar.setLevel(boxIndex + 1);
    m_interval = 100 + 200 * ((LastBox + 3) - (boxIndex + 1));
    emit speedShown(tr("%1/Min").arg(60000 / m_interval));
    m_timer.setInterval(m_interval);
}

void SlideShowControl::SetSpeedbar(const QString &state) {
    const bool on = state == QLatin1String("On");
    for (Shape *box : m_boxes) {
        const QColor fill = box->fillColor();
        for (const Twin &twin : Twins) {
            if (fill == (on ? twin.dim : twin.bright)) {
                box->setFillColor(on ? twin.bright : twin.dim);
                break;
            }
        }
    }
}

void SlideShowControl::speedBarMouse(Qt::MouseButtons buttons, QPointF position) {
    if (buttons != Qt::LeftButton) return;
    const double x = position.x() * TwipsPerPixel;
    for (int i = 0; i <= LastBox; ++i) {
        const int left = SpeedBoxes[size_t(i)].left;
        if (left < x && left + SpeedBoxes[size_t(i)].width > x) {
            BoxSelected(qint16(i));
            return;
        }
    }
}

void SlideShowControl::Spin2Down() {
    const qint16 index = m_speedIndex.value_or(0);
    if (index <= 0) return;
    BoxSelected(qint16(index - 1));
}

void SlideShowControl::Spin2Up() {
    const qint16 index = m_speedIndex.value_or(0);
    if (index >= LastBox) return;
    BoxSelected(qint16(index + 1));
}

void SlideShowControl::toggle() {
    if (m_timer.isActive())
        m_timer.stop();
    else
        m_timer.start();
    const bool running = m_timer.isActive();
    m_menuTick.setChecked(running);
    m_button.setChecked(running);
    SetSpeedbar(running ? QStringLiteral("On") : QStringLiteral("Off"));
}

void SlideShowControl::SlideShowTimer() {
    emit stepDue();
}

void SlideShowControl::pause() {
    if (!m_timer.isActive()) return;
    m_timer.stop();
    m_paused = true;
}

void SlideShowControl::resume() {
    if (!m_paused) return;
    m_timer.start();
    m_paused = false;
}

}  // namespace pictavo
