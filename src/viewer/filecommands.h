// SPDX-License-Identifier: MIT
// The viewer's File menu commands: saving the view as a bitmap, and leaving.
#pragma once

#include <QString>

namespace pictavo {

class FrmView;

class FileCommands {
public:
    explicit FileCommands(FrmView &view) : m_view(view) {}

    void MnuFileClick(int index);
    // Writes the view's image, whole or not at all; false when it could not be written.
    bool saveViewAsBitmap(const QString &fileName);
    // The same for the name the user chose, telling the user when it could not be written.
    void saveViewAsBitmapOrSay(const QString &fileName);

private:
    void conventAsBitmap();

    FrmView &m_view;
};

}  // namespace pictavo
