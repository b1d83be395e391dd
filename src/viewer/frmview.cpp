// SPDX-License-Identifier: MIT
#include "viewer/frmview.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include "common/artwork.h"
#include "common/paths.h"
#include "common/twips.h"
#include "controls/drawingsurface.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "controls/panelstatusbar.h"
#include "controls/spinbutton.h"
#include "picture/progressiverenderer.h"
#include "settings/creg.h"
#include "viewer/companions.h"
#include "viewer/favouritesmenu.h"
#include "viewer/filecommands.h"
#include "viewer/navigation.h"
#include "viewer/pen.h"
#include "viewer/shownpicture.h"
#include "viewer/slideshow.h"
#include "viewer/viewsettings.h"
#include "viewer/zoom.h"

namespace pictavo {

namespace {

// One handler for a whole control array: each item calls it with its design index.
template <typename Handler>
void connectArray(const ActionArray &items, QObject *context, Handler handler) {
    for (auto it = items.items().cbegin(); it != items.items().cend(); ++it)
        QObject::connect(it.value(), &QAction::triggered, context,
                         [handler, index = it.key()] { handler(index); });
}

constexpr int PanelName = 1;
constexpr int PanelSize = 2;
constexpr int PanelZoom = 3;
constexpr int PanelSpeed = 4;
constexpr int PanelPosition = 5;

}  // namespace

FrmView::FrmView(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Pictavo"));
    setWindowIcon(artwork::programIcon());
    auto *client = new QWidget(this);
    setCentralWidget(client);
    m_controls = buildViewControls(*client);
    m_menus = buildViewMenus(*menuBar());
    ViewControls &c = m_controls;
    ViewMenus &m = m_menus;
    m_shown = std::make_unique<ShownPicture>(artwork::programPicture());
    m_navigation = std::make_unique<ViewNavigation>(*c.Drive1, *c.Dir1, *c.File1, m.MnuFile1);
    m_fileCommands = std::make_unique<FileCommands>(*this, *c.Picture1);
    m_zoom = std::make_unique<ZoomControl>(*m_shown, m.MnuZoom, *m.zoomMenu);
    m_companions = std::make_unique<CompanionWindows>(CompanionWindows::Ticks{
        *m.MnuView[ViewItem::ActualSize], *c.Toolbar2Buttons[Toolbar2Button::ActualSize],
        *m.MnuView[ViewItem::Browser], *m.MnuFav[FavItem::ShowFolders]});
    m_slideShow = std::make_unique<SlideShowControl>(*c.Picture2, c.Shape1, *c.SlideShow,
                                                     *m.MnuEdit[EditItem::SlideShow],
                                                     *c.Toolbar1Buttons[Toolbar1Button::SlideShow]);
    m_pen = std::make_unique<PenControl>(*c.Picture1, *c.Pic2, *m.MnuEdit[EditItem::Pen],
                                         *c.Toolbar1Buttons[Toolbar1Button::Pen]);
    m_favourites = std::make_unique<FavouritesMenu>(*m.favouritMenu, m.MnuFav, *this);
    m_settings = std::make_unique<ViewSettings>(ViewSettings::Parts{
        *this, *m_shown, *m_navigation, *m_zoom, *m_pen, *m_slideShow, *m_favourites});
    for (QObject *part : std::initializer_list<QObject *>{
             m_shown.get(), m_navigation.get(), m_fileCommands.get(), m_zoom.get(),
             m_companions.get(), m_slideShow.get(), m_pen.get(), m_favourites.get()})
        part->setParent(this);
    m_renderer = new ProgressiveRenderer(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(twipsToPixels(1425), twipsToPixels(1695));
    connectHandlers();
    connectMenus();
    Load();
}

FrmView::~FrmView() = default;

void FrmView::Load() {
    const auto colourLine = [](QFrame *line, QPalette::ColorRole role) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, line->palette().color(role));
        line->setPalette(palette);
    };
    colourLine(m_controls.Line2[1], QPalette::Light);
    colourLine(m_controls.Line2[0], QPalette::Dark);
    GetAll();
    SetSpeedbar(QStringLiteral("Off"));
    m_controls.Toolbar1Buttons[Toolbar1Button::SlideShow]->setChecked(false);
    m_controls.Toolbar1Buttons[Toolbar1Button::Pen]->setChecked(false);
}

