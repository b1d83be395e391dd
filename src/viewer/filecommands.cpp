// SPDX-License-Identifier: MIT
#include "filecommands.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>

#include "controls/drawingsurface.h"
#include "frmview.h"

namespace pictavo {

void FileCommands::MnuFileClick(int index) {
    switch (index) {
        case 4:
            conventAsBitmap();
            break;
        case 6:
            m_view.close();
            break;
        default:
            break;
    }
}

void FileCommands::conventAsBitmap() {
    QFileDialog dialog(&m_view, QStringLiteral("Convent"), QString(),
                       QStringLiteral("Bitmap File(*.Bmp)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString fileName = dialog.selectedFiles().constFirst();
    if (!fileName.isEmpty()) saveViewAsBitmapOrSay(fileName);
}

void FileCommands::saveViewAsBitmapOrSay(const QString &fileName) {
    if (!saveViewAsBitmap(fileName))
        QMessageBox::warning(
            &m_view, QStringLiteral("Convent"),
            QStringLiteral("The bitmap could not be written to\n%1").arg(fileName));
}

bool FileCommands::saveViewAsBitmap(const QString &fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!m_view.controls().Picture1->image().save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace pictavo
