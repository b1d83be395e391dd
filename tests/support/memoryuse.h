// SPDX-License-Identifier: MIT
// The test process's own memory, for tests that a file cannot make a window or a playback
// hold or allocate far more than its picture needs.
#pragma once

#include <QtGlobal>

namespace pictavo::testsupport {

// Resident memory now, and its peak since the last resetPeakResident() (or the start).
qint64 residentBytes();
qint64 peakResidentBytes();
// Starts the peak afresh from what is resident now (where the system allows it).
void resetPeakResident();

}  // namespace pictavo::testsupport
