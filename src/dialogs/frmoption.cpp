// SPDX-License-Identifier: MIT
#include "dialogs/frmoption.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>

#include "common/abovetoolwindows.h"
#include "common/twips.h"
#include "common/widgetvalues.h"
#include "settings/conversions.h"
#include "settings/creg.h"
#include "settings/schema.h"

namespace pictavo {

bool isProgramFile(const QFileInfo &file) {
    if (file.isDir()) return true;
    // An editor built for Windows runs through a compatibility layer without the execute right.
    return file.isFile() &&
           (file.isExecutable() || file.suffix().compare(u"exe", Qt::CaseInsensitive) == 0);
}

namespace {

class ProgramFilesOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files) return true;
        return isProgramFile(files->fileInfo(files->index(row, 0, parent)));
    }
};

// The start-up keys and their boxes, in the order they are stored.
const std::array<const QString *, 2> CheckKeys = {&schema::ShowActual, &schema::ShowFavorite};

}  // namespace

FrmOption::FrmOption() : FixedDialog(QRect(1440, 1395, 4620, 1875), Qt::WindowStaysOnTopHint) {
    setWindowTitle(tr("General Options"));
    // Each opening starts afresh from the store.
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel(tr("Icon Editor Command : "), this);
    Label1->setGeometry(twipsRect(105, 90, 1710, 210));
    Text1 = new QLineEdit(this);
    Text1->setGeometry(twipsRect(105, 345, 2865, 285));
    Text1->setAccessibleName(tr("Icon Editor Command"));
    Label1->setBuddy(Text1);
    Cmd1 = new QPushButton(QStringLiteral("..."), this);
    Cmd1->setGeometry(twipsRect(2985, 345, 330, 285));
    Cmd1->setAccessibleName(tr("Browse"));
    Cmd1->setAutoDefault(false);
    connect(Cmd1, &QPushButton::clicked, this, &FrmOption::Browse);

    Frame1 = new QGroupBox(tr("Auto Startup Window"), this);
    Frame1->setGeometry(twipsRect(90, 780, 3225, 1005));
    Check1[0] = new QCheckBox(tr("Actual Size Window."), Frame1);
    Check1[0]->setGeometry(twipsRect(150, 315, 2460, 240));
    Check1[1] = new QCheckBox(tr("Favorite Folder Window."), Frame1);
    Check1[1]->setGeometry(twipsRect(150, 615, 2460, 240));
    for (QCheckBox *box : Check1) {
        // A stored grey state shows grey; a click ticks or clears the box as always.
        connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    }

    Cmd2[0] = new QPushButton(tr("&OK"), this);
    Cmd2[0]->setGeometry(twipsRect(3450, 870, 1050, 390));
    Cmd2[0]->setDefault(true);
    Cmd2[1] = new QPushButton(tr("&Cancel"), this);
    Cmd2[1]->setGeometry(twipsRect(3465, 1350, 1050, 390));
    Cmd2[1]->setAutoDefault(false);
    for (int i = 0; i < 2; ++i)
        connect(Cmd2[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd2Click(i); });

    GetRegs();
}

void FrmOption::GetRegs() {
    Reg().setSection(schema::StartUp);
    for (size_t i = 0; i < Check1.size(); ++i) {
        // A number that is no state of a box leaves it clear, as it was made.
        const std::optional<qint16> stored = toInt16(Reg().GetKey(*CheckKeys[i]));
        if (const auto state = stored ? checkStateFor(*stored) : std::nullopt)
            Check1[i]->setCheckState(*state);
    }
    Text1->setText(Reg().GetKey(schema::Editor));
}

void FrmOption::SaveRegs() {
    Reg().setSection(schema::StartUp);
    for (size_t i = 0; i < Check1.size(); ++i)
        Reg().SaveKey(*CheckKeys[i], storedValue(*Check1[i]));
    Reg().SaveKey(schema::Editor, Text1->text());
}

void FrmOption::Browse() {
    QFileDialog dialog(this, tr("Browse"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    keepAboveToolWindows(dialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("Program Files (*)"));
    dialog.setProxyModel(new ProgramFilesOnly(&dialog));
    if (const QFileInfo current(Text1->text()); !Text1->text().isEmpty() && current.isFile())
        dialog.selectFile(current.absoluteFilePath());
    if (dialog.exec() != QDialog::Accepted) return;
    const QString chosen = dialog.selectedFiles().value(0);
    if (!chosen.isEmpty()) Text1->setText(chosen);
}

void FrmOption::Cmd2Click(int index) {
    if (index == 0) SaveRegs();
    close();
}

}  // namespace pictavo
