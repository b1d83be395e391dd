// SPDX-License-Identifier: MIT
#include "zoom.h"

#include "frmview.h"

namespace pictavo {

void ZoomControl::ZoomIcon(const QString &) {}
void ZoomControl::MnuZoomClick(int) {}
void ZoomControl::SBar1PanelClick(int) {}

}  // namespace pictavo
