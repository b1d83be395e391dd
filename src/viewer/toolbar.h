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
    static constexpr int PreviousButton = 1;
    static constexpr int NextButton = 2;
    static constexpr int SlideShowButton = 4;
    static constexpr int PenButton = 6;
    static constexpr int ClearButton = 7;

    void Toolbar1ButtonClick(int button);
    void MnuOptClick(int index);
    void MnuHelpClick(int index);
    // A mouse press on the window's own background, not on a control.
    void backgroundMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

private:
    // Previous and next step round the file list as a ring.
    void stepFileList(int step);
    // The options dialog and the about box are opened from here once they exist.
    void openOptions();
    void openAboutBox();

    FrmView &m_view;
};

}  // namespace pictavo
