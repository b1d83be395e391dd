// SPDX-License-Identifier: MIT
// The browser's two lists: the browsed folders (DirList) and, in the order found, the names of
// their icon files with the number of the folder holding each (ImgList). Names only: the
// pictures themselves are loaded a page at a time.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace pictavo {

// The names of a folder's ordinary, not hidden files that end in ".ico" whatever the case, in
// the order the folder lists them; nothing when it cannot be listed.
QStringList listIconFiles(const QString &folder);

class BrowserLists {
public:
    static constexpr int PageSize = 7;

    const QStringList &DirList() const { return m_dirs; }
    qsizetype imgCount() const { return m_names.size(); }
    const QString &imgName(qsizetype k) const { return m_names.at(k); }
    qint32 imgFolder(qsizetype k) const { return m_folders.at(k); }
    // The picture's full path: its folder joined with its name.
    QString picturePath(qsizetype k) const;

    // Appends the folder, then its icon files under the new folder's number.
    void addFolder(const QString &path);
    void clear();

    // Every page holds seven pictures, and a list of exactly 7, 14, ... ends with an empty one.
    int pageCount() const { return int(imgCount() / PageSize) + 1; }

private:
    QStringList m_dirs;
    QStringList m_names;
    QList<qint32> m_folders;
};

}  // namespace pictavo
