// SPDX-License-Identifier: MIT
// The main toolbar's one handler, through which menus and the view also reach its actions,
// and the Options and Help menus.
#pragma once

#include <Qt>

namespace pictavo {

class FrmView;

class ToolbarCommands {
public:
    explicit ToolbarCommands(FrmView &view) : m_view(view) {}

    // Buttons are numbered from 1, separators included.
    void Toolbar1ButtonClick(int button);
    void MnuOptClick(int index);
    void MnuHelpClick(int index);
    // A mouse press on the window's own background, not on a control.
    void backgroundMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

private:
    FrmView &m_view;
};

}  // namespace pictavo
