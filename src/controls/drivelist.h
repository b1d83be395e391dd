// SPDX-License-Identifier: MIT
// The drive list: the mounted volumes a user would call drives, shown by their root folder.
#pragma once

#include <QComboBox>

namespace pictavo {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    // The root of the volume holding the path ("/" for most paths).
    static QString driveOf(const QString &path);
    QString drive() const { return currentData().toString(); }
    // Selects the drive holding the path; runs the change handler when the drive changes.
    void setDrive(const QString &path);
    void refresh();

signals:
    // The user chose a drive, or code set another one.
    void driveChanged(const QString &root);
};

}  // namespace pictavo
