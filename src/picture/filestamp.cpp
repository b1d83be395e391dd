// SPDX-License-Identifier: MIT
#include "filestamp.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QFile>

namespace pictavo {

namespace {

QByteArray stamp(const QString &path, mode_t type) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || (info.st_mode & S_IFMT) != type)
        return {};
    constexpr qint64 RacySeconds = 2;
    if (info.st_mtim.tv_sec >= QDateTime::currentSecsSinceEpoch() - RacySeconds) return {};
    const qint64 fields[] = {qint64(info.st_dev),          qint64(info.st_ino),
                             qint64(info.st_size),         qint64(info.st_mtim.tv_sec),
                             qint64(info.st_mtim.tv_nsec), qint64(info.st_ctim.tv_sec),
                             qint64(info.st_ctim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char *>(fields), sizeof fields);
}

}  // namespace

QByteArray fileStamp(const QString &path) {
    return stamp(path, S_IFREG);
}

QByteArray folderStamp(const QString &path) {
    return stamp(path, S_IFDIR);
}

}  // namespace pictavo