void FrmView::GetAll() {
    m_settings->GetAll();
}

void FrmView::SaveAll() {
    m_settings->SaveAll();
}

void FrmView::RestoreFav() {
    m_favourites->RestoreFav();
}

void FrmView::SaveAllFav() {
    m_favourites->SaveAllFav();
}

void FrmView::connectHandlers() {
    ViewControls &c = m_controls;
    ViewNavigation *nav = m_navigation.get();
    connect(nav, &ViewNavigation::pictureLoaded, this, &FrmView::setShowedIcon);
    connect(nav, &ViewNavigation::fileChosen, this, &FrmView::setStatusbar);
    connect(nav, &ViewNavigation::fileRefused, this, &FrmView::showRefusal);
    connect(nav, &ViewNavigation::positionChanged, this,
            [this](const QString &text) { setPanelText(PanelPosition, text); });

    connect(m_shown.get(), &ShownPicture::pictureChanged, this, &FrmView::showPicture);
    connect(m_shown.get(), &ShownPicture::paintedSizeChanged, this, &FrmView::ImageRefresh);
    m_renderer->replaceWhenFinished(c.Picture1->image(), this,
                                    [this] { m_controls.Picture1->update(); });
    connect(m_zoom.get(), &ZoomControl::sizeShown, this,
            [this](const QString &text) { setPanelText(PanelSize, text); });
    connect(m_zoom.get(), &ZoomControl::zoomShown, this,
            [this](const QString &text) { setPanelText(PanelZoom, text); });
    connect(c.SBar1, &PanelStatusBar::panelClicked, m_zoom.get(), &ZoomControl::SBar1PanelClick);

    SlideShowControl *show = m_slideShow.get();
    connect(show, &SlideShowControl::stepDue, nav, &ViewNavigation::showNext);
    connect(show, &SlideShowControl::speedShown, this,
            [this](const QString &text) { setPanelText(PanelSpeed, text); });
    connect(c.Picture2, &DrawingSurface::mouseDown, show,
            [show](Qt::MouseButton, Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPointF at) {
                show->speedBarMouse(buttons, at);
            });
    connect(c.Picture2, &DrawingSurface::mouseMove, show,
            [show](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPointF at) {
                show->speedBarMouse(buttons, at);
            });
    connect(c.Spin2, &SpinButton::spinDown, show, &SlideShowControl::Spin2Down);
    connect(c.Spin2, &SpinButton::spinUp, show, &SlideShowControl::Spin2Up);

    // Holding the mouse on the view pauses the show, whether the pen draws or not.
    PenControl *pen = m_pen.get();
    connect(c.Picture1, &DrawingSurface::mouseDown, this,
            [show, pen](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPointF at) {
                show->pause();
                pen->viewMouseDown(at);
            });
    connect(c.Picture1, &DrawingSurface::mouseMove, pen,
            [pen](Qt::MouseButtons, Qt::KeyboardModifiers, QPointF at) { pen->viewMouseMove(at); });
    const auto released = [show, pen] {
        show->resume();
        pen->viewMouseUp();
    };
    connect(c.Picture1, &DrawingSurface::clicked, this, released);
    connect(c.Picture1, &DrawingSurface::mouseUp, this, released);
    connect(c.Picture1, &DrawingSurface::doubleClicked, show, &SlideShowControl::toggle);
    connect(c.Pic2, &DrawingSurface::doubleClicked, this, [this] { m_pen->chooseColour(this); });
    connect(c.Spin1, &SpinButton::spinDown, pen, &PenControl::Spin1Down);
    connect(c.Spin1, &SpinButton::spinUp, pen, &PenControl::Spin1Up);

    connect(m_favourites.get(), &FavouritesMenu::folderChosen, nav, &ViewNavigation::openFolder);
    connect(m_favourites.get(), &FavouritesMenu::folderAdded, this, &FrmView::favouriteAdded);
    CompanionWindows *companions = m_companions.get();
    connect(companions, &CompanionWindows::actualSizeRequested, this,
            &FrmView::actualSizeRequested);
    connect(companions, &CompanionWindows::browserRequested, this, &FrmView::browserRequested);
    connect(companions, &CompanionWindows::organizerRequested, this, &FrmView::organizerRequested);
    centralWidget()->installEventFilter(this);
}

