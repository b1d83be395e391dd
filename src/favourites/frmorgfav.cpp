// SPDX-License-Identifier: MIT
#include "favourites/frmorgfav.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

#include "common/paths.h"
#include "common/twips.h"
#include "common/windowplace.h"
#include "controls/accessibility.h"
#include "controls/toolbarkeys.h"
#include "favourites/frmnewfav.h"
#include "settings/creg.h"
#include "settings/numberedlist.h"
#include "settings/schema.h"

namespace pictavo {

QString FrmOrgFav::separatorText() {
    return tr("<Sparator Bar>");
}

namespace {

enum Button { AddButton = 1, RemoveButton = 2, EditButton = 3, InsertButton = 5, ShowButton = 7 };
enum Column { MenuColumn = 0, PathColumn = 1 };

// A short etched rule: the picture of a separator.
QIcon separatorPicture(const QPalette &palette) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(1, 7, 14, 7);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(1, 8, 14, 8);
    return QIcon(pixmap);
}

// The toolbar's pictures by their number in the image list.
QIcon toolbarPicture(const QWidget &window, int number) {
    const QStyle &style = *window.style();
    switch (number) {
        case 1:
            return style.standardIcon(QStyle::SP_FileDialogNewFolder);
        case 2:
            return style.standardIcon(QStyle::SP_DialogDiscardButton);
        case 3:
            return style.standardIcon(QStyle::SP_DirOpenIcon);
        case 4:
            return style.standardIcon(QStyle::SP_FileDialogDetailedView);
        default:
            return separatorPicture(window.palette());
    }
}

struct ButtonDesign {
    int index;
    const char *tooltip;  // none for a separator
    int picture;
};
constexpr std::array<ButtonDesign, 7> Buttons = {{
    {AddButton, QT_TRANSLATE_NOOP("pictavo::FrmOrgFav", "Add New Favourite"), 1},
    {RemoveButton, QT_TRANSLATE_NOOP("pictavo::FrmOrgFav", "Remove Favourite Folder"), 2},
    {EditButton, QT_TRANSLATE_NOOP("pictavo::FrmOrgFav", "Edit Folder's Setting"), 4},
    {4, nullptr, 0},
    {InsertButton, QT_TRANSLATE_NOOP("pictavo::FrmOrgFav", "Insert A Sparator"), 5},
    {6, nullptr, 0},
    {ShowButton, QT_TRANSLATE_NOOP("pictavo::FrmOrgFav", "Show The Folder In Viewer"), 3},
}};

int pictureOf(const QTreeWidgetItem &row) {
    return row.data(MenuColumn, FrmOrgFav::PictureRole).toInt();
}

}  // namespace

