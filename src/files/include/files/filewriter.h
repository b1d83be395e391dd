// SPDX-License-Identifier: MIT
// The one way the program writes a file: to a temporary beside it, flushed, checked and synced
// before it is renamed over the old one, so a full disk or a crash leaves the old file as it
// was. QSaveFile is not enough: Qt 6.4's commit() ignores a failed final flush and renames a
// truncated file over the old one.
#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>

namespace pictavo {

// The system's own words for an errno value ("No space left on device").
QString systemErrorText(int error);

// The system calls a write goes through. Tests put in one that fails where a full disk, a
// read-only folder or a failing device would.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int open(const char *path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void *data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char *from, const char *to);

    // The real calls.
    static FileSystem &system();
};

class FileWriter {
public:
    explicit FileWriter(FileSystem &fileSystem = FileSystem::system()) : m_fs(&fileSystem) {}

    // Writes bytes as the content of path: a missing or regular file (or a link to one) is
    // replaced whole or not at all; an existing pipe or device is written through and kept;
    // "-" is standard output. Empty on success, otherwise the system's text for what failed.
    QString write(const QString &path, const QByteArray &bytes) const;

private:
    QString replace(const QByteArray &target, const QByteArray &bytes) const;
    QString writeThrough(const QByteArray &target, const QByteArray &bytes) const;
    QString writeTo(int fd, const QByteArray &bytes) const;
    QString closed(int fd) const;

    FileSystem *m_fs;
};

}  // namespace pictavo
