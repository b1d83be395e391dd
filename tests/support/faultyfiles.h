// SPDX-License-Identifier: MIT
// Writers under a full or failing file system: a seam that fails a chosen system call and
// counts them all, and a real full file system where this machine lets us mount one.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "files/filewriter.h"

namespace pictavo::testsupport {

enum class FileStep { Open, Write, Fsync, Close, Rename };

class FaultyFileSystem : public FileSystem {
public:
    // Every later call of step fails with error; a failing write first writes half of what it
    // is given, as a disk that fills up does.
    void failAt(FileStep step, int error) { m_faults.insert(step, error); }
    void heal() { m_faults.clear(); }
    // How many calls of step were made, failed ones included.
    int calls(FileStep step) const { return m_calls.value(step); }

    int open(const char *path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void *data, size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char *from, const char *to) override;

private:
    // True when the call must fail (errno is then set).
    bool fails(FileStep step);

    QMap<FileStep, int> m_faults;
    QMap<FileStep, int> m_calls;
    bool m_halfWritten = false;
};

// A folder on a 64 KiB file system of its own whose every block is taken, holding one file
// (name may include folders); mounted() is false where mounting is not allowed (the test then
// skips this variant).
class FullFolder {
public:
    explicit FullFolder(const QByteArray &oldContent, const QString &name = QStringLiteral("old"));
    ~FullFolder();
    FullFolder(const FullFolder &) = delete;
    FullFolder &operator=(const FullFolder &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // The file that was there before the disk filled up.
    QString oldFile() const { return m_dir.filePath(m_name); }
    // The names in the old file's folder, but for the filler.
    QStringList names() const;

private:
    QTemporaryDir m_dir;
    QString m_name;
    bool m_mounted = false;
};

QByteArray fileBytes(const QString &path);
// Makes a named pipe and reads it to its end while writing runs: what came through.
QByteArray readPipeWhile(const QString &fifo, const std::function<void()> &writing);

}  // namespace pictavo::testsupport
