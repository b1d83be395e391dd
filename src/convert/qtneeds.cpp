// SPDX-License-Identifier: MIT
#include "qtneeds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <initializer_list>

#include "picture/metafile/recordreader.h"

namespace pictavo::convert {

namespace {

using metafile::Record;
using metafile::RecordCursor;

constexpr quint16 WmfTextOut = 0x0521, WmfExtTextOut = 0x0A32;
constexpr quint32 EmfComment = 70, EmfExtTextOutA = 83, EmfExtTextOutW = 84, EmfPolyTextOutA = 96,
                  EmfPolyTextOutW = 97, EmfSmallTextOut = 108;
constexpr quint32 PlusSignature = 0x2B464D45;  // "EMF+"

// Whether a record of a sound stream is one that is wanted; a refused stream has none.
template <typename Layout, typename Wanted>
bool anyRecord(const QByteArray &bytes, const metafile::Scanned<Layout> &scanned,
               RecordCursor::Kind kind, Wanted wanted) {
    if (scanned.error != LoadError::None) return false;
    RecordCursor cursor(kind, bytes, scanned.layout.recordsBegin, scanned.layout.recordsEnd);
    Record record;
    while (cursor.next(record))
        if (wanted(record)) return true;
    return false;
}

bool isOneOf(quint32 type, std::initializer_list<quint32> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

bool needsImagePlugins(const QByteArray &bytes) {
    return sniffFormat(bytes) == FileFormat::Emf || bytes.contains("\xFF\xD8\xFF");
}

bool needsFonts(const QByteArray &bytes) {
    switch (sniffFormat(bytes)) {
        case FileFormat::Wmf:
            return anyRecord(bytes, metafile::scanWmf(bytes), RecordCursor::Kind::Wmf,
                             [](const Record &r) {
                                 return isOneOf(r.type(), {WmfTextOut, WmfExtTextOut});
                             });
        case FileFormat::Emf:
            return anyRecord(
                bytes, metafile::scanEmf(bytes), RecordCursor::Kind::Emf, [](const Record &r) {
                    return isOneOf(r.type(), {EmfExtTextOutA, EmfExtTextOutW, EmfPolyTextOutA,
                                              EmfPolyTextOutW, EmfSmallTextOut}) ||
                           (r.type() == EmfComment && r.u32(12) == PlusSignature);
                });
        default:
            return false;
    }
}

void useOwnFontSetupWhereNeeded() {
    if (!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") ||
        QFile::exists(QStringLiteral("/etc/fonts/fonts.conf")))
        return;
    // No application exists yet to tell the program's folder.
    const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                        QStringLiteral("/" PICTAVO_DATA_FROM_BIN "/fonts.conf");
    if (QFile::exists(own)) qputenv("FONTCONFIG_FILE", QFile::encodeName(QDir::cleanPath(own)));
}

namespace {

QStringList runtimeFolders() {
    if (QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).isDir()) return {};
    return QDir::temp().entryList({QStringLiteral("runtime-*")}, QDir::Dirs | QDir::Hidden);
}

}  // namespace

RuntimeFolderWatch::RuntimeFolderWatch() : m_before(runtimeFolders()) {}

void RuntimeFolderWatch::removeMade() const {
    // rmdir removes a folder only while it is empty.
    for (const QString &name : runtimeFolders())
        if (!m_before.contains(name)) QDir::temp().rmdir(name);
}

}  // namespace pictavo::convert
