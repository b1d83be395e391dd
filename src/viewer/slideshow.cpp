// SPDX-License-Identifier: MIT
#include "slideshow.h"

#include "frmview.h"

namespace pictavo {

void SlideShowControl::BoxSelected(qint16) {}
void SlideShowControl::applySpeed(qint16) {}
void SlideShowControl::SetSpeedbar(const QString &) {}
void SlideShowControl::speedBarMouse(Qt::MouseButtons, QPointF) {}
void SlideShowControl::Spin2Down() {}
void SlideShowControl::Spin2Up() {}
void SlideShowControl::toggle() {}
void SlideShowControl::SlideShowTimer() {}
void SlideShowControl::pause() {}
void SlideShowControl::resume() {}

}  // namespace pictavo
