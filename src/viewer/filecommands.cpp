// SPDX-License-Identifier: MIT
#include "viewer/filecommands.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include "common/abovetoolwindows.h"
#include "controls/drawingsurface.h"
#include "settings/creg.h"
#include "settings/schema.h"

namespace pictavo {

void FileCommands::conventAsBitmap() {
    QFileDialog dialog(&m_window, tr("Convent"), QString(), tr("Bitmap File(*.Bmp)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    keepAboveToolWindows(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString fileName = dialog.selectedFiles().constFirst();
    if (!fileName.isEmpty()) saveViewAsBitmapOrSay(fileName);
}

void FileCommands::saveViewAsBitmapOrSay(const QString &fileName) {
    const QString error = saveViewAsBitmap(fileName);
    if (!error.isEmpty())
        showMessage(&m_window, QMessageBox::Warning, tr("Convent"),
                    tr("The bitmap could not be written to\n%1\n\n%2")
                        .arg(QDir::toNativeSeparators(fileName), error));
}

QString FileCommands::saveViewAsBitmap(const QString &fileName) {
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    if (!m_view.image().save(&buffer, "BMP")) return tr("The view cannot be made a bitmap.");
    return m_writer.write(fileName, bitmap);
}

void FileCommands::copyView() {
    QGuiApplication::clipboard()->setImage(m_view.image());
}

void FileCommands::editSource(const QString &picturePath) {
    CReg &reg = Reg();
    reg.setSection(schema::StartUp);
    const QString editor = reg.GetKey(schema::Editor);
    if (editor.isEmpty()) return;
    const QFileInfo program(editor);
    if (!program.isFile()) {
        showMessage(&m_window, QMessageBox::Critical, tr("File Not Found"),
                    tr("Cannot find this file. \nPlease reset the "
                       "editor's command line."));
        return;
    }
    // No shell: the picture's path reaches the editor whole, whatever blanks or shell
    // characters it holds. With no picture shown yet the editor gets no argument. The
    // absolute path keeps a bare name from being looked up along PATH instead of the file
    // just found.
    const QStringList arguments = picturePath.isEmpty() ? QStringList() : QStringList{picturePath};
    if (!QProcess::startDetached(program.absoluteFilePath(), arguments)) {
        showMessage(&m_window, QMessageBox::Warning, tr("Edit Source"),
                    tr("Cannot start the editor:\n%1\nPlease check the "
                       "editor's command line in the options.")
                        .arg(editor));
    }
}

}  // namespace pictavo
