// SPDX-License-Identifier: MIT
// The baseline of the listing benchmarks: a big folder of empty files and a plain scan of it.
#pragma once

#include <QString>
#include <initializer_list>
#include <string>
#include <vector>

namespace pictavo::bench {

// A temporary folder of that many empty files, file0 to fileN-1, the odd ones ending in
// ".ico" and the even ones in ".txt"; made once per count and process, and dated an hour back.
QString emptyFilesFolder(int count);

// The names of the folder's regular, not hidden files that end in one of the suffixes
// (without regard to case), straight from the directory stream, unsorted.
std::vector<std::string> plainScan(const QString &folder,
                                   std::initializer_list<const char *> suffixes);

// The same, sorted as the lists sort (by name without regard to case): the baseline of a
// list's listing.
std::vector<std::string> plainScanSorted(const QString &folder,
                                         std::initializer_list<const char *> suffixes);

}  // namespace pictavo::bench
