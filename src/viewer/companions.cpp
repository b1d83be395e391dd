// SPDX-License-Identifier: MIT
#include "companions.h"

#include "frmview.h"

namespace pictavo {

void CompanionWindows::MnuViewClick(int) {}
void CompanionWindows::Toolbar2ButtonClick() {}
void CompanionWindows::viewerStateChanged() {}

}  // namespace pictavo
