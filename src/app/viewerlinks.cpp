// SPDX-License-Identifier: MIT
#include "app/viewerlinks.h"

#include "app/forms.h"
#include "browser/frmbrowser.h"
#include "common/windowplace.h"
#include "dialogs/frmicon.h"
#include "dialogs/frmoption.h"
#include "favourites/frmorgfav.h"
#include "viewer/frmview.h"

namespace pictavo {

namespace {

// A companion floats beside the viewer without taking the keyboard from it, so the viewer's
// shortcuts (Ctrl+T to close it again) keep working.
void showKeepingFocus(FrmView &view, QWidget &window) {
    const bool viewerActive = view.isActiveWindow();
    showRestored(window);
    if (viewerActive) view.activateWindow();
}

// Whenever it is shown, the actual-size window shows the viewer's current picture; while
// hidden it is not fed.
void showActualSize(FrmView &view, bool visible) {
    FrmIcon &icon = forms::Icon();
    icon.ShowImage(view.ShowedIcon());
    if (visible)
        showKeepingFocus(view, icon);
    else
        icon.hide();
}

void followShowedIcon(const Picture &picture) {
    if (forms::iconLoaded() && forms::Icon().isVisible()) forms::Icon().ShowImage(picture);
}

// The multi icon browser, with the tick of View > Multi Icon Browser: its chosen pictures go
// to the viewer, and closing it clears the tick.
void showBrowser(FrmView &view, bool visible) {
    FrmBrowser &browser = forms::Browser();
    // Wired afresh on every call: the browser is a new window after each close.
    QObject::disconnect(&browser, nullptr, &view, nullptr);
    QObject::connect(&browser, &FrmBrowser::pictureChosen, &view, &FrmView::setShowedIcon);
    QObject::connect(&browser, &FrmBrowser::statusText, &view, &FrmView::setStatusbar);
    QObject::connect(&browser, &FrmBrowser::closed, &view,
                     [&view] { view.companionClosed(Companion::Browser); });
    if (visible)
        showKeepingFocus(view, browser);
    else
        browser.hide();
}

// The favourites organizer, loaded on first reference and tied to the viewer: it rebuilds the
// viewer's menu, sets its folder and clears the "&Show Fav. Folders" tick when the user
// closes it.
FrmOrgFav &organizerOf(FrmView &view) {
    FrmOrgFav &organizer = forms::OrgFav();
    // Each load of the window is a new object; tie it once.
    QObject::connect(&organizer, &FrmOrgFav::favouritesSaved, &view, &FrmView::RestoreFav,
                     Qt::UniqueConnection);
    QObject::connect(&organizer, &FrmOrgFav::showFolder, &view, &FrmView::setIconPath,
                     Qt::UniqueConnection);
    // A lambda cannot be tied uniquely; it is wired afresh instead.
    QObject::disconnect(&organizer, &FrmOrgFav::menuTickChanged, &view, nullptr);
    QObject::connect(&organizer, &FrmOrgFav::menuTickChanged, &view, [&view](bool ticked) {
        if (!ticked) view.companionClosed(Companion::Organizer);
    });
    return organizer;
}

// The organizer, with the tick of Favourit > Show Fav. Folders; hidden, it keeps its list.
// Hiding one never loaded leaves it unloaded.
void showOrganizer(FrmView &view, bool visible) {
    if (!visible && !forms::orgFavLoaded()) return;
    FrmOrgFav &organizer = organizerOf(view);
    if (visible)
        showRestored(organizer);
    else
        organizer.hide();
}

// A folder added from the viewer's menu shows in a visible organizer; a hidden one keeps its
// list.
void refreshOrganizer(FrmView &view) {
    if (!forms::orgFavLoaded() || !forms::OrgFav().isVisible()) return;
    view.SaveAllFav();
    forms::OrgFav().GetAllMenus();
}

// Options > General Options.
void openOptions(FrmView &) {
    FrmOption &options = forms::Option();
    options.show();
    options.raise();
    options.activateWindow();
}

// Help > About, and Shift + left click on the viewer's background.
void openAboutBox(FrmView &) {
    forms::showAboutBox();
}

// The viewer closes: the windows it opened are unloaded before it saves its settings.
void unloadCompanions() {
    forms::unloadAboutBox();
    forms::unloadIcon();
}

}  // namespace

void linkViewer(FrmView &view) {
    QObject::connect(&view, &FrmView::actualSizeRequested, &view,
                     [&view](bool visible) { showActualSize(view, visible); });
    QObject::connect(&view, &FrmView::browserRequested, &view,
                     [&view](bool visible) { showBrowser(view, visible); });
    QObject::connect(&view, &FrmView::organizerRequested, &view,
                     [&view](bool visible) { showOrganizer(view, visible); });
    QObject::connect(&view, &FrmView::favouriteAdded, &view, [&view] { refreshOrganizer(view); });
    QObject::connect(&view, &FrmView::showedIconChanged, &view, &followShowedIcon);
    QObject::connect(&view, &FrmView::optionsRequested, &view, [&view] { openOptions(view); });
    QObject::connect(&view, &FrmView::aboutBoxRequested, &view, [&view] { openAboutBox(view); });
    QObject::connect(&view, &FrmView::unloading, &view, &unloadCompanions);
}

}  // namespace pictavo
