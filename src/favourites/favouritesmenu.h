// SPDX-License-Identifier: MIT
// The viewer's "&Favourit" menu: favourite folders as entries after the fixed items, kept in
// the settings store as Fav0, Fav1, ... ("<->" for a separator line).
#pragma once

#include <QString>

class QAction;

namespace pictavo {

class FrmView;

class FavouritesMenu {
public:
    explicit FavouritesMenu(FrmView &view);

    void RestoreFav();
    // False when the store could not be written.
    bool SaveAllFav();
    void MnuFavClick(int index);

    // A folder entry's caption: the folder's last name, first letter capital.
    static QString captionFor(const QString &path);

private:
    QAction *appendEntry(const QString &value);
    void addCurrentFolder();
    void openEntry(int index);

    FrmView &m_view;
};

}  // namespace pictavo
