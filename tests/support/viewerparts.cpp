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

namespace pictavo::testsupport {

namespace {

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
    c.Drive1 = &viewerPart<DriveList>(view, QStringLiteral("Drive1"));
    c.Dir1 = &viewerPart<FolderList>(view, QStringLiteral("Dir1"));
    c.File1 = &viewerPart<FileList>(view, QStringLiteral("File1"));
    c.Picture2 = &viewerPart<DrawingSurface>(view, QStringLiteral("Picture2"));
    for (size_t i = 0; i < c.Shape1.size(); ++i)
        c.Shape1[i] = &viewerPart<Shape>(view, arrayItemName(QStringLiteral("Shape1"), int(i)));
    c.Pic2 = &viewerPart<DrawingSurface>(view, QStringLiteral("Pic2"));
    c.SlideShow = &viewerPart<QTimer>(view, QStringLiteral("SlideShow"));
    c.Picture1 = &viewerPart<DrawingSurface>(view, QStringLiteral("Picture1"));
    for (size_t i = 0; i < c.Line2.size(); ++i)
        c.Line2[i] = &viewerPart<QFrame>(view, arrayItemName(QStringLiteral("Line2"), int(i)));
    c.Toolbar2 = &viewerPart<QToolBar>(view, QStringLiteral("Toolbar2"));
    c.Spin2 = &viewerPart<SpinButton>(view, QStringLiteral("Spin2"));
    c.Toolbar1 = &viewerPart<QToolBar>(view, QStringLiteral("Toolbar1"));
    c.Spin1 = &viewerPart<SpinButton>(view, QStringLiteral("Spin1"));
    c.SBar1 = &viewerPart<PanelStatusBar>(view, QStringLiteral("SBar1"));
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
    m.favouritMenu = &viewerPart<QMenu>(view, QStringLiteral("favouritMenu"));
    m.zoomMenu = &viewerPart<QMenu>(view, QStringLiteral("zoomMenu"));
    return m;
}

QString panelText(const FrmView &view, int number) {
    return viewerPart<PanelStatusBar>(view, QStringLiteral("SBar1")).panel(number)->text();
}

}  // namespace pictavo::testsupport
