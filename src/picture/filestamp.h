// SPDX-License-Identifier: MIT
// What tells one version of a file or folder from another without reading it: a file's size
// and times; a folder's times, which any entry added, removed or renamed moves. Empty (never
// to be reused) when the path is not of the kind asked for, or changed so recently that
// another change within the file system's clock tick could leave the times as they are.
#pragma once

#include <QByteArray>
#include <QString>

namespace pictavo {

QByteArray fileStamp(const QString &path);
QByteArray folderStamp(const QString &path);

}  // namespace pictavo
