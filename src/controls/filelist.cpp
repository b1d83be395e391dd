// SPDX-License-Identifier: MIT
#include "filelist.h"

#include <QCollator>
#include <QDirIterator>
#include <QStringListModel>
#include <algorithm>

namespace pictavo {

namespace {
QRegularExpression patternExpression(const QString &patterns) {
    QStringList parts;
    for (const QString &pattern : patterns.split(u';', Qt::SkipEmptyParts))
        parts.append(QRegularExpression::wildcardToRegularExpression(
            pattern.trimmed(), QRegularExpression::UnanchoredWildcardConversion));
    if (parts.isEmpty()) return QRegularExpression(QStringLiteral("(?!)"));
    return QRegularExpression(QStringLiteral("\\A(?:") + parts.join(u'|') + QStringLiteral(")\\z"),
                              QRegularExpression::CaseInsensitiveOption);
}
}  // namespace

QStringList listMatchingFiles(const QString &folder, const QString &patterns) {
    QStringList names;
    if (folder.isEmpty()) return names;
    const QRegularExpression match = patternExpression(patterns);
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (match.match(name).hasMatch()) names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

FileList::FileList(QWidget *parent) : QListView(parent), m_model(new QStringListModel(this)) {
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid()) emit clicked(current.row());
            });
}

void FileList::setPath(const QString &path) {
    m_path = path;
    reload();
}

void FileList::setPattern(const QString &pattern) {
    m_pattern = pattern;
    reload();
}

void FileList::reload() {
    const QSignalBlocker blocker(selectionModel());
    m_model->setStringList(listMatchingFiles(m_path, m_pattern));
    selectionModel()->clear();
}

int FileList::listCount() const { return m_model->rowCount(); }

QString FileList::entry(int index) const {
    if (index < 0 || index >= listCount()) return {};
    return m_model->index(index).data().toString();
}

int FileList::listIndex() const {
    // The current row, not the selection: a click makes a row current before it selects it,
    // and the click handler runs in between.
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FileList::setListIndex(int index) {
    if (index < 0 || index >= listCount()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(index),
                                      QItemSelectionModel::ClearAndSelect);
}

}  // namespace pictavo
