// SPDX-License-Identifier: MIT
// The viewer's client area (twips; 15 to a pixel):
//
//   +--------------------------------------------------------------------+
//   | [speed bar: 12 boxes][spin] [A] [< > | > | pen clear] [pen line][s] |
//   | +---------------------------------+ [ drive list             v]   |
//   | |                                 | [ folder list              ]   |
//   | |  view: 3900 x 3900, white       | [                          ]   |
//   | |  the picture painted at 0,0     | [ file list                ]   |
//   | |                                 | [                          ]   |
//   | +---------------------------------+                                |
//   | [ name (spring) ][ size ][ zoom ][ speed ][ position ]            |
//   +--------------------------------------------------------------------+
#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include "common/artwork.h"
#include "common/twips.h"
#include "controls/accessibility.h"
#include "controls/drawingsurface.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "controls/panelstatusbar.h"
#include "controls/shape.h"
#include "controls/spinbutton.h"
#include "viewer/viewcontrols.h"

namespace pictavo {

// Fill colours are the design's &H00BBGGRR& values.
const std::array<SpeedBoxDesign, 12> SpeedBoxes = {{
    {0, 200, 275, QColor(0, 255, 0)},
    {180, 200, 275, QColor(0, 255, 0)},
    {345, 200, 275, QColor(0, 255, 0)},
    {525, 200, 275, QColor(0, 255, 0)},
    {705, 200, 275, QColor(255, 255, 0)},
    {885, 200, 275, QColor(255, 255, 0)},
    {1065, 200, 275, QColor(255, 255, 0)},
    {1245, 200, 275, QColor(255, 0, 0)},
    {1410, 195, 270, QColor(255, 0, 0)},
    {1590, 195, 270, QColor(0, 0, 0)},
    {1755, 195, 270, QColor(0, 0, 0)},
    {1935, 195, 270, QColor(0, 0, 0)},
}};

namespace {

// The layout's texts belong to the viewer window's translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(pictavo::FrmView)
};

QToolBar *makeToolbar(QWidget &client, const QRect &place, const QString &name) {
    auto *toolbar = new QToolBar(&client);
    nameToolbar(*toolbar, name);
    toolbar->setGeometry(place);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    // Buttons as compact as the classic toolbar's, so all seven fit the designed width.
    toolbar->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: 0px; }"
                       "QToolButton { padding: 1px; margin: 0px; }"));
    toolbar->layout()->setContentsMargins(0, 0, 0, 0);
    return toolbar;
}

QAction *addButton(QToolBar &toolbar, int picture, const QString &tooltip, bool check) {
    QAction *action =
        toolbar.addAction(QIcon(QPixmap::fromImage(artwork::toolbarPicture(picture))), tooltip);
    action->setToolTip(tooltip);
    action->setCheckable(check);
    return action;
}

QAction *addSeparator(QToolBar &toolbar) {
    auto *gap = new QWidget(&toolbar);
    gap->setFixedWidth(twipsToPixels(50));
    return toolbar.addWidget(gap);
}

void nameControls(const ViewControls &c) {
    c.Drive1->setObjectName(QStringLiteral("Drive1"));
    c.Dir1->setObjectName(QStringLiteral("Dir1"));
    c.File1->setObjectName(QStringLiteral("File1"));
    c.Picture2->setObjectName(QStringLiteral("Picture2"));
    for (size_t i = 0; i < c.Shape1.size(); ++i)
        c.Shape1[i]->setObjectName(arrayItemName(QStringLiteral("Shape1"), int(i)));
    c.Pic2->setObjectName(QStringLiteral("Pic2"));
    c.SlideShow->setObjectName(QStringLiteral("SlideShow"));
    c.Picture1->setObjectName(QStringLiteral("Picture1"));
    for (size_t i = 0; i < c.Line2.size(); ++i)
        c.Line2[i]->setObjectName(arrayItemName(QStringLiteral("Line2"), int(i)));
    c.Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    c.Spin2->setObjectName(QStringLiteral("Spin2"));
    c.Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    c.Spin1->setObjectName(QStringLiteral("Spin1"));
    c.SBar1->setObjectName(QStringLiteral("SBar1"));
}

}  // namespace

