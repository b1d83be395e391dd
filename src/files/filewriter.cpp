// SPDX-License-Identifier: MIT
#include "files/filewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <system_error>

namespace pictavo {

namespace {

// The file a name finally stands for: a link is followed, so the link itself is kept.
QByteArray finalTarget(const QString &path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return QFile::encodeName(path);
    return QFile::encodeName(info.exists() ? info.canonicalFilePath() : info.symLinkTarget());
}

// A hidden name beside the target that no other writer picks.
QByteArray temporaryName(const QByteArray &target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray suffix =
        QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
    return target.left(slash + 1) + '.' + target.mid(slash + 1) + '.' + suffix;
}

}  // namespace

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::generic_category().message(error));
}

int FileSystem::open(const char *path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t FileSystem::write(int fd, const void *data, size_t size) {
    return ::write(fd, data, size);
}
int FileSystem::fsync(int fd) {
    return ::fsync(fd);
}
int FileSystem::close(int fd) {
    return ::close(fd);
}
int FileSystem::rename(const char *from, const char *to) {
    return ::rename(from, to);
}

FileSystem &FileSystem::system() {
    static FileSystem calls;
    return calls;
}

QString FileWriter::write(const QString &path, const QByteArray &bytes) const {
    if (path == QLatin1String("-")) return writeTo(STDOUT_FILENO, bytes);
    // Opened by its own name: a link such as /dev/stdout leads to a pipe no path names.
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return writeThrough(name, bytes);
    return replace(finalTarget(path), bytes);
}

QString FileWriter::replace(const QByteArray &target, const QByteArray &bytes) const {
    struct stat status {};
    // The new file keeps the old one's permissions; a new one gets the user's default.
    const mode_t mode = ::stat(target.constData(), &status) == 0 ? status.st_mode & 07777 : 0666;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = temporaryName(target);
        fd = m_fs->open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return systemErrorText(errno);

    QString error = writeTo(fd, bytes);
    if (error.isEmpty() && m_fs->fsync(fd) != 0) error = systemErrorText(errno);
    // Some file systems report a failed write only when the file is closed.
    const QString closing = closed(fd);
    if (error.isEmpty()) error = closing;
    if (error.isEmpty() && m_fs->rename(temporary.constData(), target.constData()) != 0)
        error = systemErrorText(errno);
    if (!error.isEmpty()) {
        ::unlink(temporary.constData());
        return error;
    }
    // The rename itself lasts once the folder is on disk; the new content is already there, so
    // a folder that cannot be synced is no failure.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(qMax(slash, 1));
    const int folderFd = m_fs->open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folderFd >= 0) {
        m_fs->fsync(folderFd);
        m_fs->close(folderFd);
    }
    return {};
}

QString FileWriter::writeThrough(const QByteArray &target, const QByteArray &bytes) const {
    // A pipe waits here for its reader, as any program writing to it would.
    const int fd = m_fs->open(target.constData(), O_WRONLY | O_CLOEXEC, 0);
    if (fd < 0) return systemErrorText(errno);
    const QString error = writeTo(fd, bytes);
    const QString closing = closed(fd);
    return error.isEmpty() ? closing : error;
}

QString FileWriter::writeTo(int fd, const QByteArray &bytes) const {
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = m_fs->write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return systemErrorText(errno);
        if (written == 0) return systemErrorText(ENOSPC);
        data += written;
        left -= written;
    }
    return {};
}

QString FileWriter::closed(int fd) const {
    return m_fs->close(fd) == 0 ? QString() : systemErrorText(errno);
}

}  // namespace pictavo
