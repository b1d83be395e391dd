// SPDX-License-Identifier: MIT
// What the viewer's tests reach inside the window: its controls and menus, found by the
// names the design gives them, and the collaborators behind them.
#pragma once

#include <QString>

#include "viewer/viewcontrols.h"

namespace pictavo {
class CompanionWindows;
class FavouritesMenu;
class FileCommands;
class FrmView;
class PenControl;
class ShownPicture;
class SlideShowControl;
class ViewNavigation;
class ZoomControl;
}  // namespace pictavo

namespace pictavo::testsupport {

ViewControls viewControls(const FrmView &view);
ViewMenus viewMenus(const FrmView &view);
// The text of a status panel, numbered from 1.
QString panelText(const FrmView &view, int number);

ShownPicture &shownPicture(const FrmView &view);
ViewNavigation &viewNavigation(const FrmView &view);
ZoomControl &zoomControl(const FrmView &view);
CompanionWindows &companionWindows(const FrmView &view);
SlideShowControl &slideShowControl(const FrmView &view);
PenControl &penControl(const FrmView &view);
FavouritesMenu &favouritesMenu(const FrmView &view);
FileCommands &fileCommands(const FrmView &view);

}  // namespace pictavo::testsupport
