// SPDX-License-Identifier: MIT
// The classic folder list: the chain of folders from the drive's root to the open folder,
// then the open folder's subfolders. A double click or Enter opens the highlighted folder;
// a single click only highlights.
#pragma once

#include <QListWidget>

namespace pictavo {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Opens the folder; false (and nothing changes) when it cannot be opened. Runs the
    // change handler when the folder differs from the open one.
    bool setPath(const QString &path);

signals:
    void pathChanged(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openRow(int row);
    void fill();

    QString m_path;
};

}  // namespace pictavo
