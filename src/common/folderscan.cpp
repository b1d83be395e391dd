// SPDX-License-Identifier: MIT
#include "folderscan.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "picture/filestamp.h"

namespace pictavo {

namespace {

// Matches names as bytes, so a folder of 100,000 files costs little more than reading it:
// QDirIterator builds a path, a file info and a regular-expression match for every entry.
class ByteMatcher {
public:
    explicit ByteMatcher(const QString &pattern) : m_pattern(QFile::encodeName(pattern)) {
        // "*.ext", the common case, is a suffix test.
        const QByteArray rest = m_pattern.mid(1);
        m_suffixOnly = m_pattern.startsWith('*') && !rest.contains('*') && !rest.contains('?') &&
                       !rest.contains('[') && !rest.contains('\\');
        m_suffix = rest;
        // A name never holds a separator, so such a pattern matches nothing here.
        m_valid = !m_pattern.isEmpty() && !m_pattern.contains('/');
    }

    bool matches(const char *name) const {
        if (!m_valid) return false;
        if (m_suffixOnly) {
            const size_t length = std::strlen(name);
            const size_t suffix = size_t(m_suffix.size());
            return length >= suffix &&
                   strcasecmp(name + length - suffix, m_suffix.constData()) == 0;
        }
        return fnmatch(m_pattern.constData(), name, FNM_CASEFOLD) == 0;
    }

private:
    QByteArray m_pattern;
    QByteArray m_suffix;
    bool m_suffixOnly = false;
    bool m_valid = false;
};

using Directory = std::unique_ptr<DIR, int (*)(DIR *)>;

Directory openDirectory(const QString &folder) {
    return Directory(opendir(QFile::encodeName(folder).constData()), closedir);
}

// The type of an entry as a list sees it: a link counts as what it leads to; a file system
// that does not give types is asked.
mode_t entryType(int folder, const dirent &entry) {
    if (entry.d_type == DT_REG) return S_IFREG;
    if (entry.d_type == DT_DIR) return S_IFDIR;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return 0;
    struct stat info {};
    return fstatat(folder, entry.d_name, &info, 0) == 0 ? info.st_mode & S_IFMT : 0;
}

FolderEntries readEntries(const QString &folder) {
    FolderEntries entries;
    const Directory dir = openDirectory(folder);
    if (!dir) return entries;
    const int descriptor = dirfd(dir.get());
    while (const dirent *entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        const mode_t type = entryType(descriptor, *entry);
        if (type == S_IFREG) entries.files.append(QFile::decodeName(entry->d_name));
        if (type == S_IFDIR) entries.folders.append(QFile::decodeName(entry->d_name));
    }
    return entries;
}

FolderReader currentReader = readEntries;

struct LastRead {
    QString folder;
    QByteArray stamp;
    FolderEntries entries;
};
LastRead lastRead;

}  // namespace

FolderScan scanFolder(const QString &folder, const QString &pattern, bool keepNames) {
    FolderScan scan;
    if (folder.isEmpty()) return scan;
    const ByteMatcher matcher(pattern);
    const Directory dir = openDirectory(folder);
    if (!dir) return scan;
    const int descriptor = dirfd(dir.get());
    while (const dirent *entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.' || !matcher.matches(entry->d_name)) continue;
        if (entryType(descriptor, *entry) != S_IFREG) continue;
        ++scan.count;
        if (keepNames) scan.names.append(QFile::decodeName(entry->d_name));
    }
    return scan;
}

FolderReader setFolderReader(FolderReader reader) {
    lastRead = {};
    return std::exchange(currentReader, reader ? reader : readEntries);
}

FolderEntries folderEntries(const QString &folder) {
    if (folder.isEmpty()) return {};
    QByteArray stamp = folderStamp(folder);
    if (stamp.isEmpty() || lastRead.folder != folder || lastRead.stamp != stamp)
        lastRead = {folder, std::move(stamp), currentReader(folder)};
    return lastRead.entries;
}

void sortByName(QStringList &names) {
    // Folding each name once, not in every comparison, counts on folders of 100,000 files.
    struct Entry {
        QString folded;
        QString name;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(names.size()));
    for (QString &name : names) entries.push_back({name.toCaseFolded(), std::move(name)});
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int c = a.folded.compare(b.folded);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    names.clear();
    names.reserve(qsizetype(entries.size()));
    for (Entry &entry : entries) names.append(std::move(entry.name));
}

}  // namespace pictavo
