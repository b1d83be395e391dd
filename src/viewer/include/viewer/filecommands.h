// SPDX-License-Identifier: MIT
// What leaves the viewer: the view saved as a bitmap or copied, the picture's file handed to
// the editor.
#pragma once

#include <QObject>
#include <QString>

#include "files/filewriter.h"

class QWidget;

namespace pictavo {

class DrawingSurface;

class FileCommands : public QObject {
    Q_OBJECT
public:
    // Dialogs and messages open over the window; the view is what is saved and copied.
    FileCommands(QWidget &window, const DrawingSurface &view) : m_window(window), m_view(view) {}

    // Asks for a name and saves the view there as a bitmap.
    void conventAsBitmap();
    // Writes the view's image, whole or not at all; empty, or why it could not be written.
    QString saveViewAsBitmap(const QString &fileName);
    // The same for the name the user chose, telling the user when it could not be written.
    void saveViewAsBitmapOrSay(const QString &fileName);
    void copyView();
    // Opens the picture in the editor the options name.
    void editSource(const QString &picturePath);
    // What the bitmap is written through (tests put in one that fails).
    void setWriter(const FileWriter &writer) { m_writer = writer; }

private:
    QWidget &m_window;
    const DrawingSurface &m_view;
    FileWriter m_writer;
};

}  // namespace pictavo
