// SPDX-License-Identifier: MIT
// The test pictures made by others: the project's own copy (tests/data, or the folder the build
// names in PICTAVO_CORPUS_DIR) and the extra set of GPL and LGPL pictures, read from
// ../shared/corpus when it is there.
#pragma once

#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>

namespace pictavo::testsupport {

// The project's copy; empty when the build names none.
QString corpusFolder();

// The extra set's folder when it is to be read; empty when it is absent and not asked for.
QString extraCorpusFolder();

// The folders to read, the project's copy first.
QStringList corpusRoots();

// The path of a corpus file ("wmf/a.wmf") in the first folder that holds it; empty when none.
QString corpusFile(const QString &name);

struct CorpusCheck {
    enum Verdict { Ready, Skip, Fail } verdict = Ready;
    QString message;
};

// Whether the running corpus test can read its pictures: skipped when the build names no
// corpus, failed when a folder named does not exist (so a moved corpus cannot turn the tests
// into skips), skipped in the one row that stands for an absent extra set.
CorpusCheck checkCorpus();

// In a _data function: the columns "root" (the corpus folder) and "name" (the file's place in
// it, "wmf/a.wmf"), and a row per file of `subfolders` that `patterns` match and `keep` (when
// given) accepts. Files the project's copy holds are not read again from the extra set. When
// the corpus cannot be read, one row stands for it instead, which PICTAVO_REQUIRE_CORPUS() fails
// or skips; an absent extra set adds one row it skips.
void addCorpusRows(const QStringList &subfolders, const QStringList &patterns = {},
                   const std::function<bool(const QString &root, const QString &name)> &keep = {});

// In a _data function: the column "folder" and a row for each of `subfolders` in each corpus
// folder, with the same stand-in rows as addCorpusRows().
void addCorpusFolderRows(const QStringList &subfolders);

}  // namespace pictavo::testsupport

// First in a corpus test function: skips or fails it as checkCorpus() says.
#define PICTAVO_REQUIRE_CORPUS()                                       \
    do {                                                               \
        const auto check_ = pictavo::testsupport::checkCorpus();       \
        if (check_.verdict == pictavo::testsupport::CorpusCheck::Skip) \
            QSKIP(qPrintable(check_.message));                         \
        if (check_.verdict == pictavo::testsupport::CorpusCheck::Fail) \
            QFAIL(qPrintable(check_.message));                         \
    } while (false)
