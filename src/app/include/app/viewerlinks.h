// SPDX-License-Identifier: MIT
// Where the viewer's requests meet the windows the program owns: the viewer asks through
// its signals, and each request is served by one small function in viewerlinks.cpp.
#pragma once

namespace pictavo {

class FrmView;

// Connects the viewer's requests (companion windows, options, about box, its unload).
void linkViewer(FrmView &view);

}  // namespace pictavo
