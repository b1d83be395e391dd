// SPDX-License-Identifier: MIT
// Fonts a metafile names, found on this system: the usual Windows faces through the
// metric-compatible families installed in their place, and the symbol fonts' private
// encodings turned into Unicode so any font with the characters can draw them.
#pragma once

#include <QFont>
#include <QString>

#include "picture/metafile/dcstate.h"

namespace pictavo::metafile {

// A QFont for the face, weight and slant of a logical font; the size is left to the caller.
QFont fontFor(const FontSpec &request);

// Text as the symbol font named draws it, in Unicode; text in other fonts comes back as it is.
QString symbolFontText(const QString &face, const QString &text);

}  // namespace pictavo::metafile
