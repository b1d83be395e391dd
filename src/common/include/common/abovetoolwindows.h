// SPDX-License-Identifier: MIT
// Dialogs and message boxes a window opens, kept above the top-most tool windows (the
// organizer, the browser, the actual-size window), which would otherwise cover them.
#pragma once

#include <QMessageBox>

class QWidget;

namespace pictavo {

void keepAboveToolWindows(QWidget &dialog);

// A modal message box with an OK button, above the tool windows.
void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                 const QString &text);

}  // namespace pictavo