FrmOrgFav::FrmOrgFav(FrmNewFav &directoryDialog, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_directoryDialog(directoryDialog) {
    installControlAccessibility();
    setAttribute(Qt::WA_DeleteOnClose);
    // Shown beside the viewer, it leaves the viewer the keyboard until the user clicks it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle(tr("Favourit Folders"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    m_folderPicture = style()->standardIcon(QStyle::SP_DirIcon);
    const QRect designed = twipsRect(1905, 1815, 3165, 3600);
    setGeometry(designed);
    setFixedSize(designed.size());

    Toolbar1 = new QToolBar(this);
    Toolbar1->setGeometry(twipsRect(0, 0, 3165, 390));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    nameToolbar(*Toolbar1, tr("Favourites toolbar"));
    for (const ButtonDesign &design : Buttons) {
        QAction *button = nullptr;
        if (!design.tooltip) {
            button = Toolbar1->addSeparator();
        } else {
            // The tooltip is also the name a screen reader reads for the picture-only button.
            const QString tooltip = tr(design.tooltip);
            button = Toolbar1->addAction(toolbarPicture(*this, design.picture), tooltip);
            button->setToolTip(tooltip);
            const int index = design.index;
            connect(button, &QAction::triggered, this,
                    [this, index] { Toolbar1ButtonClick(index); });
        }
        Toolbar1Buttons[design.index] = button;
    }
    reachWithTab(*Toolbar1);
    // Delete removes the selected favourite while the window has the keyboard.
    Toolbar1Buttons[RemoveButton]->setShortcut(QKeySequence::Delete);

    ListView1 = new QTreeWidget(this);
    ListView1->setGeometry(twipsRect(0, 405, 3150, 3180));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({tr("Menu"), tr("Path")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSortingEnabled(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->header()->resizeSection(MenuColumn, 80);
    ListView1->setAccessibleName(tr("Favourite folders"));
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { ListView1Click(); });

    Load();
}

void FrmOrgFav::Load() {
    RestoreFormPos(Reg(), schema::FavouritFolder, *this);
    GetAllMenus();
}

void FrmOrgFav::Unload() {
    SaveFormPos(Reg(), schema::FavouritFolder, *this);
    emit menuTickChanged(false);
}

void FrmOrgFav::closeEvent(QCloseEvent *event) {
    if (!m_unloaded) {
        m_unloaded = true;
        Unload();
    }
    event->accept();
}

QTreeWidgetItem *FrmOrgFav::appendRow(const QString &text, const QString &path,
                                      RowPicture picture) {
    auto *row = new QTreeWidgetItem(ListView1, {text, path});
    row->setData(MenuColumn, PictureRole, int(picture));
    row->setIcon(MenuColumn,
                 picture == SeparatorRow ? separatorPicture(palette()) : m_folderPicture);
    return row;
}

void FrmOrgFav::setFolder(QTreeWidgetItem &row, const QString &path) {
    // A root folder gets the caption its menu entry gets.
    row.setText(MenuColumn, folderCaption(path));
    row.setText(PathColumn, path);
    // The columns cut a long path; the row tells it whole.
    for (const int column : {MenuColumn, PathColumn}) row.setToolTip(column, path);
}

QTreeWidgetItem *FrmOrgFav::selectedRow() const {
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void FrmOrgFav::GetAllMenus() {
    ListView1->clear();
    for (const QString &value : readNumberedList(Reg(), schema::Favourit, schema::FavPrefix)) {
        if (value == schema::FavSeparator)
            appendRow(separatorText(), value, SeparatorRow);
        else
            setFolder(*appendRow(QString(), QString(), FolderRow), value);
    }
    ListView1Click();
}

void FrmOrgFav::SaveRegs() {
    QStringList values;
    for (int p = 0; p < ListView1->topLevelItemCount(); ++p) {
        const QTreeWidgetItem &row = *ListView1->topLevelItem(p);
        values.append(pictureOf(row) == SeparatorRow ? schema::FavSeparator : row.text(PathColumn));
    }
    writeNumberedList(Reg(), schema::Favourit, schema::FavPrefix, values);
    emit favouritesSaved();
}

void FrmOrgFav::ListView1Click() {
    const QTreeWidgetItem *row = selectedRow();
    Toolbar1Buttons[RemoveButton]->setEnabled(row);
    Toolbar1Buttons[EditButton]->setEnabled(row);
    // A separator added here has no path yet, and is no folder either.
    Toolbar1Buttons[ShowButton]->setEnabled(row && row->text(PathColumn) != schema::FavSeparator &&
                                            pictureOf(*row) != SeparatorRow);
}

void FrmOrgFav::Toolbar1ButtonClick(int index) {
    QTreeWidgetItem *row = selectedRow();
    switch (index) {
        case AddButton:
            addFolder();
            break;
        case RemoveButton:
            if (!row) return;
            delete row;
            SaveRegs();
            break;
        case EditButton:
            editFolder();
            break;
        case InsertButton:
            appendRow(separatorText(), QString(), SeparatorRow);
            SaveRegs();
            break;
        case ShowButton:
            if (row && pictureOf(*row) != SeparatorRow) emit showFolder(row->text(PathColumn));
            break;
        default:
            break;
    }
}

void FrmOrgFav::addFolder() {
    // Opens on the folder of the dialog's last use.
    FrmNewFav &dialog = m_directoryDialog;
    dialog.showModal();
    const QString path = dialog.DirPath();
    if (path.isEmpty()) return;
    setFolder(*appendRow(QString(), QString(), FolderRow), path);
    SaveRegs();
}

void FrmOrgFav::editFolder() {
    QTreeWidgetItem *row = selectedRow();
    if (!row || pictureOf(*row) == SeparatorRow) return;
    FrmNewFav &dialog = m_directoryDialog;
    dialog.setDirPath(row->text(PathColumn));
    dialog.showModal();
    const QString path = dialog.DirPath();
    if (path.isEmpty()) return;
    setFolder(*row, path);
    SaveRegs();
}

}  // namespace pictavo
