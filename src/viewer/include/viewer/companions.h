// SPDX-License-Identifier: MIT
// The viewer's companion windows (actual size, browser, organizer): whether each is open, as
// its menu tick (and the actual-size button) shows, and hiding them while the viewer is
// minimised. The windows belong to the program, which shows and hides them on request.
#pragma once

#include <QObject>

class QAction;

namespace pictavo {

// The companions that close themselves, whose menu tick then goes.
enum class Companion { Browser, Organizer };

class CompanionWindows : public QObject {
    Q_OBJECT
public:
    struct Ticks {
        QAction &actualSize;        // View > Actual Size Window
        QAction &actualSizeButton;  // the toolbar's button
        QAction &browser;           // View > Multi Icon Browser
        QAction &organizer;         // Favourit > Show Fav. Folders
    };
    explicit CompanionWindows(const Ticks &ticks);

    // The actual-size toggle: the window's visibility, the menu tick and the button agree.
    void Toolbar2ButtonClick();
    // At start-up the actual-size window opens unless the options turned it off.
    void showActualAtStartUp();
    // So does the organizer, its menu item ticked.
    void showOrganizerAtStartUp();
    // A checkable item flips its own tick before this runs; the window follows the tick.
    void browserTicked();
    void organizerTicked();
    // The user closed the window: its menu item loses its tick.
    void windowClosed(Companion which);
    // The viewer was minimised or restored.
    void viewerStateChanged(Qt::WindowStates state);

    bool actualSizeOpen() const { return m_actualSizeOpen; }

signals:
    void actualSizeRequested(bool visible);
    void browserRequested(bool visible);
    void organizerRequested(bool visible);

private:
    Ticks m_ticks;
    bool m_actualSizeOpen = false;
};

}  // namespace pictavo
