// SPDX-License-Identifier: MIT
// What a screen reader reads of a combo box that was given a name: the name says what the box
// is for and its text is its value (Qt on Linux reads the text as the name).
#pragma once

namespace pictavo {

// Installs the interface for combo boxes with an accessible name; later calls do nothing.
void installComboBoxNames();

}  // namespace pictavo
