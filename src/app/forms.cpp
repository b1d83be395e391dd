// SPDX-License-Identifier: MIT
#include "forms.h"

#include "viewer/frmview.h"
#include "windowowner.h"

namespace pictavo::forms {

namespace {
WindowOwner<FrmView> &viewOwner() {
    static WindowOwner<FrmView> owner([] { return new FrmView; });
    return owner;
}
}  // namespace

FrmView &View() { return viewOwner().get(); }
bool viewLoaded() { return viewOwner().isLoaded(); }
void discardView() { viewOwner().unload(); }

}  // namespace pictavo::forms
