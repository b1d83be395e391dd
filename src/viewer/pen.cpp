// SPDX-License-Identifier: MIT
#include "pen.h"

#include "frmview.h"

namespace pictavo {

void PenControl::viewMouseDown(QPointF) {}
void PenControl::viewMouseMove(QPointF) {}
void PenControl::viewMouseUp() {}
void PenControl::viewDoubleClick() {}
void PenControl::penToggle() {}
void PenControl::Spin1Down() {}
void PenControl::Spin1Up() {}
void PenControl::MnuWidthClick(int) {}
void PenControl::chooseColour() {}
void PenControl::applyPen() {}
void PenControl::MnuEditClick(int) {}

}  // namespace pictavo
