// SPDX-License-Identifier: MIT
#include "picture/filestamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <cerrno>

namespace pictavo {

namespace {

QByteArray stampOf(const struct stat &info) {
    constexpr qint64 RacySeconds = 2;
    if (info.st_mtim.tv_sec >= QDateTime::currentSecsSinceEpoch() - RacySeconds) return {};
    const qint64 fields[] = {qint64(info.st_dev),          qint64(info.st_ino),
                             qint64(info.st_size),         qint64(info.st_mtim.tv_sec),
                             qint64(info.st_mtim.tv_nsec), qint64(info.st_ctim.tv_sec),
                             qint64(info.st_ctim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char *>(fields), sizeof fields);
}

}  // namespace

QByteArray folderStamp(const QString &path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return stampOf(info);
}

RegularFile::RegularFile(const QString &path) {
    if (path.isEmpty()) return;
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return;
    struct stat info {};
    const bool known = ::fstat(descriptor, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        m_special = known && !S_ISDIR(info.st_mode);
        ::close(descriptor);
        return;
    }
    m_descriptor = descriptor;
    m_size = info.st_size;
    m_stamp = stampOf(info);
}

RegularFile::~RegularFile() {
    if (isOpen()) ::close(m_descriptor);
}

std::optional<QByteArray> RegularFile::readAll() const {
    if (!isOpen()) return std::nullopt;
    QByteArray bytes(m_size, Qt::Uninitialized);
    qint64 done = 0;
    // A file that shrank since it was opened ends early; one that grew is read as it was.
    while (done < m_size) {
        const ssize_t got = ::pread(m_descriptor, bytes.data() + done, size_t(m_size - done), done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

}  // namespace pictavo