void FrmView::connectMenus() {
    ViewControls &c = m_controls;
    ViewMenus &m = m_menus;
    connectArray(m.MnuFile1, this, [this](int i) { m_navigation->MnuFile1Click(i); });
    connectArray(m.MnuFile, this, [this](int i) { MnuFileClick(i); });
    connectArray(m.MnuEdit, this, [this](int i) { MnuEditClick(i); });
    connectArray(m.MnuWidth, this, [this](int i) { m_pen->MnuWidthClick(i); });
    connectArray(m.MnuView, this, [this](int i) { MnuViewClick(i); });
    connectArray(m.MnuZoom, this, [this](int i) { m_zoom->MnuZoomClick(i); });
    connectArray(m.MnuOpt, this, [this](int) { emit optionsRequested(); });
    connect(m.MnuHelp[HelpItem::About], &QAction::triggered, this, &FrmView::aboutBoxRequested);
    connectArray(c.Toolbar1Buttons, this, [this](int i) { Toolbar1ButtonClick(i); });
    connect(c.Toolbar2Buttons[Toolbar2Button::ActualSize], &QAction::triggered, m_companions.get(),
            &CompanionWindows::Toolbar2ButtonClick);
    connect(m.MnuFav[FavItem::AddFolder], &QAction::triggered, this,
            [this] { m_favourites->addFolder(m_navigation->folder()); });
    connect(m.MnuFav[FavItem::ShowFolders], &QAction::triggered, m_companions.get(),
            &CompanionWindows::organizerTicked);
}

void FrmView::Toolbar1ButtonClick(int button) {
    switch (Toolbar1Button(button)) {
        case Toolbar1Button::Previous:
            m_navigation->step(-1);
            break;
        case Toolbar1Button::Next:
            m_navigation->step(+1);
            break;
        case Toolbar1Button::SlideShow:
            m_slideShow->toggle();
            break;
        case Toolbar1Button::Pen:
            m_pen->penToggle();
            break;
        case Toolbar1Button::Clear:
            ImageRefresh();
            break;
    }
}

void FrmView::MnuFileClick(int index) {
    if (index == int(FileItem::ConventAsBitmap)) {
        m_renderer->finish();  // the bitmap holds the whole picture
        m_fileCommands->conventAsBitmap();
    }
    if (index == int(FileItem::Exit)) close();
}

void FrmView::MnuEditClick(int index) {
    switch (EditItem(index)) {
        case EditItem::Copy:
            m_renderer->finish();  // the copy holds the whole picture
            m_fileCommands->copyView();
            break;
        case EditItem::Pen:
            m_pen->penToggle();
            break;
        case EditItem::PenColour:
            m_pen->chooseColour(this);
            break;
        case EditItem::ClearBoard:
            ImageRefresh();
            break;
        case EditItem::SlideShow:
            m_slideShow->toggle();
            break;
        case EditItem::EditSource:
            m_fileCommands->editSource(IconPath());
            break;
        default:
            break;
    }
}

void FrmView::MnuViewClick(int index) {
    switch (ViewItem(index)) {
        case ViewItem::ActualSize:
            m_companions->Toolbar2ButtonClick();
            break;
        case ViewItem::NextIcon:
            m_navigation->step(+1);
            break;
        case ViewItem::PrevIcon:
            m_navigation->step(-1);
            break;
        case ViewItem::Browser:
            m_companions->browserTicked();
            break;
        default:
            break;
    }
}

