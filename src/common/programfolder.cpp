// SPDX-License-Identifier: MIT
#include "common/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pictavo {

QString programFolderFor(const QString &binDir) {
    // The relative path keeps an installation relocatable (a package, a custom prefix).
    const QString samples =
        QDir::cleanPath(binDir + u'/' + QStringLiteral(PICTAVO_SAMPLES_FROM_BIN));
    return QFileInfo(samples).isDir() ? samples : binDir;
}

QString programFolder() {
    return programFolderFor(QCoreApplication::applicationDirPath());
}

}  // namespace pictavo
