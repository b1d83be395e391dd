// SPDX-License-Identifier: MIT
#include "controls/spinbutton.h"

#include <QToolButton>

namespace pictavo {

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(tr("Up"));
    m_down->setAccessibleName(tr("Down"));
    for (QToolButton *button : {m_up, m_down}) {
        button->setAutoRaise(false);
        button->setAutoRepeat(true);
    }
    // A spin control steps when pressed and again on each repeat while held; auto-repeat
    // raises pressed for every step and nothing extra on the final release.
    connect(m_up, &QToolButton::pressed, this, &SpinButton::spinUp);
    connect(m_down, &QToolButton::pressed, this, &SpinButton::spinDown);
}

void SpinButton::resizeEvent(QResizeEvent *) {
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

}  // namespace pictavo
