// SPDX-License-Identifier: MIT
// The viewer's companion windows (actual size, browser, organizer): the View menu, the
// actual-size toggle, and hiding and showing them as the viewer is minimised and restored.
#pragma once

class QWidget;

namespace pictavo {

class FrmView;

class CompanionWindows {
public:
    explicit CompanionWindows(FrmView &view) : m_view(view) {}

    // Reached through the menu items' actions, which have already flipped a checkable
    // item's tick when this runs.
    void MnuViewClick(int index);
    // The actual-size toggle: the window's visibility, the menu tick and the button agree.
    void Toolbar2ButtonClick();
    // The viewer was minimised or restored.
    void viewerStateChanged();
    // At start-up the actual-size window opens unless the options turned it off.
    void showActualAtStartUp();

private:
    void showKeepingFocus(QWidget &window);
    // The multi icon browser and the favourites organizer are opened and closed here once
    // those windows exist; until then their menu ticks alone keep the remembered state.
    void showBrowser(bool visible);
    void showOrganizer(bool visible);

    FrmView &m_view;
};

}  // namespace pictavo
