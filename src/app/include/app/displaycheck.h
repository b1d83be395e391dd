// SPDX-License-Identifier: MIT
// What the user sees when the viewer finds no display.
#pragma once

namespace pictavo {

// Holds Qt's messages while it lives, for the time QApplication connects to the window system.
// Where no platform plugin can reach a display Qt ends the program (qFatal, an abort) after
// notes about plugins and reinstalling; the user gets one plain sentence and exit code 1
// instead. Otherwise the held messages go on to the handler that was installed before.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;
};

}  // namespace pictavo
