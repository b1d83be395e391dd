// SPDX-License-Identifier: MIT
// The program's windows, each created (and loaded) on first reference.
#pragma once

namespace pictavo {

class FrmView;

namespace forms {

FrmView &View();
bool viewLoaded();
// Destroys the window without its unload step (tests start each case afresh).
void discardView();

}  // namespace forms
}  // namespace pictavo
