// SPDX-License-Identifier: MIT
// The browser's two lists: the browsed folders (DirList) and, in the order found, the names of
// their icon files with the number of the folder holding each (ImgList). Names only: the
// pictures themselves are loaded a page at a time.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/folderscan.h"

namespace pictavo {

class BrowserLists {
public:
    static constexpr int PageSize = 7;

    const QStringList &DirList() const { return m_dirs; }
    qsizetype imgCount() const { return m_names.size(); }
    QString imgName(qsizetype k) const { return decodeFileName(m_names.at(k)); }
    qint32 imgFolder(qsizetype k) const { return m_folders.at(k); }
    // The picture's full path: its folder joined with its name.
    QString picturePath(qsizetype k) const;

    // Appends the folder, then under the new folder's number its ordinary, not hidden files
    // that end in ".ico" whatever the case, in the order the folder lists them (none when it
    // cannot be listed).
    void addFolder(const QString &path);
    void clear();

    // Every page holds seven pictures, and a list of exactly 7, 14, ... ends with an empty one.
    int pageCount() const { return int(imgCount() / PageSize) + 1; }

private:
    QStringList m_dirs;
    FileNames m_names;  // as the file system gives them; a page decodes its seven
    QList<qint32> m_folders;
};

}  // namespace pictavo