ViewControls buildViewControls(QWidget &client) {
    ViewControls c;
    client.setFixedSize(twipsRect(0, 0, ViewClientWidth, ViewClientHeight).size());

    c.Drive1 = new DriveList(&client);
    c.Drive1->setGeometry(twipsRect(3945, 465, 2340, 315));
    c.Dir1 = new FolderList(&client);
    c.Dir1->setGeometry(twipsRect(3960, 855, 2340, 1605));
    c.File1 = new FileList(&client);
    c.File1->setGeometry(twipsRect(3945, 2550, 2340, 1815));
    c.File1->setPattern(QStringLiteral("*.ico;*.cur"));

    c.Picture2 = new DrawingSurface(&client);
    c.Picture2->setBackground(client.palette().color(QPalette::Button));
    c.Picture2->setGeometry(twipsRect(30, 105, 2175, 315));
    c.Picture2->setAccessibleName(Text::tr("Slide show speed"));
    c.Picture2->setLevelRange(0, 12);  // the lit boxes; 0 before a speed is chosen
    for (int i = 0; i < 12; ++i) {
        const SpeedBoxDesign &box = SpeedBoxes[size_t(i)];
        auto *shape = new Shape(c.Picture2);
        shape->setGeometry(twipsRect(box.left, 0, box.width, box.height));
        shape->setAttribute(Qt::WA_TransparentForMouseEvents);  // the bar takes the mouse
        shape->setBorder(QColor(0x80, 0x80, 0x80), 2);
        shape->setFillColor(box.fill);
        c.Shape1[size_t(i)] = shape;
    }

    c.Pic2 = new DrawingSurface(&client);
    c.Pic2->setGeometry(twipsRect(5280, 90, 735, 330));
    c.Pic2->setAccessibleName(Text::tr("Pen sample"));
    c.SlideShow = new QTimer(&client);
    c.SlideShow->setInterval(100);

    c.Picture1 = new DrawingSurface(&client);
    c.Picture1->setGeometry(twipsRect(15, 465, 3900, 3900));
    c.Picture1->setAccessibleName(Text::tr("View"));
    c.Picture1->clear();

    for (int i = 0; i < 2; ++i) {
        c.Line2[size_t(i)] = new QFrame(&client);
        c.Line2[size_t(i)]->setGeometry(0, i, twipsToPixels(6400), 1);
        c.Line2[size_t(i)]->setAutoFillBackground(true);
    }

    c.Toolbar2 =
        makeToolbar(client, twipsRect(2715, 60, 360, 390), Text::tr("Actual size toolbar"));
    c.Toolbar2Buttons.insert(int(Toolbar2Button::ActualSize),
                             addButton(*c.Toolbar2, 1, Text::tr("Actual Size"), true));

    c.Spin2 = new SpinButton(&client);
    c.Spin2->setGeometry(twipsRect(2220, 90, 390, 330));
    c.Spin2->setAccessibleName(Text::tr("Slide show speed steps"));

    c.Toolbar1 = makeToolbar(client, twipsRect(3180, 60, 2055, 390), Text::tr("Main toolbar"));
    ActionArray &b = c.Toolbar1Buttons;
    using B = Toolbar1Button;
    b.insert(int(B::Previous), addButton(*c.Toolbar1, 2, Text::tr("View Preview Icon"), false));
    b.insert(int(B::Next), addButton(*c.Toolbar1, 3, Text::tr("View Next Icon"), false));
    b.insert(3, addSeparator(*c.Toolbar1));
    b.insert(int(B::SlideShow),
             addButton(*c.Toolbar1, 4, Text::tr("Start Slider Show/Stop Slider Show"), true));
    b.insert(5, addSeparator(*c.Toolbar1));
    b.insert(int(B::Pen), addButton(*c.Toolbar1, 5, Text::tr("Pen"), true));
    b.insert(int(B::Clear), addButton(*c.Toolbar1, 6, Text::tr("Clear Pen Drawing"), false));

    c.Spin1 = new SpinButton(&client);
    c.Spin1->setGeometry(twipsRect(6030, 90, 270, 330));
    c.Spin1->setAccessibleName(Text::tr("Pen width steps"));

    c.SBar1 = new PanelStatusBar(&client);
    c.SBar1->setGeometry(twipsRect(0, 4380, 6315, 300));
    struct PanelDesign {
        const char *text;
        int minimum;
        Qt::Alignment alignment;
        bool inset, spring;
    };
    const PanelDesign panels[5] = {{"", 1900, Qt::AlignLeft, false, true},
                                   {"000 x 000", 1200, Qt::AlignHCenter, true, false},
                                   {"100%", 800, Qt::AlignLeft, true, false},
                                   {"000/Min", 1000, Qt::AlignHCenter, true, false},
                                   {"000/000", 1000, Qt::AlignLeft, true, false}};
    for (int i = 0; i < 5; ++i) {
        StatusPanel *panel =
            c.SBar1->addPanel(twipsToPixels(panels[i].minimum), panels[i].alignment,
                              panels[i].inset, panels[i].spring);
        panel->setText(QString::fromLatin1(panels[i].text));
        if (i > 0) panel->setPicture(artwork::panelPicture(i + 1));
    }
    nameControls(c);
    return c;
}

