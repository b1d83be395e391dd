// SPDX-License-Identifier: MIT
#include "controls/steadyscrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

#include "controls/commonstyles.h"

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
    if (change != SliderValueChange || !m_hasPainted ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        QScrollBar::sliderChange(change);
        return;
    }
    const Look now = look();
    if (now == m_painted) return;
    // A slider that moved within the groove changes only the pixels it left and those it
    // covers: a repaint of the whole bar also sets the painter's threads going. The common
    // styles draw at most a pixel outside the slider; other styles repaint the whole bar.
    if (now.atMinimum == m_painted.atMinimum && now.atMaximum == m_painted.atMaximum &&
        isCommonStyle(style()))
        update((m_painted.slider | now.slider).adjusted(-1, -1, 1, 1));
    else
        QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent *event) {
    m_painted = look();
    m_hasPainted = true;
    QScrollBar::paintEvent(event);
}

}  // namespace pictavo
