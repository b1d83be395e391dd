// SPDX-License-Identifier: MIT
// The test process's own memory, for tests that a file cannot make a window or a playback
// hold or allocate far more than its picture needs.
#pragma once

#include <QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
#define PICTAVO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICTAVO_TEST_ASAN 1
#endif
#endif
#ifndef PICTAVO_TEST_ASAN
#define PICTAVO_TEST_ASAN 0
#endif

namespace pictavo::testsupport {

// AddressSanitizer keeps freed memory resident in its quarantine: what a window holds cannot
// be told from what it freed.
inline constexpr bool ResidentCountsFreedMemory = PICTAVO_TEST_ASAN;

// Resident memory now, and its peak since the last resetPeakResident() (or the start).
qint64 residentBytes();
qint64 peakResidentBytes();
// Starts the peak afresh from what is resident now (where the system allows it).
void resetPeakResident();

}  // namespace pictavo::testsupport
