// SPDX-License-Identifier: MIT
#pragma once

namespace pictavo {

// Waits at least the given seconds on a monotonic clock while window events keep running.
// Returns false, at once, when the program is told to end during the wait (the viewer
// closed): the wait is then cut short.
bool Delay(double seconds);

}  // namespace pictavo
