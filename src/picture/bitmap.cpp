// SPDX-License-Identifier: MIT
// First cut: Qt's readers. Our own DIB decoder replaces them.
#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include "formats.h"
#include "rasterpicture.h"

namespace pictavo {

namespace {
Picture::Loaded fromQtReader(const QByteArray &bytes, const char *format) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    QList<QImage> images;
    do {
        QImage image = reader.read();
        if (image.isNull()) break;
        images.append(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    } while (reader.jumpToNextImage());
    if (images.isEmpty()) return {{}, LoadError::Corrupt};
    return {Picture(std::make_shared<RasterPicture>(std::move(images))), LoadError::None};
}
}  // namespace

Picture::Loaded loadBitmapFile(const QByteArray &bytes) { return fromQtReader(bytes, "BMP"); }

Picture::Loaded loadPackedDib(const QByteArray &bytes) {
    if (bytes.size() < 16) return {{}, LoadError::Truncated};
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + bytes.size()), file.data() + 2);
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes.constData());
    const quint16 bits = qFromLittleEndian<quint16>(bytes.constData() + (headerSize == 12 ? 10 : 14));
    quint32 colours = bits <= 8 ? (1u << bits) : 0;
    if (headerSize >= 40 && bytes.size() >= 36) {
        const quint32 used = qFromLittleEndian<quint32>(bytes.constData() + 32);
        if (used) colours = used;
    }
    const quint32 offset = 14 + headerSize + colours * (headerSize == 12 ? 3 : 4);
    qToLittleEndian<quint32>(offset, file.data() + 10);
    return fromQtReader(file + bytes, "BMP");
}

Picture::Loaded loadIconFile(const QByteArray &bytes) { return fromQtReader(bytes, "ICO"); }

Picture::Loaded loadQtImage(const QByteArray &bytes) { return fromQtReader(bytes, nullptr); }

}  // namespace pictavo
