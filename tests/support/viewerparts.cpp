// SPDX-License-Identifier: MIT
#include "support/viewerparts.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>

#include "controls/drawingsurface.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "controls/panelstatusbar.h"
#include "controls/shape.h"
#include "controls/spinbutton.h"
#include "viewer/companions.h"
#include "viewer/favouritesmenu.h"
#include "viewer/filecommands.h"
#include "viewer/frmview.h"
#include "viewer/navigation.h"
#include "viewer/pen.h"
#include "viewer/shownpicture.h"
#include "viewer/slideshow.h"
#include "viewer/zoom.h"

namespace pictavo::testsupport {

namespace {

// A test that asks for a part the window does not have is wrong; it fails loudly here.
template <typename T>
T &only(const FrmView &view, const QString &name = QString()) {
    T *found = view.findChild<T *>(name);
    if (!found)
        qFatal("The viewer has no %s named \"%s\"", T::staticMetaObject.className(),
               qPrintable(name));
    return *found;
}

// The items of every control array, from the names "Array(index)" they carry.
QMap<QString, ActionArray> actionArrays(const FrmView &view) {
    static const QRegularExpression itemName(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    QMap<QString, ActionArray> arrays;
    for (QAction *item : view.findChildren<QAction *>()) {
        const QRegularExpressionMatch match = itemName.match(item->objectName());
        if (match.hasMatch()) arrays[match.captured(1)].insert(match.captured(2).toInt(), item);
    }
    return arrays;
}

}  // namespace

ViewControls viewControls(const FrmView &view) {
    ViewControls c;
    c.Drive1 = &only<DriveList>(view, QStringLiteral("Drive1"));
    c.Dir1 = &only<FolderList>(view, QStringLiteral("Dir1"));
    c.File1 = &only<FileList>(view, QStringLiteral("File1"));
    c.Picture2 = &only<DrawingSurface>(view, QStringLiteral("Picture2"));
    for (size_t i = 0; i < c.Shape1.size(); ++i)
        c.Shape1[i] = &only<Shape>(view, arrayItemName(QStringLiteral("Shape1"), int(i)));
    c.Pic2 = &only<DrawingSurface>(view, QStringLiteral("Pic2"));
    c.SlideShow = &only<QTimer>(view, QStringLiteral("SlideShow"));
    c.Picture1 = &only<DrawingSurface>(view, QStringLiteral("Picture1"));
    for (size_t i = 0; i < c.Line2.size(); ++i)
        c.Line2[i] = &only<QFrame>(view, arrayItemName(QStringLiteral("Line2"), int(i)));
    c.Toolbar2 = &only<QToolBar>(view, QStringLiteral("Toolbar2"));
    c.Spin2 = &only<SpinButton>(view, QStringLiteral("Spin2"));
    c.Toolbar1 = &only<QToolBar>(view, QStringLiteral("Toolbar1"));
    c.Spin1 = &only<SpinButton>(view, QStringLiteral("Spin1"));
    c.SBar1 = &only<PanelStatusBar>(view, QStringLiteral("SBar1"));
    const QMap<QString, ActionArray> arrays = actionArrays(view);
    c.Toolbar2Buttons = arrays.value(QStringLiteral("Toolbar2Buttons"));
    c.Toolbar1Buttons = arrays.value(QStringLiteral("Toolbar1Buttons"));
    return c;
}

ViewMenus viewMenus(const FrmView &view) {
    ViewMenus m;
    const QMap<QString, ActionArray> arrays = actionArrays(view);
    const auto take = [&arrays](ActionArray &array, const char *name) {
        array = arrays.value(QLatin1String(name));
    };
    take(m.MnuMain, "MnuMain");
    take(m.MnuFile, "MnuFile");
    take(m.MnuFile1, "MnuFile1");
    take(m.MnuEdit, "MnuEdit");
    take(m.MnuWidth, "MnuWidth");
    take(m.MnuView, "MnuView");
    take(m.MnuZoom, "MnuZoom");
    take(m.MnuOpt, "MnuOpt");
    take(m.MnuFav, "MnuFav");
    take(m.MnuHelp, "MnuHelp");
    m.favouritMenu = &only<QMenu>(view, QStringLiteral("favouritMenu"));
    m.zoomMenu = &only<QMenu>(view, QStringLiteral("zoomMenu"));
    return m;
}

QString panelText(const FrmView &view, int number) {
    return only<PanelStatusBar>(view, QStringLiteral("SBar1")).panel(number)->text();
}

ShownPicture &shownPicture(const FrmView &view) {
    return only<ShownPicture>(view);
}
ViewNavigation &viewNavigation(const FrmView &view) {
    return only<ViewNavigation>(view);
}
ZoomControl &zoomControl(const FrmView &view) {
    return only<ZoomControl>(view);
}
CompanionWindows &companionWindows(const FrmView &view) {
    return only<CompanionWindows>(view);
}
SlideShowControl &slideShowControl(const FrmView &view) {
    return only<SlideShowControl>(view);
}
PenControl &penControl(const FrmView &view) {
    return only<PenControl>(view);
}
FavouritesMenu &favouritesMenu(const FrmView &view) {
    return only<FavouritesMenu>(view);
}
FileCommands &fileCommands(const FrmView &view) {
    return only<FileCommands>(view);
}

}  // namespace pictavo::testsupport
