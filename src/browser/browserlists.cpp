// SPDX-License-Identifier: MIT
#include "browser/browserlists.h"

#include "common/folderscan.h"
#include "common/paths.h"

namespace pictavo {

QString BrowserLists::picturePath(qsizetype k) const {
    return JoinPath(m_dirs.value(m_folders.at(k)), imgName(k));
}

void BrowserLists::addFolder(const QString &path) {
    m_dirs.append(path);
    const qint32 folder = qint32(m_dirs.size() - 1);
    const int found = appendMatchingFileNames(path, QStringLiteral("*.ico"), m_names);
    m_folders.insert(m_folders.size(), found, folder);
}

void BrowserLists::clear() {
    m_dirs.clear();
    m_names = {};
    m_folders.clear();
}

}  // namespace pictavo
