// SPDX-License-Identifier: MIT
// The program's own folder: where it starts on a first run and where its sample pictures lie.
#pragma once

#include <QString>

namespace pictavo {

// For a program in binDir: the installed samples folder when it exists beside the
// installation (a system folder such as /usr/bin holds no pictures), else binDir itself,
// which is where a build puts the samples.
QString programFolderFor(const QString &binDir);
QString programFolder();

}  // namespace pictavo
