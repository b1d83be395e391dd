// SPDX-License-Identifier: MIT
// What the viewer's tests reach inside the window: its controls and menus, found by the
// names the forms give them, and the collaborators behind them.
#pragma once

#include <QString>

#include "viewer/frmview.h"
#include "viewer/viewcontrols.h"

namespace pictavo::testsupport {

ViewControls viewControls(const FrmView &view);
ViewMenus viewMenus(const FrmView &view);
// The text of a status panel, numbered from 1.
QString panelText(const FrmView &view, int number);

// A part of the window by its type, and by its name where given: a collaborator
// (ShownPicture, ZoomControl, PenControl...) or a control. A test that asks for one the window
// lacks stops there.
template <typename Part>
Part &viewerPart(const FrmView &view, const QString &name = QString()) {
    Part *found = view.findChild<Part *>(name);
    if (!found)
        qFatal("The viewer has no %s named \"%s\"", Part::staticMetaObject.className(),
               qPrintable(name));
    return *found;
}

}  // namespace pictavo::testsupport
