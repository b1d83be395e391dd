// SPDX-License-Identifier: MIT
#include "settings/numberedlist.h"

namespace pictavo {

QStringList readNumberedList(CReg &reg, const QString &section, const QString &prefix) {
    QStringList items;
    reg.setSection(section);
    for (int i = 0;; ++i) {
        const QString value = reg.GetKey(prefix + QString::number(i));
        if (value.isEmpty()) break;
        items.append(value);
    }
    return items;
}

bool writeNumberedList(CReg &reg, const QString &section, const QString &prefix,
                       const QStringList &items) {
    reg.DelSection(section);
    for (int i = 0; i < items.size(); ++i)
        if (!reg.SaveKey(prefix + QString::number(i), items[i])) return false;
    return true;
}

}  // namespace pictavo
