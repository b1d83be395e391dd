// SPDX-License-Identifier: MIT
// What tells one version of a file or folder from another without reading it: a file's size
// and times; a folder's times, which any entry added, removed or renamed moves. Empty (never
// to be reused) when the path is not of the kind asked for, or changed so recently that
// another change within the file system's clock tick could leave the times as they are.
// A file's stamp comes with the open file (RegularFile below).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace pictavo {

QByteArray folderStamp(const QString &path);

// A regular file opened for reading, its stamp taken from the open file: one open and one
// status call per picture shown, where a stat of the path plus a buffered QFile cost a
// noticeable part of a step through a folder. Anything but a regular file stays closed, and
// opening one does not wait for a named pipe's writer.
class RegularFile {
public:
    explicit RegularFile(const QString &path);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    // Whether the path is a pipe, device or socket (and so left closed).
    bool isSpecial() const { return m_special; }
    qint64 size() const { return m_size; }
    QByteArray stamp() const { return m_stamp; }
    // The whole file as it was opened; nothing when reading fails.
    std::optional<QByteArray> readAll() const;

private:
    int m_descriptor = -1;
    bool m_special = false;
    qint64 m_size = 0;
    QByteArray m_stamp;
};

}  // namespace pictavo
