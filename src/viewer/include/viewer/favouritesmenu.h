// SPDX-License-Identifier: MIT
// The viewer's "&Favourit" menu: favourite folders as entries after the fixed items, kept in
// the settings store as Fav0, Fav1, ... ("<->" for a separator line).
#pragma once

#include <QObject>
#include <QString>

#include "viewer/viewcontrols.h"

class QAction;
class QMenu;
class QWidget;

namespace pictavo {

class FavouritesMenu : public QObject {
    Q_OBJECT
public:
    // The entries go into the menu and under their indexes into its control array; a
    // missing folder is reported over the window.
    FavouritesMenu(QMenu &menu, ActionArray &items, QWidget &window);

    void RestoreFav();
    // False when the store could not be written.
    bool SaveAllFav();
    // Adds the folder as an entry unless one names it already (then tells folderAdded).
    void addFolder(const QString &path);
    // An entry was chosen: its folder is opened when it still exists.
    void openEntry(int index);
    qint16 FavCount() const { return m_favCount; }

signals:
    void folderChosen(const QString &folder);
    // A folder became a new entry; the store is not yet written.
    void folderAdded();

private:
    QAction *appendEntry(const QString &value);
    QAction *entry(int k) const;

    QMenu &m_menu;
    ActionArray &m_items;
    QWidget &m_window;
    qint16 m_favCount = 0;
};

}  // namespace pictavo
