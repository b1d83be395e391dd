// SPDX-License-Identifier: MIT
#include "toolbar.h"

#include "frmview.h"

namespace pictavo {

void ToolbarCommands::Toolbar1ButtonClick(int) {}
void ToolbarCommands::MnuOptClick(int) {}
void ToolbarCommands::MnuHelpClick(int) {}
void ToolbarCommands::backgroundMouseDown(Qt::MouseButton, Qt::KeyboardModifiers) {}

}  // namespace pictavo
