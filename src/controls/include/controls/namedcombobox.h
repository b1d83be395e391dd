// SPDX-License-Identifier: MIT
// A combo box a screen reader reads by what it is for, with its text as its value (Qt on
// Linux reads a combo box's text as its name).
#pragma once

#include <QComboBox>

namespace pictavo {

class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit NamedComboBox(QWidget *parent = nullptr);
};

}  // namespace pictavo
