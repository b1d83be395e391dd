// SPDX-License-Identifier: MIT
#include "drivelist.h"

#include <QStorageInfo>

namespace pictavo {

namespace {
bool isUserVolume(const QStorageInfo &volume) {
    if (!volume.isValid() || !volume.isReady()) return false;
    const QByteArray type = volume.fileSystemType();
    static const QList<QByteArray> pseudo = {
        "proc",       "sysfs",   "devtmpfs", "devpts",  "cgroup",    "cgroup2",
        "securityfs", "debugfs", "tracefs",  "mqueue",  "hugetlbfs", "pstore",
        "bpf",        "overlay", "autofs",   "fusectl", "configfs",  "binfmt_misc",
        "nsfs",       "tmpfs",   "squashfs", "ramfs"};
    if (volume.isRoot()) return true;
    return !pseudo.contains(type);
}
}  // namespace

DriveList::DriveList(QWidget *parent) : QComboBox(parent) {
    refresh();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) emit driveChanged(itemData(index).toString());
    });
}

QString DriveList::driveOf(const QString &path) {
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

void DriveList::refresh() {
    const QSignalBlocker blocker(this);
    const QString current = drive();
    clear();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (isUserVolume(volume) && findData(volume.rootPath()) < 0)
            addItem(volume.isRoot() ? QStringLiteral("/") : volume.rootPath(), volume.rootPath());
    if (findData(QStringLiteral("/")) < 0) insertItem(0, QStringLiteral("/"), QStringLiteral("/"));
    setCurrentIndex(std::max(0, findData(current)));
}

void DriveList::setDrive(const QString &path) {
    const QString root = driveOf(path);
    int index = findData(root);
    if (index < 0) {
        addItem(root, root);
        index = count() - 1;
    }
    setCurrentIndex(index);  // emits only when it changes
}

}  // namespace pictavo
