// SPDX-License-Identifier: MIT
#include "favourites/frmnewfav.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>

#include "common/folderscan.h"
#include "common/twips.h"
#include "common/windowplace.h"
#include "controls/drivelist.h"
#include "controls/folderlist.h"
#include "controls/namedcombobox.h"
#include "favourites/previewframe.h"

namespace pictavo {

namespace {
enum Command { OkButton = 0, CancelButton = 1, PreviewButton = 2 };

bool isEnter(const QEvent *event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

DirectoryWindow::DirectoryWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Directory Dialog"));
    const QRect designed = twipsRect(1515, 1455, 4125, 2730);
    setGeometry(designed);
    setFixedSize(designed.size());

    Drive1 = new DriveList(this);
    Drive1->setGeometry(twipsRect(30, 60, 2820, 315));
    Drive1->setAccessibleName(tr("Drive"));
    Dir1 = new FolderList(this);
    Dir1->setGeometry(twipsRect(30, 420, 2820, 2280));
    Dir1->setAccessibleName(tr("Folder"));
    // The lists start on the process's folder, before any handler listens.
    Drive1->setDrive(QDir::currentPath());
    Dir1->setPath(QDir::currentPath());

    Combo1 = new NamedComboBox(this);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // The pattern is used as typed: "*" must not become "*.ico".
    Combo1->setCompleter(nullptr);
    Combo1->addItems({QStringLiteral("*.ico"), QStringLiteral("*.bmp"), QStringLiteral("*.wmf")});
    Combo1->setEditText(QStringLiteral("*.ico"));
    Combo1->setGeometry(twipsRect(2925, 60, 1155, 315));
    Combo1->setAccessibleName(tr("File pattern"));
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);

    Label1[0] = new QLabel(tr("Files Count :"), this);
    Label1[0]->setGeometry(twipsRect(2925, 450, 1230, 225));
    Label1[1] = new QLabel(this);
    Label1[1]->setGeometry(twipsRect(2925, 735, 1230, 225));

    const std::array<QRect, 3> places = {twipsRect(2940, 1860, 1155, 360),
                                         twipsRect(2940, 2310, 1155, 360),
                                         twipsRect(2940, 1305, 1155, 360)};
    const std::array<QString, 3> captions = {tr("&OK"), tr("&Cancel"), tr("&Preview >>")};
    for (size_t i = 0; i < Command1.size(); ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setGeometry(places[i]);
        // No default button: Enter presses nothing.
        Command1[i]->setAutoDefault(false);
        Command1[i]->setDefault(false);
    }

    Frame1 = new PreviewFrame(this);
    Frame1->setGeometry(twipsRect(4155, 45, 3075, 2640));
}

void DirectoryWindow::keyPressEvent(QKeyEvent *event) {
    // Neither Enter nor Escape stands for OK or Cancel here.
    if (event->key() == Qt::Key_Escape || isEnter(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DirectoryWindow::eventFilter(QObject *watched, QEvent *event) {
    // A pattern is typed and takes effect when the focus leaves; Enter is dropped, so it
    // neither adds an item nor closes the dialog.
    if (isEnter(event)) return true;
    if (watched == Combo1 && event->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the drop-down or switching to another program is not leaving the box.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            emit patternLeft();
    }
    return QDialog::eventFilter(watched, event);
}

FrmNewFav::FrmNewFav(QObject *parent) : QObject(parent) {}

FrmNewFav::~FrmNewFav() {
    // At the program's end the toolkit takes its windows down itself.
    if (!QCoreApplication::closingDown()) delete m_window.data();
}

QDialog *FrmNewFav::window() const {
    return m_window.data();
}

DirectoryWindow &FrmNewFav::loaded() {
    if (m_window) return *m_window;
    m_window = new DirectoryWindow;
    DirectoryWindow &w = *m_window;
    connect(w.Dir1, &FolderList::pathChanged, this, [this] { FileRefresh(); });
    connect(w.Drive1, &DriveList::driveChanged, this, [this] { Drive1Change(); });
    connect(w.Combo1, &QComboBox::activated, this, [this](int index) {
        m_window->Combo1->setEditText(m_window->Combo1->itemText(index));
        FileRefresh();
    });
    connect(&w, &DirectoryWindow::patternLeft, this, [this] { FileRefresh(); });
    for (int i = 0; i < int(w.Command1.size()); ++i)
        connect(w.Command1[size_t(i)], &QPushButton::clicked, this,
                [this, i] { Command1Click(i); });
    Load();
    return w;
}

void FrmNewFav::Load() {
    DirectoryWindow &w = *m_window;
    CenterForm(w);
    setPreview(false);
    if (w.Dir1->setPath(m_dirPath)) w.Drive1->setDrive(m_dirPath);
}

void FrmNewFav::setDirPath(const QString &path) {
    m_dirPath = path;
    DirectoryWindow &w = loaded();
    // A path that is no folder would move the drive list to some other volume's root.
    if (!QFileInfo(path).isDir()) return;
    w.Drive1->setDrive(path);
    w.Dir1->setPath(path);
}

void FrmNewFav::setPreview(bool on) {
    DirectoryWindow &w = loaded();
    m_preview = on;
    w.setFixedWidth(twipsToPixels(on ? WideWidth : NarrowWidth));
    if (on) FileRefresh();
}

void FrmNewFav::Drive1Change() {
    // A drive that is not ready leaves the folder list where it was.
    m_window->Dir1->setPath(m_window->Drive1->currentFolder());
}

void FrmNewFav::setCount(const QString &caption) {
    QLabel &count = *m_window->Label1[1];
    count.setText(caption);
    count.setAccessibleName(m_window->Label1[0]->text() + u' ' + caption);
}

void FrmNewFav::FileRefresh() {
    DirectoryWindow &w = loaded();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    w.Frame1->clear();
    setCount(QString());
    const QString folder = w.Dir1->path();
    const FolderScan scan = scanFolder(folder, w.Combo1->currentText(), m_preview);
    setCount(QString::number(scan.count));
    if (m_preview) w.Frame1->setFiles(folder, scan.names);
}

void FrmNewFav::Command1Click(int index) {
    DirectoryWindow &w = *m_window;
    switch (index) {
        case OkButton:
            m_dirPath = w.Dir1->path();
            w.done(QDialog::Accepted);
            break;
        case CancelButton:
            m_dirPath.clear();
            w.done(QDialog::Rejected);
            break;
        case PreviewButton:
            setPreview(!m_preview);
            break;
        default:
            break;
    }
}

void FrmNewFav::showModal() {
    DirectoryWindow &w = loaded();
    // Kept above the window that opened it, and out of the task bar with it.
    if (QWidget *owner = QApplication::activeWindow(); owner && owner != &w) {
        w.winId();
        if (QWindow *handle = w.windowHandle(); handle && owner->windowHandle())
            handle->setTransientParent(owner->windowHandle());
    }
    w.exec();  // the window deletes itself as it closes
}

}  // namespace pictavo
