// SPDX-License-Identifier: MIT
#include "controls/namedcombobox.h"

#include "controls/accessibility.h"

namespace pictavo {

NamedComboBox::NamedComboBox(QWidget *parent) : QComboBox(parent) {
    installControlAccessibility();
}

}  // namespace pictavo
