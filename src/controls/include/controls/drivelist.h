// SPDX-License-Identifier: MIT
// The drive list: the mounted volumes a user would call drives, shown by their root folder.
// Like a drive's current folder on the platforms with drive letters, each volume remembers
// the last folder opened on it in this run, and choosing the drive returns there.
#pragma once

#include <QComboBox>
#include <functional>

namespace pictavo {

// The volumes' remembered folders are the process's, shared by every drive and folder list.
// The folder list records each folder it opens.
void rememberDriveFolder(const QString &folder);
// The last folder opened on the volume with this root in this run; the root before any.
QString driveFolder(const QString &root);

class DriveList : public QComboBox {
    Q_OBJECT
public:
    // The roots of the volumes to list; the mounted volumes by default (tests pass their own).
    using VolumeLister = std::function<QStringList()>;

    explicit DriveList(QWidget *parent = nullptr, VolumeLister volumes = {});

    // The root of the volume holding the path ("/" for most paths).
    static QString driveOf(const QString &path);
    QString drive() const { return currentData().toString(); }
    // The chosen drive's current folder: where a folder list set to this drive opens.
    QString currentFolder() const { return driveFolder(drive()); }
    // Selects the drive holding the path; runs the change handler when the drive changes.
    void setDrive(const QString &path);
    // Lists the volumes anew, keeping the chosen drive; raises nothing.
    void refresh();

    void showPopup() override;

signals:
    // The user chose a drive, or code set another one.
    void driveChanged(const QString &root);

private:
    void watchMounts();

    VolumeLister m_volumes;
};

}  // namespace pictavo
