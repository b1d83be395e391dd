// SPDX-License-Identifier: MIT
// What of Qt a conversion needs. A thumbnailer starts once per file, and start-up is most of
// its time: Qt's fonts (a QGuiApplication, its platform plugin, fontconfig) and its
// image-format plugins are started only for the files that use them.
#pragma once

#include <QByteArray>
#include <QStringList>

#include "picture/formats.h"

namespace pictavo::convert {

// Qt loads every image-format plugin it finds (JPEG, GIF, ...) on the first image read or
// write. PNG and BMP are built in; a JPEG may hide in any DIB, and an EMF may embed images
// of any kind: only a file other than an EMF that holds no JPEG start marker goes without.
bool needsImagePlugins(const QByteArray &bytes);

// Text needs Qt's fonts: a WMF's or an EMF's text records, and an EMF's EMF+ comments, whose
// font objects are made as they are read. A file that cannot be read needs none.
bool needsFonts(const QByteArray &bytes);

// Where the system's font setup (/etc/fonts) is out of reach, as in the sandbox file managers
// run thumbnailers in, points fontconfig at the one installed with the program (the system's
// fonts and font cache, the rules Debian enables by default): without it fontconfig scans every
// font and reports each folder it cannot cache. A setup named in FONTCONFIG_FILE is kept.
void useOwnFontSetupWhereNeeded();

// Qt looks for a runtime folder as it starts and, where XDG_RUNTIME_DIR names none (a
// thumbnailer's sandbox), makes runtime-USER in the temporary folder, left behind there. A
// conversion needs none: the folders Qt made between construction and removeMade() go again.
class RuntimeFolderWatch {
public:
    RuntimeFolderWatch();
    void removeMade() const;

private:
    QStringList m_before;
};

}  // namespace pictavo::convert