bool FrmView::eventFilter(QObject *watched, QEvent *event) {
    // A press a control ignored reaches the client area too; only one on the window's own
    // background, not on a control, counts.
    if (watched == centralWidget() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton && press->modifiers() == Qt::ShiftModifier &&
            !centralWidget()->childAt(press->position().toPoint()))
            emit aboutBoxRequested();
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmView::changeEvent(QEvent *event) {
    if (event->type() == QEvent::WindowStateChange) m_companions->viewerStateChanged(windowState());
    QMainWindow::changeEvent(event);
}

void FrmView::BoxSelected(qint16 boxIndex) {
    m_slideShow->BoxSelected(boxIndex);
}

void FrmView::SetSpeedbar(const QString &state) {
    m_slideShow->SetSpeedbar(state);
}

void FrmView::ZoomIcon(const QString &zoomValue) {
    m_zoom->ZoomIcon(zoomValue);
}

qint16 FrmView::Zoomval() const {
    return m_zoom->Zoomval();
}

QString FrmView::IconPath() const {
    return m_navigation->IconPath();
}

void FrmView::setIconPath(const QString &path) {
    m_navigation->setIconPath(path);
}

void FrmView::ShowImage(int index) {
    m_navigation->ShowImage(index);
}

const Picture &FrmView::ShowedIcon() const {
    return m_shown->picture();
}

void FrmView::setShowedIcon(const Picture &picture) {
    if (!picture.isEmpty()) m_shown->setPicture(picture);
}

void FrmView::showPicture(const Picture &picture) {
    ImageRefresh();
    const QSize size = picture.naturalSize();
    m_controls.Picture1->setAccessibleDescription(
        AfterLast(IconPath(), QString(PathSeparator)) +
        tr(", %1 \u00d7 %2 pixels").arg(size.width()).arg(size.height()));
    emit showedIconChanged(picture);
}

void FrmView::ImageRefresh() {
    DrawingSurface &view = *m_controls.Picture1;
    const ShownPicture &shown = *m_shown;
    const QRect target(0, 0, twipsToPixels(shown.width()), twipsToPixels(shown.height()));
    const RenderRequest request{shown.picture(), view.image().size(), target, view.background()};
    // A raster picture draws within its target; what a metafile draws is its own affair.
    view.showRendering(
        [&](QImage canvas, const QRect &drawn) {
            return m_renderer->render(request, std::move(canvas), drawn);
        },
        shown.picture().kind() == PictureKind::Raster ? target : view.rect());
}

void FrmView::setStatusbar(const QString &text) {
    setPanelText(PanelName, text);
    setWindowTitle(tr("%1 - Pictavo").arg(text));
}

// The picture shown before stays; the first panel says why this one is not shown.
void FrmView::showRefusal(const QString &name, const QString &reason) {
    setStatusbar(name);
    setPanelText(PanelName, tr("%1: %2").arg(name, reason));
}

void FrmView::setPanelText(int number, const QString &text) {
    m_controls.SBar1->panel(number)->setText(text);
}

bool FrmView::openPath(const QString &path) {
    return m_navigation->openPath(path);
}

void FrmView::companionClosed(Companion which) {
    m_companions->windowClosed(which);
}

void FrmView::showCompanionsAtStartUp() {
    m_companions->showActualAtStartUp();
    m_companions->showOrganizerAtStartUp();
}

void FrmView::closeEvent(QCloseEvent *event) {
    Unload();
    event->accept();
}

void FrmView::Unload() {
    emit unloading();
    // A store that cannot be written must not keep the program from ending.
    SaveAll();
    Reg().store().flush();
    // The program ends with the viewer; windows still open close without their own unload.
    QCoreApplication::exit(0);
}

}  // namespace pictavo
