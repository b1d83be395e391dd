// SPDX-License-Identifier: MIT
// Window positions kept in the settings store, in twips of the window's client area.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace pictavo {

class CReg;

// A stored position in twips as whole pixels; nothing when it is no number or lies beyond
// any screen's reach.
std::optional<int> storedTwipsToPixels(const QString &text);

// The client area moved as little as needed for its title bar (titleBar pixels above it) to
// lie on one of the screens: at least a grip's width of it across, all of it down. A place
// saved on a monitor that is gone lands on the nearest one left.
QRect keepTitleBarOnScreens(const QRect &client, int titleBar, const QList<QRect> &screens);

// Moves the window's client area to the stored edges there are, kept on the screens there
// are now.
void placeClientArea(QWidget &window, std::optional<int> left, std::optional<int> top);

// Shows the window, or brings it back if the window manager minimised it: a tool window has
// no task-bar entry, so only this can.
void showRestored(QWidget &window);

bool SaveFormPos(CReg &store, const QString &section, QWidget &window);
void RestoreFormPos(CReg &store, const QString &section, QWidget &window);
void CenterForm(QWidget &window);

}  // namespace pictavo
