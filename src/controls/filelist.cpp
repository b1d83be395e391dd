// SPDX-License-Identifier: MIT
#include "controls/filelist.h"

#include <QStringListModel>
#include <algorithm>
#include <utility>

#include "common/folderscan.h"
#include "controls/shapedtextdelegate.h"
#include "controls/steadyscrollbar.h"

namespace pictavo {

namespace {

// Most patterns are "*.ext": those match by a case-insensitive suffix test, which is far
// cheaper than a regular expression on folders of tens of thousands of files.
class NameMatcher {
public:
    explicit NameMatcher(const QString &patterns) {
        QStringList expressions;
        for (const QString &raw : patterns.split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = raw.trimmed();
            const QStringView rest = QStringView(pattern).mid(1);
            if (pattern.startsWith(u'*') && !rest.contains(u'*') && !rest.contains(u'?') &&
                !rest.contains(u'[')) {
                m_suffixes.append(rest.toString());
            } else if (!pattern.isEmpty()) {
                expressions.append(QRegularExpression::wildcardToRegularExpression(
                    pattern, QRegularExpression::UnanchoredWildcardConversion));
            }
        }
        if (!expressions.isEmpty())
            m_expression = QRegularExpression(
                QStringLiteral("\\A(?:") + expressions.join(u'|') + QStringLiteral(")\\z"),
                QRegularExpression::CaseInsensitiveOption);
        // Beyond ASCII, letters of other scripts can fold to ASCII ones; those names and
        // suffixes are compared as text.
        m_bytesDecide = expressions.isEmpty();
        for (const QString &suffix : std::as_const(m_suffixes)) {
            const QByteArray bytes = suffix.toUtf8();
            m_bytesDecide = m_bytesDecide && isAsciiName(bytes);
            m_asciiSuffixes.append(bytes);
        }
    }

    bool matchesNothing() const { return m_suffixes.isEmpty() && m_expression.pattern().isEmpty(); }

    bool matches(const QString &name) const {
        for (const QString &suffix : m_suffixes)
            if (name.endsWith(suffix, Qt::CaseInsensitive)) return true;
        return m_expression.isValid() && !m_expression.pattern().isEmpty() &&
               m_expression.match(name).hasMatch();
    }

    // Whether a file name as the file system gives it is kept, decoded into `decoded` when
    // given: most are decided on their bytes, so the names left out are never decoded.
    bool keeps(QByteArrayView name, QString *decoded = nullptr) const {
        if (m_bytesDecide && isAsciiName(name)) {
            if (!endsWithAsciiSuffix(name)) return false;
            if (decoded) *decoded = QString::fromLatin1(name);
            return true;
        }
        QString text = decodeFileName(name);
        if (!matches(text)) return false;
        if (decoded) *decoded = std::move(text);
        return true;
    }

private:
    bool endsWithAsciiSuffix(QByteArrayView name) const {
        return std::any_of(
            m_asciiSuffixes.begin(), m_asciiSuffixes.end(), [name](const QByteArray &suffix) {
                return name.size() >= suffix.size() &&
                       name.last(suffix.size()).compare(suffix, Qt::CaseInsensitive) == 0;
            });
    }

    QStringList m_suffixes;
    QList<QByteArray> m_asciiSuffixes;  // used only when m_bytesDecide
    bool m_bytesDecide = false;
    QRegularExpression m_expression;
};

}  // namespace

QStringList listMatchingFiles(const QString &folder, const QString &patterns) {
    const NameMatcher matcher(patterns);
    if (folder.isEmpty() || matcher.matchesNothing()) return {};
    const FileNames files = folderEntries(folder).files;
    QStringList matching;
    matching.reserve(files.size());
    QString name;
    for (qsizetype i = 0; i < files.size(); ++i)
        if (matcher.keeps(files.at(i), &name)) matching.append(std::move(name));
    sortByName(matching);
    return matching;
}

int countMatchingFiles(const QString &folder, const QString &patterns) {
    const NameMatcher matcher(patterns);
    if (folder.isEmpty() || matcher.matchesNothing()) return 0;
    const FileNames files = folderEntries(folder).files;
    int count = 0;
    for (qsizetype i = 0; i < files.size(); ++i) count += matcher.keeps(files.at(i)) ? 1 : 0;
    return count;
}

bool listsName(const QString &patterns, const QString &name) {
    return !name.startsWith(u'.') && NameMatcher(patterns).matches(name);
}

FileList::FileList(QWidget *parent) : QListView(parent), m_model(new QStringListModel(this)) {
    setModel(m_model);
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setAccessibleName(tr("Files"));
    setUniformItemSizes(true);
    setItemDelegate(new ShapedTextDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FileList::currentRowChanged);
}

void FileList::currentRowChanged(const QModelIndex &current) {
    if (m_focusArriving || !current.isValid()) return;
    m_chosen = current;
    emit clicked(current.row());
}

// The item view makes the first row current when focus arrives in a list without one; that
// is no choice, so it is undone: a click on that row or the first arrow key then chooses it.
void FileList::focusInEvent(QFocusEvent *event) {
    const bool hadCurrent = currentIndex().isValid();
    m_focusArriving = true;
    QListView::focusInEvent(event);
    m_focusArriving = false;
    if (hadCurrent || !currentIndex().isValid()) return;
    {
        const QSignalBlocker blocker(selectionModel());
        selectionModel()->clear();
    }
    viewport()->update();
}

void FileList::setPath(const QString &path) {
    if (path == m_path) return;
    m_path = path;
    reload();
}

void FileList::setPattern(const QString &pattern) {
    if (pattern == m_pattern) return;
    m_pattern = pattern;
    reload();
}

void FileList::reload() {
    const QStringList names = listMatchingFiles(m_path, m_pattern);
    const QSignalBlocker blocker(selectionModel());
    m_model->setStringList(names);
    selectionModel()->clear();
}

int FileList::listCount() const {
    return m_model->rowCount();
}

int FileList::indexOf(const QString &name) const {
    return int(m_model->stringList().indexOf(name));
}

QString FileList::entry(int index) const {
    if (index < 0 || index >= listCount()) return {};
    return m_model->index(index).data().toString();
}

int FileList::listIndex() const {
    // The chosen row, not the selection: a click makes a row current before it selects it,
    // and the click handler runs in between.
    return m_chosen.isValid() ? m_chosen.row() : -1;
}

void FileList::setListIndex(int index) {
    if (index < 0 || index >= listCount()) {
        m_chosen = QPersistentModelIndex();
        selectionModel()->clear();
        return;
    }
    const QModelIndex target = m_model->index(index);
    if (selectionModel()->currentIndex() == target && m_chosen != target) {
        selectionModel()->select(target, QItemSelectionModel::ClearAndSelect);
        currentRowChanged(target);
        return;
    }
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

}  // namespace pictavo
