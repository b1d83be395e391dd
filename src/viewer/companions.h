// SPDX-License-Identifier: MIT
// The viewer's companion windows (actual size, browser, organizer): the View menu, the
// actual-size toggle, and hiding and showing them as the viewer is minimised and restored.
#pragma once

namespace pictavo {

class FrmView;

class CompanionWindows {
public:
    explicit CompanionWindows(FrmView &view) : m_view(view) {}

    void MnuViewClick(int index);
    void Toolbar2ButtonClick();
    // The viewer was minimised or restored.
    void viewerStateChanged();

private:
    FrmView &m_view;
};

}  // namespace pictavo
