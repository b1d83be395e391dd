// SPDX-License-Identifier: MIT
#include "common/folderscan.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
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
    // Room for about as many names as the folder's size holds entries, so a folder of
    // 100,000 files is not copied over and over as the list grows.
    struct stat info {};
    if (fstat(descriptor, &info) == 0) {
        const qsizetype names = qsizetype(std::min<off_t>(info.st_size / 24, 1 << 20));
        entries.files.reserve(names, names * 16);
    }
    while (const dirent *entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        const mode_t type = entryType(descriptor, *entry);
        if (type == S_IFREG) entries.files.append(entry->d_name);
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

FileNames::FileNames(const QStringList &names) {
    for (const QString &name : names) append(QFile::encodeName(name));
}

void FileNames::reserve(qsizetype names, qsizetype bytes) {
    m_ends.reserve(names);
    m_bytes.reserve(bytes);
}

void FileNames::append(QByteArrayView name) {
    m_bytes.append(name);
    m_ends.append(m_bytes.size());
}

bool isAsciiName(QByteArrayView name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; });
}

QString decodeFileName(QByteArrayView name) {
    return isAsciiName(name) ? QString::fromLatin1(name) : QFile::decodeName(name.toByteArray());
}

namespace {

// Hands keep() the name of each ordinary, not hidden file that matches, as the file system
// gives it; returns how many there were.
template <typename Keep>
int scanMatching(const QString &folder, const QString &pattern, Keep &&keep) {
    if (folder.isEmpty()) return 0;
    const ByteMatcher matcher(pattern);
    const Directory dir = openDirectory(folder);
    if (!dir) return 0;
    const int descriptor = dirfd(dir.get());
    int count = 0;
    while (const dirent *entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.' || !matcher.matches(entry->d_name)) continue;
        if (entryType(descriptor, *entry) != S_IFREG) continue;
        ++count;
        keep(QByteArrayView(entry->d_name));
    }
    return count;
}

}  // namespace

FolderScan scanFolder(const QString &folder, const QString &pattern, bool keepNames) {
    FolderScan scan;
    scan.count = scanMatching(folder, pattern, [&](QByteArrayView name) {
        if (keepNames) scan.names.append(decodeFileName(name));
    });
    return scan;
}

int appendMatchingFileNames(const QString &folder, const QString &pattern, FileNames &names) {
    return scanMatching(folder, pattern, [&names](QByteArrayView name) { names.append(name); });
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
    // Each name's key is made once, not in every comparison; that counts on folders of
    // 100,000 files. The key is the case-folded name in UTF-8, whose bytes order as its code
    // points; most names are ASCII, folded by hand. The keys lie in one block, and each
    // entry carries its key's first 16 bytes as two numbers (zero-filled: no name holds a
    // zero), which decide most comparisons without reading the block.
    struct Entry {
        quint64 head[2];
        qsizetype start;
        qsizetype length;
        qsizetype index;
    };
    constexpr qsizetype HeadBytes = sizeof(Entry::head);
    std::string keys;
    keys.reserve(size_t(names.size()) * 16);
    std::vector<Entry> entries;
    entries.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        const size_t start = keys.size();
        keys.resize(start + size_t(name.size()));
        char *key = keys.data() + start;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            if (u >= 0x80) {
                keys.resize(start);
                keys += name.toCaseFolded().toStdString();
                break;
            }
            *key++ = char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
        }
        Entry entry{{0, 0}, qsizetype(start), qsizetype(keys.size() - start), i};
        for (qsizetype k = 0; k < std::min(entry.length, HeadBytes); ++k)
            entry.head[k / 8] |= quint64(uchar(keys[start + size_t(k)])) << (56 - 8 * (k % 8));
        entries.push_back(entry);
    }
    const char *block = keys.data();
    std::sort(entries.begin(), entries.end(), [&names, block](const Entry &a, const Entry &b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        const qsizetype shorter = std::min(a.length, b.length);
        if (shorter > HeadBytes) {
            const int c = std::memcmp(block + a.start + HeadBytes, block + b.start + HeadBytes,
                                      size_t(shorter - HeadBytes));
            if (c != 0) return c < 0;
        }
        if (a.length != b.length) return a.length < b.length;
        return names.at(a.index) < names.at(b.index);
    });
    QStringList sorted(names.size());
    QString *from = names.data();
    QString *to = sorted.data();
    for (const Entry &entry : entries) (to++)->swap(from[entry.index]);
    names = std::move(sorted);
}

}  // namespace pictavo
