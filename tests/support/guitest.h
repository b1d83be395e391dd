// SPDX-License-Identifier: MIT
// Helpers for tests that drive real windows: folders of fixture pictures and answering the
// modal dialog a command opens.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace pictavo::testsupport {

// A solid square icon of the given colour and side (32-bit, opaque).
QByteArray solidIcon(QColor colour, int side = 32);
// A solid 24-bit bitmap.
QByteArray solidBitmap(QColor colour, int width, int height);

// The controls inside the window that a screen reader finds no name for, by class name; a
// control hidden in the window is not read.
QStringList unnamedControls(QWidget &window);
// The buttons of the window's accessible tree, as a screen reader walks it, that have no name
// or no size, by role and name.
QStringList unnamedOrEmptyButtons(QWidget &window);
// Presses Tab in the active window until the target has the focus; false when it never gets it.
bool tabReaches(QWidget &target);

// Runs the handler on the next modal dialog once it is shown (the handler closes it).
void whenModalShown(std::function<void(QWidget &dialog)> handler);

// Types the path into a file dialog's name box and accepts, as a user does. (The dialog's
// selectFile leaves the box as it is once the box has the focus, which a fast machine gives
// it before the handler runs.)
void chooseFile(QFileDialog &dialog, const QString &path);

// Handles every event posted so far, deletions put off included: whatever a key or click set
// going has then happened, so "nothing happened" can be checked at once.
void handlePostedEvents();

}  // namespace pictavo::testsupport
