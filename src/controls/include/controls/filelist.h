// SPDX-License-Identifier: MIT
// The file list: names of the ordinary, not hidden files of one folder that match
// ';'-separated wildcard patterns, without regard to case, sorted by name. Selecting an entry
// from code, by a click or with the arrow keys raises the click handler; focus arriving in
// the list only shows where the keys would start and selects nothing.
#pragma once

#include <QListView>
#include <QPersistentModelIndex>
#include <QRegularExpression>

class QStringListModel;

namespace pictavo {

// Lists the matching file names of a folder, sorted; shared with other windows' lists. A
// pattern that matches nothing (the empty one) lists nothing without reading the folder.
QStringList listMatchingFiles(const QString &folder, const QString &patterns);
// How many files listMatchingFiles would list, without decoding or sorting them.
int countMatchingFiles(const QString &folder, const QString &patterns);
// Whether a folder's ordinary file of this name would be listed under the patterns; decided
// from the name alone, without reading the folder.
bool listsName(const QString &patterns, const QString &name);

class FileList : public QListView {
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Shows the files of another folder with no entry selected; raises nothing. The path
    // (or pattern) it already has changes nothing.
    void setPath(const QString &path);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);

    int listCount() const;
    QString entry(int index) const;          // empty outside the list
    int indexOf(const QString &name) const;  // -1 when not listed
    int listIndex() const;                   // -1 when none is selected
    // Selects an entry (-1 for none); raises the click handler when the selection changes.
    void setListIndex(int index);
    QString selectedName() const { return entry(listIndex()); }

signals:
    void clicked(int index);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void reload();
    void currentRowChanged(const QModelIndex &current);

    QStringListModel *m_model;
    QString m_path;
    QString m_pattern;
    // The entry last chosen by the user or the program; a model reset drops it.
    QPersistentModelIndex m_chosen;
    bool m_focusArriving = false;
};

}  // namespace pictavo
