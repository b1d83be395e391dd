// SPDX-License-Identifier: MIT
#include "picture/metafile/recordreader.h"

#include <algorithm>
#include <cstring>

namespace pictavo::metafile {

namespace {
constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kWmfHeaderSize = 18;
constexpr quint16 kWmfEof = 0x0000;
constexpr quint16 kWmfSetMapMode = 0x0103;
constexpr quint16 kWmfSetWindowOrg = 0x020B;
constexpr quint16 kWmfSetWindowExt = 0x020C;
constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrEof = 14;
constexpr qsizetype kEmfHeaderMin = 88;
constexpr quint32 kEmfSignature = 0x464D4520u;

Record wholeBuffer(const QByteArray &bytes) {
    return Record(0, reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
}
}  // namespace

float Record::f32(qint64 offset) const {
    const quint32 bits = u32(offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray Record::bytes(qint64 offset, qint64 length) const {
    if (!has(offset, length)) return {};
    return QByteArray(reinterpret_cast<const char *>(m_data + offset), qsizetype(length));
}

bool RecordCursor::next(Record &record) {
    const Record all = wholeBuffer(m_bytes);
    if (m_kind == Kind::Wmf) {
        if (m_end - m_pos < 6) return false;
        const qint64 size = qint64(all.u32(m_pos)) * 2;
        if (size < 6 || size > m_end - m_pos) return false;
        record = Record(all.u16(m_pos + 4), all.data() + m_pos, qsizetype(size));
        m_pos += size;
        return true;
    }
    if (m_end - m_pos < 8) return false;
    const qint64 size = all.u32(m_pos + 4);
    if (size < 8 || size > m_end - m_pos) return false;
    record = Record(all.u32(m_pos), all.data() + m_pos, qsizetype(size));
    m_pos += size;
    return true;
}

Scanned<WmfLayout> scanWmf(const QByteArray &bytes) {
    Scanned<WmfLayout> result;
    WmfLayout &layout = result.layout;
    const Record all = wholeBuffer(bytes);
    qsizetype pos = 0;
    if (all.u32(0) == kPlaceableKey) {
        if (!all.has(0, kPlaceableSize)) return {layout, LoadError::Truncated};
        layout.placeable = true;
        const int left = all.s16(6), top = all.s16(8), right = all.s16(10), bottom = all.s16(12);
        layout.bounds = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                              QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
        layout.unitsPerInch = all.u16(14);
        pos = kPlaceableSize;
    }
    if (!all.has(pos, kWmfHeaderSize)) return {layout, LoadError::Truncated};
    const quint16 type = all.u16(pos), headerWords = all.u16(pos + 2);
    if ((type != 1 && type != 2) || headerWords != 9) return {layout, LoadError::Corrupt};
    layout.objectCount = all.u16(pos + 10);  // a 16-bit field: within kMaxObjects
    pos += kWmfHeaderSize;
    layout.recordsBegin = pos;

    bool sawEof = false;
    LoadError stop = LoadError::Truncated;
    while (pos < bytes.size()) {
        if (!all.has(pos, 6)) break;
        const qint64 size = qint64(all.u32(pos)) * 2;
        const quint16 function = all.u16(pos + 4);
        if (function == kWmfEof && size >= 6) {
            sawEof = true;
            break;
        }
        // A bad record ends the sound part of the stream: what came before is drawn.
        if (size < 6) stop = LoadError::Corrupt;
        if (size < 6 || size > bytes.size() - pos) break;
        if (++layout.recordCount > kMaxRecords) return {layout, LoadError::TooLarge};
        const Record record(function, all.data() + pos, qsizetype(size));
        if (function == kWmfSetWindowOrg && !layout.windowOrg && record.has(6, 4))
            layout.windowOrg = QPoint(record.s16(8), record.s16(6));
        if (function == kWmfSetWindowExt && !layout.windowExt && record.has(6, 4))
            layout.windowExt = QSize(record.s16(8), record.s16(6));
        if (function == kWmfSetMapMode && !layout.mapMode && record.has(6, 2))
            layout.mapMode = record.u16(6);
        pos += size;
    }
    layout.recordsEnd = pos;
    if (!sawEof && layout.recordCount == 0) return {layout, stop};
    return result;
}

Scanned<EmfLayout> scanEmf(const QByteArray &bytes) {
    Scanned<EmfLayout> result;
    EmfLayout &layout = result.layout;
    const Record all = wholeBuffer(bytes);
    if (!all.has(0, kEmfHeaderMin)) return {layout, LoadError::Truncated};
    if (all.u32(0) != kEmrHeader || all.u32(40) != kEmfSignature)
        return {layout, LoadError::UnknownFormat};
    const qint64 headerSize = all.u32(4);
    if (headerSize < kEmfHeaderMin || headerSize % 4 != 0) return {layout, LoadError::Corrupt};
    if (headerSize > bytes.size()) return {layout, LoadError::Truncated};
    const auto rect = [&](int at) {
        return QRect(QPoint(all.s32(at), all.s32(at + 4)),
                     QPoint(all.s32(at + 8), all.s32(at + 12)));
    };
    layout.bounds = rect(8);
    layout.frame = rect(24);
    layout.handleCount = all.u16(56);
    layout.devicePixels = QSize(all.s32(72), all.s32(76));
    layout.deviceMillimetres = QSize(all.s32(80), all.s32(84));
    qsizetype pos = qsizetype(headerSize);
    layout.recordsBegin = pos;

    bool sawEof = false;
    LoadError stop = LoadError::Truncated;
    while (pos < bytes.size()) {
        if (!all.has(pos, 8)) break;
        const quint32 type = all.u32(pos);
        const qint64 size = all.u32(pos + 4);
        if (size < 8 || size % 4 != 0) stop = LoadError::Corrupt;
        if (size < 8 || size % 4 != 0 || size > bytes.size() - pos) break;
        if (type == kEmrEof) {
            sawEof = true;
            break;
        }
        if (++layout.recordCount > kMaxRecords) return {layout, LoadError::TooLarge};
        pos += size;
    }
    layout.recordsEnd = pos;
    if (!sawEof && layout.recordCount == 0) return {layout, stop};
    return result;
}

}  // namespace pictavo::metafile
