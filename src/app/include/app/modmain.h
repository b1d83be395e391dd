// SPDX-License-Identifier: MIT
// The program's start and the wait that keeps the windows alive.
#pragma once

#include <QString>

namespace pictavo {

int Main(int argc, char **argv);
// The start-up from the splash to the end of its last wait, showing a picture or folder
// named on the command line; false when the viewer closed during it and the program is
// ending.
bool startUp(const QString &startPath = QString());

}  // namespace pictavo
