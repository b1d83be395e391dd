// SPDX-License-Identifier: MIT
#include "controls/steadyscrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace pictavo {

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent) {}

SteadyScrollBar::Look SteadyScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

void SteadyScrollBar::sliderChange(SliderChange change) {
    // Transient scroll bars flash on a value change, which is a change a user sees.
    if (change == SliderValueChange && m_hasPainted &&
        !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) && look() == m_painted)
        return;
    QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent *event) {
    m_painted = look();
    m_hasPainted = true;
    QScrollBar::paintEvent(event);
}

}  // namespace pictavo
