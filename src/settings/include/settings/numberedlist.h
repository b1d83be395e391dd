// SPDX-License-Identifier: MIT
// Lists kept as numbered keys (Fav0, Fav1, ...): no count key, the first empty value ends them.
#pragma once

#include <QStringList>

#include "settings/creg.h"

namespace pictavo {

QStringList readNumberedList(CReg &reg, const QString &section, const QString &prefix);
// Deletes the section, then writes the items from number 0; false when a write failed.
bool writeNumberedList(CReg &reg, const QString &section, const QString &prefix,
                       const QStringList &items);

}  // namespace pictavo