ViewMenus buildViewMenus(QMenuBar &bar) {
    ViewMenus m;
    // Adds items to a menu under their design indexes; "-" makes a separator.
    const auto fill = [](QMenu *menu, ActionArray &items,
                         std::initializer_list<std::pair<int, const char *>> design) {
        for (const auto &[index, caption] : design) {
            items.insert(index, qstrcmp(caption, "-") == 0 ? menu->addSeparator()
                                                           : menu->addAction(Text::tr(caption)));
        }
    };
    const auto topMenu = [&](MainMenu index, const char *caption) {
        QMenu *menu = bar.addMenu(Text::tr(caption));
        m.MnuMain.insert(int(index), menu->menuAction());
        return menu;
    };

    QMenu *file = topMenu(MainMenu::File, QT_TRANSLATE_NOOP("pictavo::FrmView", "&File"));
    QMenu *viewTypes = file->addMenu(Text::tr("&View Types"));
    m.MnuFile.insert(int(FileItem::ViewTypes), viewTypes->menuAction());
    fill(viewTypes, m.MnuFile1,
         {{0, QT_TRANSLATE_NOOP("pictavo::FrmView", "&All Viewable Pics.")},
          {1, "-"},
          {2, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Icon Files")},
          {3, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Bitmap Files")},
          {4, QT_TRANSLATE_NOOP("pictavo::FrmView", "&WinMeta Files")}});
    for (QAction *item : std::as_const(m.MnuFile1)) item->setCheckable(!item->isSeparator());
    m.MnuFile1[ViewTypeItem::All]->setChecked(true);
    fill(file, m.MnuFile,
         {{3, "-"},
          {4, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Convent As Bitmap")},
          {5, "-"},
          {6, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Exit")}});

    QMenu *edit = topMenu(MainMenu::Edit, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Edit"));
    fill(edit, m.MnuEdit,
         {{0, QT_TRANSLATE_NOOP("pictavo::FrmView", "Co&py")},
          {1, "-"},
          {2, QT_TRANSLATE_NOOP("pictavo::FrmView", "Drawing &Pen")},
          {3, QT_TRANSLATE_NOOP("pictavo::FrmView", "Pen &Color ...")}});
    QMenu *width = edit->addMenu(Text::tr("Pen &Width"));
    m.MnuEdit.insert(int(EditItem::PenWidth), width->menuAction());
    fill(width, m.MnuWidth,
         {{0, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Fatter")},
          {1, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Thinner")},
          {2, "-"},
          {4, QT_TRANSLATE_NOOP("pictavo::FrmView", "1 Pixel")},
          {5, QT_TRANSLATE_NOOP("pictavo::FrmView", "2 Pixel")},
          {6, QT_TRANSLATE_NOOP("pictavo::FrmView", "4 Pixel")},
          {7, QT_TRANSLATE_NOOP("pictavo::FrmView", "8 Pixel")}});
    fill(edit, m.MnuEdit,
         {{5, QT_TRANSLATE_NOOP("pictavo::FrmView", "C&lear Board")},
          {6, "-"},
          {7, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Slide Show")},
          {8, "-"},
          {9, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Edit Source")}});
    m.MnuEdit[EditItem::Pen]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m.MnuEdit[EditItem::PenColour]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m.MnuEdit[EditItem::ClearBoard]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m.MnuEdit[EditItem::SlideShow]->setShortcut(QKeySequence(Qt::Key_F2));
    m.MnuEdit[EditItem::Pen]->setCheckable(true);
    m.MnuEdit[EditItem::SlideShow]->setCheckable(true);

    QMenu *view = topMenu(MainMenu::View, QT_TRANSLATE_NOOP("pictavo::FrmView", "&View"));
    fill(view, m.MnuView,
         {{0, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Actual Size Window")}, {1, "-"}});
    m.zoomMenu = view->addMenu(Text::tr("&Zoom Size"));
    m.zoomMenu->setObjectName(QStringLiteral("zoomMenu"));
    m.MnuView.insert(int(ViewItem::ZoomSize), m.zoomMenu->menuAction());
    for (size_t i = 0; i < ZoomPercents.size(); ++i) {
        QAction *item = m.zoomMenu->addAction(zoomCaption(ZoomItem(i)));
        item->setCheckable(true);
        m.MnuZoom.insert(int(i), item);
    }
    fill(view, m.MnuView,
         {{3, "-"},
          {4, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Next Icon")},
          {5, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Prev Icon")},
          {6, "-"},
          {7, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Multi Icon Browser")}});
    m.MnuView[ViewItem::ActualSize]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    m.MnuView[ViewItem::ActualSize]->setCheckable(true);
    m.MnuView[ViewItem::Browser]->setCheckable(true);
    m.MnuView[ViewItem::NextIcon]->setShortcut(QKeySequence(Qt::Key_F5));
    m.MnuView[ViewItem::PrevIcon]->setShortcut(QKeySequence(Qt::Key_F4));
    m.MnuZoom[ZoomItem::Actual]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    m.MnuZoom[ZoomItem::Eightfold]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));

    QMenu *options = topMenu(MainMenu::Options, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Options"));
    fill(options, m.MnuOpt,
         {{0, QT_TRANSLATE_NOOP("pictavo::FrmView", "&General Options ...")}, {1, "-"}});

    m.favouritMenu =
        topMenu(MainMenu::Favourit, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Favourit"));
    m.favouritMenu->setObjectName(QStringLiteral("favouritMenu"));
    fill(m.favouritMenu, m.MnuFav,
         {{0, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Add New Fav. Folder")},
          {1, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Show Fav. Folders")},
          {2, "-"}});
    m.MnuFav[FavItem::AddFolder]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m.MnuFav[FavItem::ShowFolders]->setCheckable(true);

    QMenu *help = topMenu(MainMenu::Help, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Help"));
    fill(help, m.MnuHelp,
         {{0, QT_TRANSLATE_NOOP("pictavo::FrmView", "&Content")},
          {1, "-"},
          {3, QT_TRANSLATE_NOOP("pictavo::FrmView", "&About")}});
    m.MnuHelp[HelpItem::Content]->setShortcut(QKeySequence(Qt::Key_F1));
    m.MnuHelp[HelpItem::About]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    return m;
}

}  // namespace pictavo
