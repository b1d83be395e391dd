// SPDX-License-Identifier: MIT
#include "controls/drivelist.h"

#include "controls/accessibility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSocketNotifier>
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

QStringList mountedUserVolumes() {
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (isUserVolume(volume)) roots.append(volume.rootPath());
    return roots;
}

QHash<QString, QString> &driveFolders() {
    static QHash<QString, QString> folders;
    return folders;
}

}  // namespace

void rememberDriveFolder(const QString &folder) {
    const QString clean = QDir::cleanPath(folder);
    driveFolders().insert(DriveList::driveOf(clean), clean);
}

QString driveFolder(const QString &root) {
    const QString folder = driveFolders().value(root);
    // The folder may have gone since; the volume's root is still a place to open.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : root;
}

DriveList::DriveList(QWidget *parent, VolumeLister volumes)
    : QComboBox(parent), m_volumes(volumes ? std::move(volumes) : mountedUserVolumes) {
    installControlAccessibility();
    setAccessibleName(tr("Drives"));
    refresh();
    watchMounts();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) emit driveChanged(itemData(index).toString());
    });
}

// The kernel marks the mount table with an exceptional condition whenever a volume is
// mounted or unmounted, which a socket notifier of the exception kind reports.
void DriveList::watchMounts() {
    auto *table = new QFile(QStringLiteral("/proc/self/mounts"), this);
    if (!table->open(QIODevice::ReadOnly)) return;
    auto *notifier = new QSocketNotifier(table->handle(), QSocketNotifier::Exception, table);
    connect(notifier, &QSocketNotifier::activated, this, [this, table] {
        // Reading the table to its end acknowledges the change.
        table->seek(0);
        table->readAll();
        refresh();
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
    for (const QString &root : m_volumes())
        if (findData(root) < 0) addItem(root, root);
    if (findData(QStringLiteral("/")) < 0) insertItem(0, QStringLiteral("/"), QStringLiteral("/"));
    // A volume reached through a path keeps its place while it is chosen.
    if (!current.isEmpty() && findData(current) < 0) addItem(current, current);
    setCurrentIndex(std::max(0, findData(current)));
}

void DriveList::showPopup() {
    refresh();
    QComboBox::showPopup();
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
