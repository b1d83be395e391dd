// SPDX-License-Identifier: MIT
// The viewer window's controls and menus, as laid out at their designed twip positions.
#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <array>
#include <optional>
#include <type_traits>

#include "controls/actionarray.h"

class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;
class QWidget;
class QFrame;

namespace pictavo {

class DrawingSurface;
class DriveList;
class FileList;
class FolderList;
class PanelStatusBar;
class Shape;
class SpinButton;

// Menu items and toolbar buttons keep the design's index numbers, gaps (separators) included.
// One enum per menu and toolbar names them for the layout, the handlers and the tests.
enum class FileItem { ViewTypes = 0, ConventAsBitmap = 4, Exit = 6 };
enum class ViewTypeItem { All = 0, Icons = 2, Bitmaps = 3, Metafiles = 4 };
enum class EditItem {
    Copy = 0,
    Pen = 2,
    PenColour = 3,
    PenWidth = 4,
    ClearBoard = 5,
    SlideShow = 7,
    EditSource = 9
};
enum class WidthItem { Fatter = 0, Thinner = 1, OnePixel = 4, TwoPixels, FourPixels, EightPixels };
enum class ViewItem { ActualSize = 0, ZoomSize = 2, NextIcon = 4, PrevIcon = 5, Browser = 7 };
enum class ZoomItem { Half = 0, Actual, Double, Triple, Quadruple, Eightfold };
enum class OptionsItem { General = 0 };

// The view type or zoom item a menu index (a stored one too) names, or nothing.
constexpr std::optional<ViewTypeItem> viewTypeAt(int index) {
    if (index != 0 && (index < 2 || index > 4)) return std::nullopt;
    return ViewTypeItem(index);
}
constexpr std::optional<ZoomItem> zoomItemAt(int index) {
    if (index < 0 || index > int(ZoomItem::Eightfold)) return std::nullopt;
    return ZoomItem(index);
}
// The zoom menu's steps in percent, in the order of its items.
inline constexpr std::array<int, 6> ZoomPercents = {50, 100, 200, 300, 400, 800};
// A zoom item's caption, the text the zoom is told ("200%").
inline QString zoomCaption(ZoomItem item) {
    return QString::number(ZoomPercents[size_t(item)]) + u'%';
}
// The favourite folders follow the fixed items from FirstFolder on.
enum class FavItem { AddFolder = 0, ShowFolders = 1, FirstFolder = 3 };
enum class HelpItem { Content = 0, About = 3 };
enum class MainMenu { File = 0, Edit = 1, View = 3, Options = 5, Favourit = 7, Help = 8 };
enum class Toolbar1Button { Previous = 1, Next = 2, SlideShow = 4, Pen = 6, Clear = 7 };
enum class Toolbar2Button { ActualSize = 1 };

struct ViewMenus {
    ActionArray MnuMain{QStringLiteral("MnuMain")};
    ActionArray MnuFile{QStringLiteral("MnuFile")};
    ActionArray MnuFile1{QStringLiteral("MnuFile1")};
    ActionArray MnuEdit{QStringLiteral("MnuEdit")};
    ActionArray MnuWidth{QStringLiteral("MnuWidth")};
    ActionArray MnuView{QStringLiteral("MnuView")};
    ActionArray MnuZoom{QStringLiteral("MnuZoom")};
    ActionArray MnuOpt{QStringLiteral("MnuOpt")};
    ActionArray MnuFav{QStringLiteral("MnuFav")};
    ActionArray MnuHelp{QStringLiteral("MnuHelp")};
    QMenu *favouritMenu = nullptr;
    QMenu *zoomMenu = nullptr;
};

struct ViewControls {
    DriveList *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;
    FileList *File1 = nullptr;
    DrawingSurface *Picture2 = nullptr;   // the speed bar
    std::array<Shape *, 12> Shape1 = {};  // its boxes
    DrawingSurface *Pic2 = nullptr;       // the pen sample
    QTimer *SlideShow = nullptr;
    DrawingSurface *Picture1 = nullptr;  // the view
    std::array<QFrame *, 2> Line2 = {};  // the etched rule under the menu bar
    QToolBar *Toolbar2 = nullptr;
    ActionArray Toolbar2Buttons{QStringLiteral("Toolbar2Buttons")};  // numbered from 1
    SpinButton *Spin2 = nullptr;
    QToolBar *Toolbar1 = nullptr;
    // Numbered from 1, separators included.
    ActionArray Toolbar1Buttons{QStringLiteral("Toolbar1Buttons")};
    SpinButton *Spin1 = nullptr;
    PanelStatusBar *SBar1 = nullptr;
};

// Builds the controls inside the client area, each named as the form calls it ("File1",
// "Shape1(3)").
ViewControls buildViewControls(QWidget &client);
// Builds the menu bar's menus and items.
ViewMenus buildViewMenus(QMenuBar &menuBar);

// A speed bar box as designed: left edge and size in twips, and its design fill.
struct SpeedBoxDesign {
    int left, width, height;
    QColor fill;
};
extern const std::array<SpeedBoxDesign, 12> SpeedBoxes;

// Design sizes of the client area, twips.
inline constexpr int ViewClientWidth = 6315;
inline constexpr int ViewClientHeight = 4680;

}  // namespace pictavo
