// SPDX-License-Identifier: MIT
// What a check box or a text box puts in the settings store: the store itself knows only
// texts and numbers.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QString>
#include <optional>

namespace pictavo {

// 0 unchecked, 1 checked.
inline QString storedValue(const QAbstractButton &checkBox) {
    return checkBox.isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}
// A classic check box's three states: 0 clear, 1 ticked, 2 grey.
inline QString storedValue(const QCheckBox &checkBox) {
    switch (checkBox.checkState()) {
        case Qt::Checked:
            return QStringLiteral("1");
        case Qt::PartiallyChecked:
            return QStringLiteral("2");
        default:
            return QStringLiteral("0");
    }
}
// The state a stored number stands for; other numbers are no state of a check box.
inline std::optional<Qt::CheckState> checkStateFor(qint64 stored) {
    switch (stored) {
        case 0:
            return Qt::Unchecked;
        case 1:
            return Qt::Checked;
        case 2:
            return Qt::PartiallyChecked;
        default:
            return std::nullopt;
    }
}
inline QString storedValue(const QLineEdit &textBox) {
    return textBox.text();
}

}  // namespace pictavo
