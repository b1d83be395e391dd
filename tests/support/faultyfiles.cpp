// SPDX-License-Identifier: MIT
#include "faultyfiles.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <thread>

namespace pictavo::testsupport {

namespace {
const QString FillerName = QStringLiteral("filler");
}

bool FaultyFileSystem::fails(FileStep step) {
    ++m_calls[step];
    if (!m_faults.contains(step)) return false;
    errno = m_faults.value(step);
    return true;
}

int FaultyFileSystem::open(const char *path, int flags, mode_t mode) {
    return fails(FileStep::Open) ? -1 : FileSystem::open(path, flags, mode);
}

ssize_t FaultyFileSystem::write(int fd, const void *data, size_t size) {
    if (!fails(FileStep::Write)) return FileSystem::write(fd, data, size);
    if (m_halfWritten || size < 2) return -1;
    m_halfWritten = true;
    return FileSystem::write(fd, data, size / 2);
}

int FaultyFileSystem::fsync(int fd) {
    return fails(FileStep::Fsync) ? -1 : FileSystem::fsync(fd);
}

int FaultyFileSystem::close(int fd) {
    // The descriptor is released whatever close says, as on Linux.
    const bool failing = fails(FileStep::Close);
    const int error = errno;
    FileSystem::close(fd);
    errno = error;
    return failing ? -1 : 0;
}

int FaultyFileSystem::rename(const char *from, const char *to) {
    return fails(FileStep::Rename) ? -1 : FileSystem::rename(from, to);
}

FullFolder::FullFolder(const QByteArray &oldContent, const QString &name) : m_name(name) {
    const QByteArray where = QFile::encodeName(m_dir.path());
    m_mounted = ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") == 0;
    if (!m_mounted) return;
    QDir(m_dir.path()).mkpath(QFileInfo(oldFile()).absolutePath());
    QFile old(oldFile());
    if (!old.open(QIODevice::WriteOnly) || old.write(oldContent) != oldContent.size()) return;
    old.close();
    QFile filler(m_dir.filePath(FillerName));
    filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    const QByteArray block(4096, 'x');
    while (filler.write(block) > 0) {
    }
}

FullFolder::~FullFolder() {
    if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QStringList FullFolder::names() const {
    QStringList names = QFileInfo(oldFile()).dir().entryList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::NoDotAndDotDot);
    names.removeAll(FillerName);
    return names;
}

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readPipeWhile(const QString &fifo, const std::function<void()> &writing) {
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) return {};
    QByteArray read;
    std::thread reader([&] {
        QFile end(fifo);
        if (end.open(QIODevice::ReadOnly)) read = end.readAll();
    });
    writing();
    // A writer that failed before opening the pipe would leave the reader waiting for ever.
    if (const int release = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        release >= 0)
        ::close(release);
    reader.join();
    return read;
}

}  // namespace pictavo::testsupport
