// SPDX-License-Identifier: MIT
#include "app/forms.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/labelfit.h"
#include "app/viewerlinks.h"
#include "app/windowowner.h"
#include "browser/frmbrowser.h"
#include "dialogs/frmaproposa.h"
#include "dialogs/frmicon.h"
#include "dialogs/frmoption.h"
#include "favourites/frmnewfav.h"
#include "favourites/frmorgfav.h"
#include "viewer/frmview.h"

namespace pictavo::forms {

namespace {
WindowOwner<FrmView> &viewOwner() {
    static WindowOwner<FrmView> owner([] {
        auto *view = new FrmView;
        linkViewer(*view);
        return view;
    });
    return owner;
}
WindowOwner<FrmIcon> &iconOwner() {
    static WindowOwner<FrmIcon> owner([] { return new FrmIcon; });
    return owner;
}
WindowOwner<FrmOption> &optionOwner() {
    static WindowOwner<FrmOption> owner([] {
        auto *options = new FrmOption;
        fitLabelsToText(*options);
        return options;
    });
    return owner;
}
WindowOwner<FrmAproposA> &aboutBoxOwner() {
    static WindowOwner<FrmAproposA> owner([] {
        auto *box = new FrmAproposA([] { return View().windowIcon(); });
        fitLabelsToText(*box);
        return box;
    });
    return owner;
}
WindowOwner<FrmOrgFav> &orgFavOwner() {
    static WindowOwner<FrmOrgFav> owner([] { return new FrmOrgFav(NewFav()); });
    return owner;
}
WindowOwner<FrmBrowser> &browserOwner() {
    static WindowOwner<FrmBrowser> owner([] {
        return new FrmBrowser([] {
            FrmNewFav &dialog = NewFav();
            dialog.showModal();
            return dialog.DirPath();
        });
    });
    return owner;
}
}  // namespace

FrmView &View() {
    return viewOwner().get();
}
bool viewLoaded() {
    return viewOwner().isLoaded();
}
void discardView() {
    viewOwner().unload();
}

FrmIcon &Icon() {
    return iconOwner().get();
}
bool iconLoaded() {
    return iconOwner().isLoaded();
}
void unloadIcon() {
    if (FrmIcon *icon = iconOwner().ifLoaded()) icon->Unload();
    iconOwner().unload();
}
void discardIcon() {
    iconOwner().unload();
}

FrmBrowser &Browser() {
    if (const FrmBrowser *closed = browserOwner().ifLoaded(); closed && closed->isUnloaded())
        browserOwner().unload();
    return browserOwner().get();
}
bool browserLoaded() {
    const FrmBrowser *browser = browserOwner().ifLoaded();
    return browser && !browser->isUnloaded();
}
void discardBrowser() {
    browserOwner().unload();
}

FrmOption &Option() {
    return optionOwner().get();
}
bool optionLoaded() {
    return optionOwner().isLoaded();
}

FrmAproposA &AboutBox() {
    return aboutBoxOwner().get();
}
bool aboutBoxLoaded() {
    return aboutBoxOwner().isLoaded();
}
void showAboutBox() {
    AboutBox().exec();
    unloadAboutBox();
}
void unloadAboutBox() {
    aboutBoxOwner().unload();
}

FrmNewFav &NewFav() {
    // Owned by the application, so its values live as long as the program.
    static QPointer<FrmNewFav> dialog;
    if (!dialog) dialog = new FrmNewFav(QCoreApplication::instance());
    return *dialog;
}

FrmOrgFav &OrgFav() {
    // A window the user closed is on its way out; the next reference loads it afresh.
    if (!orgFavLoaded()) orgFavOwner().unload();
    return orgFavOwner().get();
}
bool orgFavLoaded() {
    const FrmOrgFav *organizer = orgFavOwner().ifLoaded();
    return organizer && !organizer->isUnloaded();
}
void discardOrgFav() {
    orgFavOwner().unload();
}

}  // namespace pictavo::forms
