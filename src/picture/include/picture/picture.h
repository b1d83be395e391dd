// SPDX-License-Identifier: MIT
// Picture: a cheap, shared, immutable handle to a loaded icon, cursor, bitmap or metafile,
// or the empty picture. Windows pass it around by value; copies share the decoded data.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;

namespace pictavo {

// Why a file was refused. Each code has a text for the user or a test's message.
enum class LoadError {
    None,
    Unreadable,     // the file could not be opened or read
    UnknownFormat,  // the content is none of the formats we read
    Truncated,      // the data ends before the structure it announces
    TooLarge,       // a size, count or allocation past our limits
    Corrupt,        // inconsistent structure
    Unsupported,    // a valid variant we do not draw
    NotAFile,       // a pipe, device or socket where a file was expected
};
QString describe(LoadError error);

enum class PictureKind { Empty, Raster, Metafile };

// What a decoder hands back: the natural size and how to paint itself into a rectangle.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    virtual PictureKind kind() const = 0;
    virtual QSize naturalSize() const = 0;
    // Paints the picture stretched to target (device pixels of the painter).
    virtual void paint(QPainter &painter, const QRect &target) const = 0;
};

class Picture {
public:
    Picture() = default;  // the empty picture
    explicit Picture(std::shared_ptr<const PictureSource> source) : m_source(std::move(source)) {}

    struct Loaded;
    // Reads and decodes a regular file; the content decides the format, not the extension.
    // Loading the file loaded last again, unchanged, gives the same picture without reading
    // it. Anything else (a pipe, a device) is refused without waiting on it.
    static Loaded fromFile(const QString &path);
    // The same for a file or a stream (a pipe, standard input): a stream is read to its end,
    // waiting for its writer, and refused once it runs past the largest file we load.
    static Loaded fromStream(const QString &path);
    static Loaded fromBytes(const QByteArray &bytes);

    bool isEmpty() const { return !m_source; }
    PictureKind kind() const { return m_source ? m_source->kind() : PictureKind::Empty; }
    QSize naturalSize() const { return m_source ? m_source->naturalSize() : QSize(); }
    void paint(QPainter &painter, const QRect &target) const;
    // The decoder's object, for what only one kind has (a cursor's hotspot on RasterPicture).
    const PictureSource *source() const { return m_source.get(); }

    // Handles compare by identity: the same loaded picture, not equal pixels.
    bool operator==(const Picture &other) const { return m_source == other.m_source; }

private:
    std::shared_ptr<const PictureSource> m_source;
};

// Called with the path of each file Picture::fromFile reads and decodes (a load served by the
// last one is not), on the loading thread; tests count decodes with it. Returns the observer
// it replaced (nullptr: none).
using DecodeObserver = void (*)(const QString &path);
DecodeObserver setDecodeObserver(DecodeObserver observer);

struct Picture::Loaded {
    Picture picture;
    LoadError error = LoadError::None;
    bool ok() const { return error == LoadError::None && !picture.isEmpty(); }
};

}  // namespace pictavo
