// SPDX-License-Identifier: MIT
// The metafile player on arbitrary bytes: validated as the format its signature names, then
// played once into a small image, so the record reader, the device context and the drawing
// code all see bad input at a rate that lets a short run get somewhere.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "fuzzpaint.h"
#include "picture/formats.h"
#include "picture/metafile/budget.h"

using namespace pictavo;

// Fontconfig keeps the patterns Qt looks up for each new face name where LeakSanitizer
// cannot see them; they are not ours and are bounded by the fonts a file names.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Text needs the font database, which needs an application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // A small budget keeps every input quick; the records past it are the same code again.
    metafile::setPlaybackBudget({400, 10});
    // Bitmaps as large as the limits allow cost their pixels for no new code.
    fuzz::setUpLimits();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    // An EMF begins with its header record (type 1); anything else is tried as a WMF.
    const bool emf = size >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0 && data[3] == 0;
    const Picture picture = (emf ? loadEmf(bytes) : loadWmf(bytes)).picture;
    if (picture.isEmpty()) return 0;
    // One surface and painter for every input: setting up a raster engine costs more than
    // playing most inputs. Each input starts from the same pixels and painter state.
    static QImage surface(40, 30, QImage::Format_RGB32);
    static QPainter painter(&surface);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(surface.rect(), QColor(0x33, 0x66, 0x99));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    picture.paint(painter, QRect(2, 2, 36, 26));
    painter.restore();
    return 0;
}
