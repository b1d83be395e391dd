// SPDX-License-Identifier: MIT
// What a screen reader reads of our combo boxes: the name says what the box is for and its
// text is its value (Qt on Linux reads a combo box's text as its name).
#pragma once

#include <QComboBox>

namespace pictavo {

// Installs the interface for NamedComboBox and DriveList; each calls it as it is made, later
// calls do nothing.
void installComboBoxNames();

// A combo box read by its accessible name, with its text as its value.
class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit NamedComboBox(QWidget *parent = nullptr);
};

}  // namespace pictavo
