// SPDX-License-Identifier: MIT
#include "viewer/favouritesmenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "common/abovetoolwindows.h"
#include "common/paths.h"
#include "settings/creg.h"
#include "settings/numberedlist.h"
#include "settings/schema.h"

namespace pictavo {

namespace {
constexpr int FirstEntry = int(FavItem::FirstFolder);
}

FavouritesMenu::FavouritesMenu(QMenu &menu, ActionArray &items, QWidget &window)
    : m_menu(menu), m_items(items), m_window(window) {
    // A separator entry is the user's own: it shows at the end or beside another one too.
    m_menu.setSeparatorsCollapsible(false);
}

QAction *FavouritesMenu::entry(int k) const {
    return m_items[FirstEntry + k];
}

QAction *FavouritesMenu::appendEntry(const QString &value) {
    const int index = FirstEntry + m_favCount;
    QAction *entry = value == schema::FavSeparator ? m_menu.addSeparator()
                                                   : m_menu.addAction(folderCaption(value));
    if (!entry->isSeparator()) {
        entry->setData(value);
        connect(entry, &QAction::triggered, this, [this, index] { openEntry(index); });
    }
    m_items.insert(index, entry);
    ++m_favCount;
    return entry;
}

void FavouritesMenu::RestoreFav() {
    for (int k = 0; k < m_favCount; ++k) delete m_items.take(FirstEntry + k);
    m_favCount = 0;
    for (const QString &value : readNumberedList(Reg(), schema::Favourit, schema::FavPrefix))
        appendEntry(value);
}

bool FavouritesMenu::SaveAllFav() {
    QStringList values;
    for (int k = 0; k < m_favCount; ++k)
        values.append(entry(k)->isSeparator() ? schema::FavSeparator : entry(k)->data().toString());
    return writeNumberedList(Reg(), schema::Favourit, schema::FavPrefix, values);
}

void FavouritesMenu::addFolder(const QString &path) {
    for (int k = 0; k < m_favCount; ++k)
        if (entry(k)->data().toString() == path) return;
    appendEntry(path);
    emit folderAdded();
}

void FavouritesMenu::openEntry(int index) {
    const QAction *chosen = m_items.value(index);
    if (index < FirstEntry || !chosen || chosen->isSeparator()) return;
    const QString folder = chosen->data().toString();
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isExecutable()) {
        showMessage(&m_window, QMessageBox::Warning, tr("Error"), tr("Directory not found"));
        return;
    }
    emit folderChosen(folder);
}

}  // namespace pictavo
