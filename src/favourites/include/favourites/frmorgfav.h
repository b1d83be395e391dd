// SPDX-License-Identifier: MIT
// FrmOrgFav: the "Favourit Folders" window, where the user keeps the list of favourite
// folders. Every change is written to the store at once; the viewer then rebuilds its
// favourites menu from the store, so menu and list stay in step.
#pragma once

#include <QIcon>
#include <QMap>
#include <QWidget>

class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace pictavo {

class FrmNewFav;

class FrmOrgFav : public QWidget {
    Q_OBJECT
public:
    // Adding and editing a folder ask the directory dialog, which keeps its last folder.
    explicit FrmOrgFav(FrmNewFav &directoryDialog, QWidget *parent = nullptr);

    // Empties the list and fills it from the store.
    void GetAllMenus();
    // Writes the list to the store, replacing what was there, and tells the viewer.
    void SaveRegs();
    // One handler for the toolbar, by the button's index (1 to 7, separators included).
    void Toolbar1ButtonClick(int index);

    // Closed by the user: its unload step has run and the window is on its way out.
    bool isUnloaded() const { return m_unloaded; }

    // The row pictures.
    enum RowPicture { SeparatorRow = 1, FolderRow = 2 };
    static constexpr int PictureRole = Qt::UserRole;
    static QString separatorText();

    QToolBar *Toolbar1 = nullptr;
    QMap<int, QAction *> Toolbar1Buttons;
    QTreeWidget *ListView1 = nullptr;

signals:
    // The store holds a new list: the viewer rebuilds its menu (RestoreFav).
    void favouritesSaved();
    // The user asked to see a folder in the viewer (IconPath).
    void showFolder(const QString &path);
    // The viewer's "&Show Fav. Folders" tick as this window leaves it (cleared on unload).
    void menuTickChanged(bool ticked);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Load();
    void Unload();
    void ListView1Click();
    QTreeWidgetItem *appendRow(const QString &text, const QString &path, RowPicture picture);
    void setFolder(QTreeWidgetItem &row, const QString &path);
    QTreeWidgetItem *selectedRow() const;
    void addFolder();
    void editFolder();

    FrmNewFav &m_directoryDialog;
    // One picture shared by every folder row: a style's icon asked for afresh decodes its
    // images again, which made a long list slow to rebuild.
    QIcon m_folderPicture;
    bool m_unloaded = false;
};

}  // namespace pictavo
