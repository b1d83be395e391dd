// SPDX-License-Identifier: MIT
// The viewer's drive, folder and file lists and its view types: which file is shown.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "picture/picture.h"
#include "viewer/viewcontrols.h"

namespace pictavo {

class ViewNavigation : public QObject {
    Q_OBJECT
public:
    ViewNavigation(DriveList &drive, FolderList &folders, FileList &files,
                   const ActionArray &viewTypes);

    void Drive1Change();
    void Dir1Change();
    void File1Click();
    void ShowImage(int index);
    // The path of the picture shown last, or of the one the settings named.
    QString IconPath() const { return m_iconPath; }
    // Opens the picture's folder and selects its first file.
    void setIconPath(const QString &path);
    // Opens a folder and shows the named file of it alone: no other file is decoded.
    void openNamedFile(const QString &folder, const QString &name);
    // Opens a picture (under the first view type that lists it) or a folder, as named on the
    // command line. False when nothing is there.
    bool openPath(const QString &path);
    // Remembers the path without opening anything.
    void rememberIconPath(const QString &path) { m_iconPath = path; }
    // Opens a folder in the three lists (a favourite, a stored folder).
    void openFolder(const QString &folder);
    // Opens the folder the settings name, the drive first, listed once under the view type's
    // pattern. The position panel shows the count of the files the list's pattern until then
    // names there, as though the folder had been listed under that pattern first.
    void openStoredFolder(const QString &folder, ViewTypeItem type);
    // The program's own folder, where it starts and where its sample pictures lie.
    void openProgramFolder();
    QString folder() const;
    QString selectedName() const;

    void MnuFile1Click(int index);
    ViewTypeItem showType() const { return m_showType; }
    void setShowType(ViewTypeItem type) { m_showType = type; }
    // Ticks the stored view type and filters the file list by it.
    void applyShowType();
    // The file patterns a view type lists ("*.Ico;*.Cur").
    QString pattern(ViewTypeItem type) const { return m_patterns[size_t(type)]; }

    // Previous and next step round the file list as a ring.
    void step(int step);
    // The slide show's step: the next file, round to the first after the last.
    void showNext();

signals:
    void pictureLoaded(const Picture &picture);
    // The name of the file chosen, title-cased, for the caption and the first panel.
    void fileChosen(const QString &name);
    // A chosen file was refused: its name and the reason.
    void fileRefused(const QString &name, const QString &reason);
    // "3/12": the selection's position in the list.
    void positionChanged(const QString &text);

private:
    void showPosition();
    void showSelected();

    DriveList &m_drive;
    FolderList &m_folders;
    FileList &m_files;
    const ActionArray &m_viewTypes;
    std::array<QString, 5> m_patterns;
    QString m_iconPath;
    ViewTypeItem m_showType = ViewTypeItem::All;
    QString m_refusal;  // why the last file asked for was refused, or nothing
    // While set, the position panel counts the folder's files under this pattern, not the list.
    std::optional<QString> m_countedPattern;
};

}  // namespace pictavo
