// SPDX-License-Identifier: MIT
// The metafile player on arbitrary bytes: loaded as WMF and as EMF, then played into small
// images at a few sizes, so the record reader, the device context and the drawing code all
// see bad input.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "picture/formats.h"

using namespace pictavo;

namespace {
void paintSome(const Picture &picture) {
    if (picture.isEmpty()) return;
    for (const QSize size : {QSize(24, 24), QSize(61, 17)}) {
        QImage surface(size, QImage::Format_RGB32);
        surface.fill(0xFF336699u);
        QPainter painter(&surface);
        picture.paint(painter, QRect(QPoint(2, 2), size - QSize(4, 4)));
    }
}
}  // namespace

// Fontconfig keeps the patterns Qt looks up for each new face name where LeakSanitizer
// cannot see them; they are not ours and are bounded by the fonts a file names.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Text needs the font database, which needs an application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    paintSome(loadWmf(bytes).picture);
    paintSome(loadEmf(bytes).picture);
    return 0;
}
