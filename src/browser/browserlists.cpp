// SPDX-License-Identifier: MIT
#include "browser/browserlists.h"

#include "common/folderscan.h"
#include "common/paths.h"

namespace pictavo {

QStringList listIconFiles(const QString &folder) {
    return scanFolder(folder, QStringLiteral("*.ico"), true).names;
}

QString BrowserLists::picturePath(qsizetype k) const {
    return JoinPath(m_dirs.value(m_folders.at(k)), m_names.at(k));
}

void BrowserLists::addFolder(const QString &path) {
    m_dirs.append(path);
    const qint32 folder = qint32(m_dirs.size() - 1);
    QStringList names = listIconFiles(path);
    m_folders.insert(m_folders.size(), names.size(), folder);
    // Moved, not copied: a folder of 50,000 icons would otherwise count every name up and down.
    m_names.append(std::move(names));
}

void BrowserLists::clear() {
    m_dirs.clear();
    m_names.clear();
    m_folders.clear();
}

}  // namespace pictavo
