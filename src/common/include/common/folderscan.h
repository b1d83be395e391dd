// SPDX-License-Identifier: MIT
// Counting the ordinary files of one folder that match a wildcard pattern, in the order the
// file system returns them, optionally keeping their names; and the one read of a folder that
// its folder list and file list share.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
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

// File names as the file system gives them, in one block: a list filters a folder of 100,000
// files by their bytes and decodes only the names it keeps. Copies share the block.
class FileNames {
public:
    FileNames() = default;
    explicit FileNames(const QStringList &names);

    void reserve(qsizetype names, qsizetype bytes);
    void append(QByteArrayView name);
    qsizetype size() const { return m_ends.size(); }
    QByteArrayView at(qsizetype index) const {
        const qsizetype start = index == 0 ? 0 : m_ends.at(index - 1);
        return QByteArrayView(m_bytes).sliced(start, m_ends.at(index) - start);
    }

private:
    QByteArray m_bytes;
    QList<qsizetype> m_ends;  // where each name ends in m_bytes
};

// Appends the names of the files scanFolder counts, as the file system gives them, and
// returns how many: a folder's 50,000 icon names are one block, not 50,000 strings.
int appendMatchingFileNames(const QString &folder, const QString &pattern, FileNames &names);

// A file name's bytes as text: as QFile::decodeName does, ASCII (most names) the quick way.
QString decodeFileName(QByteArrayView name);
bool isAsciiName(QByteArrayView name);

// What the lists show of a folder: its ordinary files and its subfolders (links to either
// count as what they lead to), none hidden, each in no order.
struct FolderEntries {
    FileNames files;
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
