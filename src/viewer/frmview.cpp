// SPDX-License-Identifier: MIT
#include "frmview.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>

#include "app/artwork.h"
#include "app/modutil.h"
#include "controls/drawingsurface.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"
#include "controls/panelstatusbar.h"
#include "filecommands.h"
#include "navigation.h"
#include "settings/conversions.h"

namespace pictavo {

FrmView::FrmView(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_navigation(std::make_unique<ViewNavigation>(*this)),
      m_fileCommands(std::make_unique<FileCommands>(*this)) {
    setWindowTitle(QStringLiteral("Pictavo"));
    setWindowIcon(artwork::programIcon());
    auto *client = new QWidget(this);
    setCentralWidget(client);
    m_controls = buildViewControls(*client);
    m_menus = buildViewMenus(*menuBar());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(twipsToPixels(1425), twipsToPixels(1695));
    connectHandlers();
    Initialize();
    Load();
}

FrmView::~FrmView() = default;

void FrmView::Initialize() {
    auto &types = m_state.ViewTypes;
    types[2] = QStringLiteral("*.Ico;*.Cur");
    types[3] = QStringLiteral("*.Bmp;*.Dib");
    types[4] = QStringLiteral("*.Emf;*.Wmf");
    types[0] = types[2] + u';' + types[3] + u';' + types[4];
}

void FrmView::Load() {
    const auto colourLine = [](QFrame *line, QPalette::ColorRole role) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, line->palette().color(role));
        line->setPalette(palette);
    };
    colourLine(m_controls.Line2[1], QPalette::Light);
    colourLine(m_controls.Line2[0], QPalette::Dark);
    GetAll();
    m_controls.Toolbar1Buttons[4]->setChecked(false);
    m_controls.Toolbar1Buttons[6]->setChecked(false);
}

void FrmView::GetAll() {
    m_state.ShowType = QStringLiteral("0");
    m_state.PenColor = 0;
    m_state.PenWidth = 3;
    m_navigation->openProgramFolder();
    m_menus.MnuFile1[0]->setChecked(false);
    if (const auto type = toInt16(m_state.ShowType); type && m_menus.MnuFile1.contains(*type)) {
        m_menus.MnuFile1[*type]->setChecked(true);
        m_controls.File1->setPattern(m_state.ViewTypes[size_t(*type)]);
    }
}

void FrmView::connectHandlers() {
    ViewControls &c = m_controls;
    connect(c.Drive1, &DriveList::driveChanged, this, [this] { m_navigation->Drive1Change(); });
    connect(c.Dir1, &FolderList::pathChanged, this, [this] { m_navigation->Dir1Change(); });
    connect(c.File1, &FileList::clicked, this, [this] { m_navigation->File1Click(); });
    for (auto it = m_menus.MnuFile1.cbegin(); it != m_menus.MnuFile1.cend(); ++it)
        connect(it.value(), &QAction::triggered, this,
                [this, index = it.key()] { m_navigation->MnuFile1Click(index); });
    for (auto it = m_menus.MnuFile.cbegin(); it != m_menus.MnuFile.cend(); ++it)
        connect(it.value(), &QAction::triggered, this,
                [this, index = it.key()] { m_fileCommands->MnuFileClick(index); });
}

void FrmView::setIconPath(const QString &path) { m_navigation->setIconPath(path); }

void FrmView::ShowImage(int index) { m_navigation->ShowImage(index); }

void FrmView::setShowedIcon(const Picture &picture) {
    if (picture.isEmpty()) return;
    m_controls.Image1.picture = picture;
    ImageRefresh();
}

void FrmView::ImageRefresh() {
    DrawingSurface &view = *m_controls.Picture1;
    view.clear();
    QPainter painter(&view.image());
    const PictureHolder &holder = m_controls.Image1;
    holder.picture.paint(painter, QRect(0, 0, twipsToPixels(holder.width),
                                        twipsToPixels(holder.height)));
    view.update();
}

void FrmView::setStatusbar(const QString &text) {
    setPanelText(1, text);
    setWindowTitle(text + QStringLiteral(" - Pictavo"));
}

QString FrmView::panelText(int number) const { return m_controls.SBar1->panel(number)->text(); }

void FrmView::setPanelText(int number, const QString &text) {
    m_controls.SBar1->panel(number)->setText(text);
}

void FrmView::closeEvent(QCloseEvent *event) {
    Unload();
    event->accept();
}

void FrmView::Unload() {
    // The program ends with the viewer; windows still open close without their own unload.
    QCoreApplication::quit();
}

}  // namespace pictavo
