// SPDX-License-Identifier: MIT
#include "picture/picture.h"

#include <QFile>
#include <QMutex>
#include <QPainter>
#include <atomic>

#include "picture/filestamp.h"
#include "picture/formats.h"

namespace pictavo {

namespace {
// Nothing this viewer shows is anywhere near this; a larger file is not a small picture.
constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

// The last file loaded: showing a file again (a list's selection shows it, and so does the
// step that made the selection) neither reads nor decodes it again.
struct LastLoad {
    QMutex mutex;
    QString path;
    QByteArray stamp;
    Picture::Loaded loaded;
};

std::atomic<DecodeObserver> decodeObserver{nullptr};

LastLoad &lastLoad() {
    // Never destroyed: pictures must not outlive the application's own teardown.
    static auto *last = new LastLoad;
    return *last;
}

Picture::Loaded readAndDecode(const RegularFile &file) {
    if (file.size() > kMaxFileBytes) return {{}, LoadError::TooLarge};
    const std::optional<QByteArray> bytes = file.readAll();
    if (!bytes) return {{}, LoadError::Unreadable};
    return Picture::fromBytes(*bytes);
}

// A stream (a pipe the converter reads a picture from, say) is read in pieces to its end,
// and given up once its first bytes are no picture or it runs past the largest file we load.
Picture::Loaded readAndDecodeStream(const QString &path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {{}, LoadError::Unreadable};
    constexpr qint64 Piece = 64 * 1024;
    QByteArray bytes;
    while (bytes.size() <= kMaxFileBytes) {
        const qsizetype before = bytes.size();
        bytes.resize(before + Piece);
        const qint64 got = file.read(bytes.data() + before, Piece);
        if (got < 0) return {{}, LoadError::Unreadable};
        bytes.resize(before + got);
        if (got == 0) break;
        // Endless zeros or noise (a device) are told from a picture by their first bytes.
        if (before < Piece && bytes.size() >= Piece && sniffFormat(bytes) == FileFormat::Unknown)
            return {{}, LoadError::UnknownFormat};
    }
    if (bytes.size() > kMaxFileBytes) return {{}, LoadError::TooLarge};
    return Picture::fromBytes(bytes);
}
}  // namespace

QString describe(LoadError error) {
    switch (error) {
        case LoadError::None:
            return QStringLiteral("no error");
        case LoadError::Unreadable:
            return QStringLiteral("the file cannot be read");
        case LoadError::UnknownFormat:
            return QStringLiteral("not a picture format we know");
        case LoadError::Truncated:
            return QStringLiteral("the data ends too early");
        case LoadError::TooLarge:
            return QStringLiteral("the picture is larger than allowed");
        case LoadError::Corrupt:
            return QStringLiteral("the picture's structure is inconsistent");
        case LoadError::Unsupported:
            return QStringLiteral("a variant of the format we do not read");
        case LoadError::NotAFile:
            return QStringLiteral("not a file but a pipe or a device");
    }
    return {};
}

FileFormat sniffFormat(const QByteArray &bytes) {
    const auto at = [&](int i) { return i < bytes.size() ? quint8(bytes[i]) : 0; };
    const auto u16 = [&](int i) { return quint16(at(i) | at(i + 1) << 8); };
    const auto u32 = [&](int i) { return quint32(u16(i) | quint32(u16(i + 2)) << 16); };
    if (bytes.size() < 4) return FileFormat::Unknown;
    if (bytes.startsWith("BM")) return FileFormat::Bitmap;
    if (bytes.startsWith("\x89PNG")) return FileFormat::Png;
    if (bytes.startsWith("\xFF\xD8\xFF")) return FileFormat::Jpeg;
    if (u32(0) == 0x9AC6CDD7u) return FileFormat::Wmf;                  // placeable header
    if (u32(0) == 1 && u32(40) == 0x464D4520u) return FileFormat::Emf;  // " EMF"
    if (u16(0) == 0 && (u16(2) == 1 || u16(2) == 2) && u16(4) > 0)
        return u16(2) == 1 ? FileFormat::Icon : FileFormat::Cursor;
    if ((u16(0) == 1 || u16(0) == 2) && u16(2) == 9) return FileFormat::Wmf;
    switch (u32(0)) {  // header sizes of the DIB header versions
        case 12:
        case 16:
        case 40:
        case 52:
        case 56:
        case 64:
        case 108:
        case 124:
            return FileFormat::PackedDib;
    }
    return FileFormat::Unknown;
}

Picture::Loaded Picture::fromBytes(const QByteArray &bytes) {
    switch (sniffFormat(bytes)) {
        case FileFormat::Bitmap:
            return loadBitmapFile(bytes);
        case FileFormat::PackedDib:
            return loadPackedDib(bytes);
        case FileFormat::Icon:
        case FileFormat::Cursor:
            return loadIconFile(bytes);
        case FileFormat::Png:
        case FileFormat::Jpeg:
            return loadQtImage(bytes);
        case FileFormat::Wmf:
            return loadWmf(bytes);
        case FileFormat::Emf:
            return loadEmf(bytes);
        case FileFormat::Unknown:
            break;
    }
    return {{}, LoadError::UnknownFormat};
}

Picture::Loaded Picture::fromFile(const QString &path) {
    const RegularFile file(path);
    if (!file.isOpen()) return {{}, file.isSpecial() ? LoadError::NotAFile : LoadError::Unreadable};
    const QByteArray stamp = file.stamp();
    LastLoad &last = lastLoad();
    if (!stamp.isEmpty()) {
        const QMutexLocker locker(&last.mutex);
        if (last.path == path && last.stamp == stamp) return last.loaded;
    }
    if (const DecodeObserver observe = decodeObserver.load()) observe(path);
    Loaded loaded = readAndDecode(file);
    const QMutexLocker locker(&last.mutex);
    last.path = path;
    last.stamp = stamp;
    last.loaded = loaded;
    return loaded;
}

DecodeObserver setDecodeObserver(DecodeObserver observer) {
    return decodeObserver.exchange(observer);
}

Picture::Loaded Picture::fromStream(const QString &path) {
    if (const RegularFile file(path); file.isOpen() || !file.isSpecial()) return fromFile(path);
    return readAndDecodeStream(path);
}

void Picture::paint(QPainter &painter, const QRect &target) const {
    if (m_source && !target.isEmpty()) m_source->paint(painter, target);
}

}  // namespace pictavo
