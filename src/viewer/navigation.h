// SPDX-License-Identifier: MIT
// The viewer's drive, folder and file lists and its view types: which file is shown.
#pragma once

#include <QString>

namespace pictavo {

class FrmView;

class ViewNavigation {
public:
    explicit ViewNavigation(FrmView &view) : m_view(view) {}

    void Drive1Change();
    void Dir1Change();
    void File1Click();
    void ShowImage(int index);
    void setIconPath(const QString &path);
    void MnuFile1Click(int index);
    // The program's own folder, where it starts and where its sample pictures lie.
    void openProgramFolder();

private:
    void showPosition();

    FrmView &m_view;
};

}  // namespace pictavo
