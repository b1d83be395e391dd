// SPDX-License-Identifier: MIT
#include "namedcombobox.h"

#include "accessibility.h"

namespace pictavo {

NamedComboBox::NamedComboBox(QWidget *parent) : QComboBox(parent) {
    installControlAccessibility();
}

}  // namespace pictavo
