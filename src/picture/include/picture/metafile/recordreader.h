// SPDX-License-Identifier: MIT
// The record reader of the metafile player: splits WMF and EMF byte streams into records,
// checking every record against the buffer before anyone reads it. Readers of a record's
// fields go through Record, whose accessors never read outside the record.
#pragma once

#include <QByteArray>
#include <QRect>
#include <cstdint>
#include <optional>

#include "picture/picture.h"

namespace pictavo::metafile {

// Limits every metafile obeys; a file past them is refused or drawn as far as it stays
// inside them.
inline constexpr qsizetype kMaxRecords = 4'000'000;
inline constexpr int kMaxObjects = 65535;
inline constexpr int kMaxSavedStates = 1024;
inline constexpr qint64 kMaxBitmapPixels = 16'000'000;
inline constexpr int kMaxTextLength = 8192;  // characters in one text record
inline constexpr int kMaxRegionRects = 20000;
inline constexpr int kMaxClipElements = 100'000;    // elements of a path made a clip region
inline constexpr int kMaxClipRects = 20000;         // rectangles of a clip region
inline constexpr qint64 kMaxClipWork = 20'000'000;  // rectangles and elements combined per playback

// A view of one record: its bytes, its type, and bounds-checked little-endian reads.
// Reads outside the record give 0; callers check has() before trusting a field.
class Record {
public:
    Record() = default;
    Record(quint32 type, const uchar *data, qsizetype size)
        : m_type(type), m_data(data), m_size(size) {}

    quint32 type() const { return m_type; }
    qsizetype size() const { return m_size; }
    const uchar *data() const { return m_data; }

    // True when [offset, offset + length) lies inside the record; overflow-safe.
    bool has(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }
    // True when count elements of elementSize bytes from offset lie inside the record.
    bool hasArray(qint64 offset, qint64 count, qint64 elementSize) const {
        if (count < 0 || elementSize <= 0 || !has(offset, 0)) return false;
        return count <= (m_size - offset) / elementSize;
    }

    quint8 u8(qint64 offset) const { return has(offset, 1) ? m_data[offset] : 0; }
    quint16 u16(qint64 offset) const {
        return has(offset, 2) ? quint16(m_data[offset] | m_data[offset + 1] << 8) : 0;
    }
    qint16 s16(qint64 offset) const { return qint16(u16(offset)); }
    quint32 u32(qint64 offset) const {
        if (!has(offset, 4)) return 0;
        return quint32(m_data[offset]) | quint32(m_data[offset + 1]) << 8 |
               quint32(m_data[offset + 2]) << 16 | quint32(m_data[offset + 3]) << 24;
    }
    qint32 s32(qint64 offset) const { return qint32(u32(offset)); }
    float f32(qint64 offset) const;
    // A copy of [offset, offset + length), or an empty array when it does not fit.
    QByteArray bytes(qint64 offset, qint64 length) const;

private:
    quint32 m_type = 0;
    const uchar *m_data = nullptr;
    qsizetype m_size = 0;
};

// Walks the records of a stream that has already been validated; the range given is
// trusted to hold whole records.
class RecordCursor {
public:
    enum class Kind { Wmf, Emf };
    RecordCursor(Kind kind, const QByteArray &bytes, qsizetype begin, qsizetype end)
        : m_kind(kind), m_bytes(bytes), m_pos(begin), m_end(end) {}
    // The next record, or false at the end of the sound range.
    bool next(Record &record);

private:
    Kind m_kind;
    const QByteArray &m_bytes;
    qsizetype m_pos;
    qsizetype m_end;
};

struct WmfLayout {
    bool placeable = false;
    QRect bounds;          // placeable bounding box, logical units
    int unitsPerInch = 0;  // placeable only
    int objectCount = 0;   // object table size from the header, bounded
    qsizetype recordsBegin = 0;
    qsizetype recordsEnd = 0;  // end of the last sound record (the EOF record excluded)
    qsizetype recordCount = 0;
    // The first SetWindowOrg / SetWindowExt records, for files without a placeable header.
    std::optional<QPoint> windowOrg;
    std::optional<QSize> windowExt;
    std::optional<int> mapMode;
};

struct EmfLayout {
    QRect bounds;        // device pixels, inclusive
    QRect frame;         // 0.01 mm, inclusive
    QSize devicePixels;  // reference device
    QSize deviceMillimetres;
    int handleCount = 0;  // object table size from the header, bounded
    qsizetype recordsBegin = 0;
    qsizetype recordsEnd = 0;
    qsizetype recordCount = 0;
};

template <typename Layout>
struct Scanned {
    Layout layout;
    LoadError error = LoadError::None;
};

// Validates the header and the framing of every record; a stream that breaks off after
// at least one sound drawing record is kept up to the break.
Scanned<WmfLayout> scanWmf(const QByteArray &bytes);
Scanned<EmfLayout> scanEmf(const QByteArray &bytes);

}  // namespace pictavo::metafile
