// SPDX-License-Identifier: MIT
// Writes the hostile pictures (tests/support/hostilepictures.h) into a folder, for measuring
// the viewer's and the converter's memory and time on them by hand.
// Usage: make_hostile_pictures <folder>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "support/encoders.h"
#include "support/hostilepictures.h"

using namespace pictavo::testsupport;

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hostile_pictures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const auto &[name, bytes] : hostilePictures())
        ok &= writeFile(folder.filePath(name), bytes);
    return ok ? 0 : 1;
}
