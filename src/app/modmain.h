// SPDX-License-Identifier: MIT
// The program's start and the wait that keeps the windows alive.
#pragma once

namespace pictavo {

int Main(int argc, char **argv);

}  // namespace pictavo
