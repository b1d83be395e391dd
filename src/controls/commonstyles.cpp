// SPDX-License-Identifier: MIT
#include "controls/commonstyles.h"

#include <QStyle>

namespace pictavo {

bool isCommonStyle(const QStyle *style) {
    const QString name = style->name();
    return name == QLatin1String("fusion") || name == QLatin1String("windows");
}

}  // namespace pictavo
