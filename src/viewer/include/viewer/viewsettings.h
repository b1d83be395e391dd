// SPDX-License-Identifier: MIT
// What the viewer remembers between runs: restored when it loads, saved when it closes. Each
// collaborator keeps its own state; this reads it out and puts it back.
#pragma once

class QWidget;

namespace pictavo {

class FavouritesMenu;
class PenControl;
class ShownPicture;
class SlideShowControl;
class ViewNavigation;
class ZoomControl;

class ViewSettings {
public:
    struct Parts {
        QWidget &window;  // its position
        ShownPicture &shown;
        ViewNavigation &navigation;
        ZoomControl &zoom;
        PenControl &pen;
        SlideShowControl &slideShow;
        FavouritesMenu &favourites;
    };
    explicit ViewSettings(const Parts &parts) : m_parts(parts) {}

    void GetAll();
    // False when the store could not be written; the keys before the failure are kept.
    bool SaveAll();

private:
    void restorePosition();

    Parts m_parts;
};

}  // namespace pictavo
