// SPDX-License-Identifier: MIT
#include "modmain.h"

#include <QApplication>

namespace pictavo {

int Main(int argc, char **argv) {
    QApplication app(argc, argv);
    return 0;
}

}  // namespace pictavo
