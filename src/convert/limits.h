// SPDX-License-Identifier: MIT
// Hard limits on the time and memory one conversion may take, so a hostile file cannot
// hang or exhaust whoever called us (a file manager making thumbnails).
#pragma once

#include <QtGlobal>

namespace pictavo::convert {

// Exit code of a conversion stopped by its time limit.
constexpr int TimeLimitExit = 3;

// From now on the process ends with TimeLimitExit after seconds of wall-clock or processor
// time. False when the system refused the limit.
bool startClock(int seconds);

// From now on the process may allocate at most memoryBytes beyond what it holds already;
// allocations past that fail. False when the system refused the limit.
bool capMemory(qint64 memoryBytes);
// Lifts the cap again, for work of our own that maps memory outside the picture's budget.
void uncapMemory();

// Stops the clock: writing the finished result is bounded work and must not be cut short.
void stopClock();

}  // namespace pictavo::convert
