// SPDX-License-Identifier: MIT
// The program's windows, each created (and loaded) on first reference.
#pragma once

namespace pictavo {

class FrmAproposA;
class FrmBrowser;
class FrmIcon;
class FrmOption;
class FrmNewFav;
class FrmOrgFav;
class FrmView;

namespace forms {

FrmView &View();
bool viewLoaded();
// Destroys the window without its unload step (tests start each case afresh).
void discardView();

FrmIcon &Icon();
bool iconLoaded();
// Runs the window's unload step (it saves its position), then destroys it.
void unloadIcon();
// Destroys the window without its unload step (tests start each case afresh).
void discardIcon();

// A browser the user closed is unloaded; the next reference loads it afresh.
FrmBrowser &Browser();
bool browserLoaded();
// Destroys the window without its unload step (tests start each case afresh).
void discardBrowser();

// Loaded afresh at each opening: OK, Cancel and the close box unload it.
FrmOption &Option();
bool optionLoaded();

FrmAproposA &AboutBox();
bool aboutBoxLoaded();
// Shows the about box modally; closing it unloads it, so the next showing takes fresh figures.
void showAboutBox();
void unloadAboutBox();
// The directory dialog object; its window is loaded when the dialog is shown or its folder set.
FrmNewFav &NewFav();

FrmOrgFav &OrgFav();
bool orgFavLoaded();
// Destroys the window without its unload step (tests start each case afresh).
void discardOrgFav();

}  // namespace forms
}  // namespace pictavo
