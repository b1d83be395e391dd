// SPDX-License-Identifier: MIT
#include "viewer/companions.h"

#include <QAction>

#include "settings/conversions.h"
#include "settings/creg.h"
#include "settings/schema.h"

namespace pictavo {

CompanionWindows::CompanionWindows(const Ticks &ticks) : m_ticks(ticks) {}

void CompanionWindows::Toolbar2ButtonClick() {
    m_actualSizeOpen = !m_actualSizeOpen;
    m_ticks.actualSize.setChecked(m_actualSizeOpen);
    // The button flipped itself when clicked; the menu path needs it set here.
    m_ticks.actualSizeButton.setChecked(m_actualSizeOpen);
    emit actualSizeRequested(m_actualSizeOpen);
}

void CompanionWindows::showActualAtStartUp() {
    Reg().setSection(schema::StartupAsRead);
    // A missing or unreadable value counts as on. The toggle ticks the menu and presses the
    // button along with showing the window.
    if (toTruth(Reg().GetKey(schema::ShowActual)).value_or(true) && !m_actualSizeOpen)
        Toolbar2ButtonClick();
}

void CompanionWindows::showOrganizerAtStartUp() {
    Reg().setSection(schema::StartupAsRead);
    // A missing or unreadable value counts as on.
    if (!toTruth(Reg().GetKey(schema::ShowFavorite)).value_or(true)) return;
    m_ticks.organizer.setChecked(true);
    emit organizerRequested(true);
}

void CompanionWindows::browserTicked() {
    emit browserRequested(m_ticks.browser.isChecked());
}

void CompanionWindows::organizerTicked() {
    emit organizerRequested(m_ticks.organizer.isChecked());
}

void CompanionWindows::windowClosed(Companion which) {
    (which == Companion::Browser ? m_ticks.browser : m_ticks.organizer).setChecked(false);
}

void CompanionWindows::viewerStateChanged(Qt::WindowStates state) {
    if (state & Qt::WindowMinimized) {
        emit actualSizeRequested(false);
        emit browserRequested(false);
        emit organizerRequested(false);
    } else if (!(state & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        if (m_actualSizeOpen) emit actualSizeRequested(true);
        if (m_ticks.browser.isChecked()) emit browserRequested(true);
        if (m_ticks.organizer.isChecked()) emit organizerRequested(true);
    }
}

}  // namespace pictavo
