// SPDX-License-Identifier: MIT
#include "folderreads.h"

#include <QDir>
#include <QFile>

#include "common/folderscan.h"

namespace pictavo::testsupport {

namespace {
struct State {
    FolderReader previous = nullptr;
    QHash<QString, int> reads;
    QHash<QString, FolderEntries> pretended;
};
State *state = nullptr;

FolderEntries countingReader(const QString &folder) {
    const QString key = QDir::cleanPath(folder);
    ++state->reads[key];
    if (const auto it = state->pretended.constFind(key); it != state->pretended.cend()) return *it;
    return state->previous(folder);
}
}  // namespace

FolderReadCounter::FolderReadCounter() {
    Q_ASSERT(!state);
    state = new State;
    state->previous = setFolderReader(countingReader);
}

FolderReadCounter::~FolderReadCounter() {
    setFolderReader(state->previous);
    delete state;
    state = nullptr;
}

void FolderReadCounter::pretend(const QString &folder, const QStringList &files,
                                const QStringList &folders) {
    state->pretended[QDir::cleanPath(folder)] = {FileNames(files), folders};
}

int FolderReadCounter::reads(const QString &folder) const {
    return state->reads.value(QDir::cleanPath(folder));
}

int FolderReadCounter::totalReads() const {
    int total = 0;
    for (const int count : std::as_const(state->reads)) total += count;
    return total;
}

}  // namespace pictavo::testsupport
