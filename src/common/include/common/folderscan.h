// SPDX-License-Identifier: MIT
// Counting the ordinary files of one folder that match a wildcard pattern, in the order the
// file system returns them, optionally keeping their names; and the one read of a folder that
// its folder list and file list share.
#pragma once

#include <QString>
#include <QStringList>

namespace pictavo {

struct FolderScan {
    int count = 0;
    QStringList names;  // filled only when asked for
};

// Ordinary files only: no folders, no hidden files, no devices, pipes or sockets. The pattern
// is a file-name wildcard ("*", "?", "[...]") compared without regard to case; it never
// reaches outside the folder. A folder that cannot be read counts 0.
FolderScan scanFolder(const QString &folder, const QString &pattern, bool keepNames);

// What the lists show of a folder: its ordinary files and its subfolders (links to either
// count as what they lead to), none hidden, each in no order.
struct FolderEntries {
    QStringList files;
    QStringList folders;
};

// Reads a folder's entries: every list's one way to the disk. Replaceable so that tests can
// count the reads; returns the reader it replaced (pass nullptr to restore the real one).
using FolderReader = FolderEntries (*)(const QString &folder);
FolderReader setFolderReader(FolderReader reader);

// A folder's entries, read again only when the folder changed on disk since the last read:
// the folder list and the file list opening a folder (at start-up, say, over 100,000 files)
// share one read. For the window thread only.
FolderEntries folderEntries(const QString &folder);

// Sorts names as the lists show them: by name without regard to case.
void sortByName(QStringList &names);

}  // namespace pictavo
