// SPDX-License-Identifier: MIT
// Toolbar buttons a keyboard user reaches: Qt keeps them out of the Tab order.
#pragma once

class QToolBar;

namespace pictavo {

// Puts the toolbar's buttons into the Tab order; call it once the buttons are added.
void reachWithTab(QToolBar &toolbar);

}  // namespace pictavo
