// SPDX-License-Identifier: MIT
#include "viewer/navigation.h"

#include <QAction>
#include <QFileInfo>
#include <QScopeGuard>

#include "common/paths.h"
#include "common/programfolder.h"
#include "controls/drivelist.h"
#include "controls/filelist.h"
#include "controls/folderlist.h"

namespace pictavo {

namespace {
// The view types in the order a picture looks for one that lists it: all pictures last,
// so the user keeps the narrow list the picture belongs to.
constexpr ViewTypeItem ViewTypeOrder[] = {ViewTypeItem::Icons, ViewTypeItem::Bitmaps,
                                          ViewTypeItem::Metafiles, ViewTypeItem::All};
}  // namespace

ViewNavigation::ViewNavigation(DriveList &drive, FolderList &folders, FileList &files,
                               const ActionArray &viewTypes)
    : m_drive(drive), m_folders(folders), m_files(files), m_viewTypes(viewTypes) {
    connect(&m_drive, &DriveList::driveChanged, this, &ViewNavigation::Drive1Change);
    connect(&m_folders, &FolderList::pathChanged, this, &ViewNavigation::Dir1Change);
    connect(&m_files, &FileList::clicked, this, &ViewNavigation::File1Click);
    auto &types = m_patterns;
    types[int(ViewTypeItem::Icons)] = QStringLiteral("*.Ico;*.Cur");
    types[int(ViewTypeItem::Bitmaps)] = QStringLiteral("*.Bmp;*.Dib");
    types[int(ViewTypeItem::Metafiles)] = QStringLiteral("*.Emf;*.Wmf");
    types[int(ViewTypeItem::All)] = types[int(ViewTypeItem::Icons)] + u';' +
                                    types[int(ViewTypeItem::Bitmaps)] + u';' +
                                    types[int(ViewTypeItem::Metafiles)];
}

void ViewNavigation::Drive1Change() {
    if (!m_folders.setPath(m_drive.currentFolder())) m_folders.setPath(m_files.path());
}

void ViewNavigation::Dir1Change() {
    m_files.setPath(m_folders.path());
    showPosition();
}

void ViewNavigation::File1Click() {
    ShowImage(m_files.listIndex());
    const QString name = TitleCaseName(m_files.selectedName());
    if (m_refusal.isEmpty())
        emit fileChosen(name);
    else
        emit fileRefused(name, m_refusal);
    showPosition();
}

void ViewNavigation::showPosition() {
    const int count = m_countedPattern ? countMatchingFiles(m_files.path(), *m_countedPattern)
                                       : m_files.listCount();
    emit positionChanged(QString::number(m_files.listIndex() + 1) + u'/' + QString::number(count));
}

void ViewNavigation::ShowImage(int index) {
    const QString name = m_files.entry(index);
    const QString path = name.isEmpty() ? QString() : JoinPath(m_files.path(), name);
    m_iconPath = path;
    const Picture::Loaded loaded = Picture::fromFile(path);
    m_refusal = loaded.ok() || loaded.error == LoadError::None ? QString() : describe(loaded.error);
    if (loaded.ok()) emit pictureLoaded(loaded.picture);
}

void ViewNavigation::setIconPath(const QString &path) {
    m_iconPath = path;
    if (!m_folders.setPath(path)) return;
    m_files.setPath(m_folders.path());
    if (m_files.listCount() > 0) m_files.setListIndex(0);
}

void ViewNavigation::openNamedFile(const QString &folder, const QString &name) {
    m_iconPath = JoinPath(folder, name);
    if (!m_folders.setPath(folder)) return;
    m_files.setPath(m_folders.path());
    m_files.setListIndex(m_files.indexOf(name));
}

bool ViewNavigation::openPath(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    // The drive list follows as when a stored folder is restored.
    m_drive.setDrive(folder);
    if (info.isDir()) {
        setIconPath(folder);
        return true;
    }
    const QString name = info.fileName();
    // Decided from the name: the folder is listed once, under the view type chosen.
    for (ViewTypeItem type : ViewTypeOrder) {
        if (!info.isFile() || !listsName(pattern(type), name)) continue;
        if (!listsName(m_files.pattern(), name)) {
            // Emptied first, so the view type chosen lists no folder but the picture's.
            m_files.setPath(QString());
            MnuFile1Click(int(type));
        }
        openNamedFile(folder, name);
        return true;
    }
    // No view type lists it (another extension): its folder opens and the picture shows,
    // as the browser hands a picture over.
    setIconPath(folder);
    m_iconPath = info.absoluteFilePath();
    if (const Picture::Loaded loaded = Picture::fromFile(m_iconPath); loaded.ok()) {
        emit pictureLoaded(loaded.picture);
        emit fileChosen(TitleCaseName(name));
    } else {
        emit fileRefused(TitleCaseName(name), describe(loaded.error));
    }
    return true;
}

void ViewNavigation::openFolder(const QString &folder) {
    m_files.setPath(folder);
    m_folders.setPath(folder);
    m_drive.setDrive(folder);
}

void ViewNavigation::openStoredFolder(const QString &folder, ViewTypeItem type) {
    // The list moves to the view type's pattern on the folder it shows now (the program's,
    // small), so the stored one, perhaps of 100,000 files, is filtered and sorted once.
    m_countedPattern = m_files.pattern();
    const auto countListed = qScopeGuard([this] { m_countedPattern.reset(); });
    m_files.setPattern(pattern(type));
    m_drive.setDrive(folder);
    if (m_folders.setPath(folder)) m_files.setPath(m_folders.path());
}

void ViewNavigation::openProgramFolder() {
    const QString folder = programFolder();
    m_drive.setDrive(folder);
    m_folders.setPath(folder);
    m_files.setPath(m_folders.path());
}

QString ViewNavigation::folder() const {
    return m_files.path();
}

QString ViewNavigation::selectedName() const {
    return m_files.selectedName();
}

void ViewNavigation::MnuFile1Click(int index) {
    const std::optional<ViewTypeItem> chosen = viewTypeAt(index);
    if (!chosen || !m_viewTypes.contains(index)) return;
    m_viewTypes[m_showType]->setChecked(false);
    m_viewTypes[*chosen]->setChecked(true);
    m_files.setPattern(pattern(*chosen));
    m_showType = *chosen;
}

void ViewNavigation::applyShowType() {
    m_viewTypes[ViewTypeItem::All]->setChecked(false);
    m_viewTypes[m_showType]->setChecked(true);
    m_files.setPattern(pattern(m_showType));
}

void ViewNavigation::step(int step) {
    const int current = m_files.listIndex();
    const int count = m_files.listCount();
    int wanted = current + step;
    if (step < 0 && current == 0) wanted = count - 1;
    if (step > 0 && current + 1 == count) wanted = 0;
    // An index outside the list is refused and the selection stays. Selecting another file
    // runs the list's click handler, which shows it; the same file is shown again here.
    const int before = m_files.listIndex();
    if (wanted >= 0 && wanted < count) m_files.setListIndex(wanted);
    if (m_files.listIndex() == before) ShowImage(before);
}

void ViewNavigation::showNext() {
    const int count = m_files.listCount();
    if (count == 0) return;
    const int next = m_files.listIndex() + 1 == count ? 0 : m_files.listIndex() + 1;
    // Selecting runs the list's click handler, but not when the entry is already selected
    // (a list of one file); then the picture and the panels are set here.
    const int before = m_files.listIndex();
    m_files.setListIndex(next);
    if (m_files.listIndex() == before) File1Click();
}

}  // namespace pictavo
