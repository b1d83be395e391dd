// SPDX-License-Identifier: MIT
#include "controls/folderlist.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include "common/folderscan.h"
#include "controls/drivelist.h"

namespace pictavo {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;
constexpr int IndentPerLevel = 8;  // pixels

// The chain's steps are indented by drawing, so each entry's text is the folder's bare name:
// type-ahead and screen readers see "more", not "    more".
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    static int indent(const QModelIndex &index) {
        return index.data(DepthRole).toInt() * IndentPerLevel;
    }
};

}  // namespace

FolderList::FolderList(QWidget *parent) : QListWidget(parent) {
    setUniformItemSizes(true);
    setItemDelegate(new IndentDelegate(this));
    setAccessibleName(tr("Folders"));
    // Not itemActivated: some styles activate on a single click, which must only highlight.
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { openRow(row(item)); });
}

bool FolderList::setPath(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.isExecutable()) return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (clean == m_path) return true;
    if (!QDir(clean).isReadable()) return false;
    m_path = clean;
    rememberDriveFolder(m_path);
    fill();
    emit pathChanged(m_path);
    return true;
}

void FolderList::fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QString root = DriveList::driveOf(m_path);

    QStringList chain;
    for (QString folder = m_path;; folder = QFileInfo(folder).path()) {
        chain.prepend(folder);
        if (folder == root || folder == QStringLiteral("/") || QFileInfo(folder).path() == folder)
            break;
    }
    int depth = 0;
    for (const QString &folder : chain) {
        const QString name = folder == chain.first() ? folder : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(open, name, this);
        item->setData(PathRole, folder);
        item->setData(DepthRole, depth);
        ++depth;
    }
    // The file list opens the same folder next and reads it from the same read.
    QStringList subfolders = folderEntries(m_path).folders;
    sortByName(subfolders);
    for (const QString &name : subfolders) {
        auto *item = new QListWidgetItem(closed, name, this);
        item->setData(PathRole, QDir(m_path).filePath(name));
        item->setData(DepthRole, depth);
    }
    setCurrentRow(int(chain.size()) - 1);
}

void FolderList::openRow(int row) {
    if (QListWidgetItem *it = item(row)) setPath(it->data(PathRole).toString());
}

void FolderList::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openRow(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace pictavo
