// SPDX-License-Identifier: MIT
#include "scanfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

namespace pictavo::bench {

namespace {

// The length check comes first so that name + n - s cannot point before the name. For "a.ICO" and
// ".ico", n is 5 and s is 4, and the comparison starts at the dot.
bool endsWithNoCase(const char *name, const char *suffix) {
    const size_t n = strlen(name), s = strlen(suffix);
    return n >= s && strcasecmp(name + n - s, suffix) == 0;
}

}  // namespace

// The static map owns the folders until the process exits, so a later call with the same count
// returns the same path, with whatever was written there in between.
QString emptyFilesFolder(int count) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir> &dir = folders[count];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < count; ++i) {
            const char *ext = i % 2 ? ".ico" : ".txt";
            QFile file(dir->path() + QStringLiteral("/file%1%2").arg(i).arg(QLatin1String(ext)));
            file.open(QIODevice::WriteOnly);
        }
        // Changed an hour ago, as a folder someone opens is, not a moment ago.
        const timespec anHourAgo = {time(nullptr) - 3600, 0};
        // Access and modification time, set last because creating a file in the folder renews its
        // modification time.
        const timespec times[2] = {anHourAgo, anHourAgo};
        utimensat(AT_FDCWD, QFile::encodeName(dir->path()).constData(), times, 0);
    }
    return dir->path();
}

std::vector<std::string> plainScan(const QString &folder,
                                   std::initializer_list<const char *> suffixes) {
    std::vector<std::string> names;
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) return names;
    while (const dirent *entry = readdir(dir)) {
        // The type comes with the directory entry, which spares a stat call per file; a symbolic
        // link is left out even if it leads to a regular file.
        if (entry->d_type != DT_REG || entry->d_name[0] == '.') continue;
        for (const char *suffix : suffixes) {
            if (endsWithNoCase(entry->d_name, suffix)) {
                names.emplace_back(entry->d_name);
                // One match is enough; going on could add the name twice.
                break;
            }
        }
    }
    closedir(dir);
    return names;
}

std::vector<std::string> plainScanSorted(const QString &folder,
                                         std::initializer_list<const char *> suffixes) {
    std::vector<std::string> names = plainScan(folder, suffixes);
    // Compares character by character, so "file10.ico" sorts before "file2.ico".
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

}  // namespace pictavo::bench
