// SPDX-License-Identifier: MIT
// What screen readers read of the custom-painted controls: the panel status bar as a status
// bar of text labels, a drawing surface as a picture (a slider when it shows a level), and a
// window made from a plain widget as a window, a combo box named for its purpose.
#pragma once

class QString;
class QToolBar;

namespace pictavo {

// Names the toolbar and the button Qt adds to it for buttons that do not fit.
void nameToolbar(QToolBar &toolbar, const QString &name);

// Installs the controls' accessible interfaces; each control calls it, later calls do nothing.
void installControlAccessibility();

}  // namespace pictavo
