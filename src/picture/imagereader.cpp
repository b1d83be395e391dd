// SPDX-License-Identifier: MIT
#include "picture/imagereader.h"

#include <QBuffer>
#include <QImageReader>

#include "picture/dib.h"

namespace pictavo {

namespace {
class LimitedReader {
public:
    // The reader lives no longer than the call it serves, so it reads the caller's bytes in
    // place: an icon's PNG image is not copied to be probed or decoded.
    LimitedReader(QByteArrayView data, const char *format)
        : m_data(QByteArray::fromRawData(data.data(), data.size())),
          m_buffer(&m_data),
          m_png(isPng(data, format)) {
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        if (format) m_reader.setFormat(format);
    }

    ImageHeader header(qint64 pixelLimit) {
        if (m_png && !pngChunksFit(m_data)) return {{}, 0, LoadError::Truncated};
        const QSize size = m_reader.size();
        if (!size.isValid()) return {{}, 0, LoadError::Corrupt};
        if (qint64(size.width()) * size.height() > pixelLimit) return {{}, 0, LoadError::TooLarge};
        return {size, choiceBitCount(m_reader.imageFormat()), LoadError::None};
    }

    QImage read() { return m_reader.read(); }

private:
    static bool isPng(QByteArrayView data, const char *format) {
        return (format && qstrcmp(format, "png") == 0) || data.startsWith("\x89PNG");
    }

    QByteArray m_data;
    QBuffer m_buffer;
    QImageReader m_reader;
    bool m_png;
};
}  // namespace

ImageHeader probeImage(QByteArrayView data, const char *format, qint64 pixelLimit) {
    return LimitedReader(data, format).header(pixelLimit);
}

ReadImage readImage(QByteArrayView data, const char *format, qint64 pixelLimit) {
    LimitedReader reader(data, format);
    const ImageHeader header = reader.header(pixelLimit);
    if (header.error != LoadError::None) return {{}, 0, header.error};
    QImage image = reader.read();
    if (image.isNull()) return {{}, 0, LoadError::Corrupt};
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return {image, header.bitCount, LoadError::None};
}

int choiceBitCount(QImage::Format format) {
    const QPixelFormat pixel = QImage::toPixelFormat(format);
    const int depth = int(pixel.bitsPerPixel());
    return pixel.alphaUsage() == QPixelFormat::UsesAlpha || depth != 32 ? depth : 24;
}

}  // namespace pictavo
