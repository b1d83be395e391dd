// SPDX-License-Identifier: MIT
// Counts the folder reads of the folder and file lists while it lives; a folder can be given
// made-up names, so a test can list a folder of any size without making its files.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace pictavo::testsupport {

class FolderReadCounter {
public:
    FolderReadCounter();
    ~FolderReadCounter();
    FolderReadCounter(const FolderReadCounter &) = delete;
    FolderReadCounter &operator=(const FolderReadCounter &) = delete;

    // Reads of `folder` answer these files and subfolders instead of the disk's.
    void pretend(const QString &folder, const QStringList &files, const QStringList &folders = {});
    int reads(const QString &folder) const;
    int totalReads() const;
};

}  // namespace pictavo::testsupport
