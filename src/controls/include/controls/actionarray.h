// SPDX-License-Identifier: MIT
#pragma once

#include <QAction>
#include <QMap>
#include <QString>
#include <type_traits>

namespace pictavo {

// A member of a control array named by its array and index: "MnuZoom(2)".
inline QString arrayItemName(const QString &array, int index) {
    return QStringLiteral("%1(%2)").arg(array).arg(index);
}

// A control array: items under their fixed index. Asking for an index that does not exist
// is a programming error, caught in debug builds; it never inserts an empty item. A named
// array names its items that way ("MnuZoom(2)"), so they can be found.
class ActionArray {
public:
    ActionArray() = default;
    explicit ActionArray(const QString &name) : m_name(name) {}

    QAction *operator[](int index) const {
        QAction *item = m_items.value(index);
        Q_ASSERT_X(item, "ActionArray", "no item at this index");
        return item;
    }
    template <typename Index>
    requires std::is_enum_v<Index> QAction *operator[](Index index) const {
        return (*this)[int(index)];
    }
    // The item or null, for indexes that come from outside (a stored value, a signal).
    QAction *value(int index) const { return m_items.value(index); }
    bool contains(int index) const { return m_items.contains(index); }
    void insert(int index, QAction *item) {
        if (!m_name.isEmpty()) item->setObjectName(arrayItemName(m_name, index));
        m_items.insert(index, item);
    }
    QAction *take(int index) { return m_items.take(index); }
    const QMap<int, QAction *> &items() const { return m_items; }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    QString m_name;
    QMap<int, QAction *> m_items;
};

}  // namespace pictavo
